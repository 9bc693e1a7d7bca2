// Broken invariants stop the process with a fixed message, in every build type.
#pragma once

namespace Platform {
[[noreturn]] void fatalError(const char *message, const char *file, int line) noexcept;
}

#define TESSARY_FATAL(message) ::Platform::fatalError((message), __FILE__, __LINE__)
#define TESSARY_REQUIRE(condition, message) \
    do { if (!(condition)) TESSARY_FATAL(message); } while (0)
