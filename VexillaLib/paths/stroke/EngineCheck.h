// Checks of the stroke engine. A failed check names its expression, function and
// source unit. Debug builds stop there; release builds unwind to the exported
// entry, which answers as if nothing had been asked (the input path unclipped),
// because keyframes from templates and fonts can break what the stages assume.
#pragma once

namespace Qv::Path {

struct CheckFailure {
    const char *expression;
    const char *function;
    const char *source;
};

[[noreturn]] void check_failed(const char *expression, const char *function, const char *source);

} // namespace Qv::Path

#define QV_PATH_CHECK(expr, function, source) \
    do { \
        if (!(expr)) \
            ::Qv::Path::check_failed(#expr, function, source); \
    } while (0)
