// What every command of the tool shares: its name and version, exit statuses,
// the error a command ends with, escaping for the terminal and the argument
// cursor.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// Fixed: never taken from the program path.
inline constexpr const char *toolName = "tessary";
// The program's version, the application's too (the build's project version).
inline constexpr const char *toolVersion = TESSARY_VERSION;

// Exit statuses.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 64;

// Control characters (C0, DEL, C1) and bytes that are not UTF-8 as "\xHH",
// so that a name, a path or an argument cannot drive the terminal.
std::string escapingControlCharacters(std::string_view text);

// Writes the text in one write and flushes.
void writeAll(std::FILE *to, std::string_view text);

// Flushes standard output and error and ends the process with the status,
// without tearing down what the command built (the catalogue, the window
// toolkit): the system reclaims it all at once.
[[noreturn]] void exitProcess(int status);

// Keeps a value the command built until the process ends; exitProcess()
// leaves it as it is. The dispatcher releases the values of a previous run.
std::vector<std::shared_ptr<void>> &keptValues();
template<class T>
T &keepUntilExit(T value)
{
    auto kept = std::make_shared<T>(std::move(value));
    T &reference = *kept;
    keptValues().push_back(std::move(kept));
    return reference;
}

// A command error on its way to the dispatcher, which prints
// "tessary: <message>" on standard error and exits with the status.
struct CommandFailure {
    std::string message;
    int exitCode = exitFailure;
};

// Ends the running command with an error line; never returns.
[[noreturn]] void fail(std::string message, int exitCode = exitFailure);

// A command's arguments read front to back; an option's value is the argument
// after it.
class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string> &arguments) : arguments_(arguments) {}

    // The next argument, or null after the last.
    const std::string *next() { return position_ < arguments_.size() ? &arguments_[position_++] : nullptr; }
    // The value of the option just read, consumed; nullopt after the last.
    std::optional<std::string> value()
    {
        if (position_ >= arguments_.size())
            return std::nullopt;
        return arguments_[position_++];
    }
    // The same, ending the command with `failure` when there is none.
    std::string requiredValue(const std::string &failure)
    {
        std::optional<std::string> text = value();
        if (!text)
            fail(failure);
        return std::move(*text);
    }
    // Every argument not read yet, consumed.
    std::vector<std::string> rest()
    {
        std::vector<std::string> remaining(arguments_.begin() + std::ptrdiff_t(position_), arguments_.end());
        position_ = arguments_.size();
        return remaining;
    }

private:
    const std::vector<std::string> &arguments_;
    std::size_t position_ = 0;
};

// Ends the running command successfully (help requested inside a command).
struct CommandFinished {};

// Runs a command on the arguments after the command word; a failure is
// printed as "tessary: <message>" on standard error. Answers the exit status.
int runCommand(void (*command)(const std::vector<std::string> &), const std::vector<std::string> &arguments);

} // namespace tessary
