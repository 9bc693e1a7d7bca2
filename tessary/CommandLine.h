// The tool's entry: dispatch on the command word, the usage and version
// texts, and the error line every command failure ends with.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// Fixed: never taken from the program path.
inline constexpr const char *toolName = "tessary";
inline constexpr const char *toolVersion = "1.0";

// Exit statuses.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 64;

// Dispatches on the first argument (the program path excluded); returns the
// process exit status.
int runCommandLine(const std::vector<std::string> &arguments);
void printUsage(std::FILE *to);

// Writes the text in one write and flushes.
void writeAll(std::FILE *to, std::string_view text);

// A command error on its way to runCommandLine, which prints
// "tessary: <message>" on standard error and exits with the status.
struct CommandFailure {
    std::string message;
    int exitCode = exitFailure;
};

// Ends the running command with an error line; never returns.
[[noreturn]] void fail(std::string message, int exitCode = exitFailure);

// Ends the running command successfully (help requested inside a command).
struct CommandFinished {};

} // namespace tessary
