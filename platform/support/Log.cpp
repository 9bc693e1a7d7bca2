/*
 * Formats log messages and passes them to the LogSink functions, which decide what is enabled and
 * where text goes. The printf-style methods test the level, build the text with formatted() and
 * end in log(), the one place that writes. A Logger owns its sink category from construction to
 * destruction.
 */
#include "platform/support/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace Platform {

namespace {

// Set while the program's static objects are initialised; millisecondsSinceStart() measures from
// it.
const std::chrono::steady_clock::time_point loadedAt = std::chrono::steady_clock::now();

std::string formatted(const char *format, va_list args)
{
    if (!format)
        return {};
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the
    // second call.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    // One byte more than the text, for the terminator vsnprintf writes; the resize drops it again.
    // "%d ms" with 42 measures 5, fills 6 and returns 5 characters.
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(size));
    return out;
}

} // namespace

// The sink gets a pointer into name_, so name_ must be declared before sink_: members are
// initialised in the order of their declaration.
Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)), name_(subsystem_ + "." + category_),
      sink_(LogSink::open(name_.c_str()))
{
}

Logger::~Logger() { LogSink::close(sink_); }

bool Logger::isEnabled(Level level) const { return LogSink::isEnabled(*sink_, level); }

void Logger::log(Level level, std::string_view message) const
{
    // Tested here too because callers may use log() directly.
    if (isEnabled(level))
        LogSink::write(*sink_, level, message);
}

// The level is tested before any formatting, so a disabled message costs no string.
#define TESSARY_LOGGER_LEVEL(method, level)                                                                            \
    void Logger::method(const char *format, ...) const                                                                 \
    {                                                                                                                  \
        if (!isEnabled(level))                                                                                         \
            return;                                                                                                    \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        std::string text = formatted(format, args);                                                                    \
        va_end(args);                                                                                                  \
        log(level, text);                                                                                              \
    }

TESSARY_LOGGER_LEVEL(debug, Level::debug)
TESSARY_LOGGER_LEVEL(info, Level::info)
TESSARY_LOGGER_LEVEL(notice, Level::notice)
TESSARY_LOGGER_LEVEL(error, Level::error)
TESSARY_LOGGER_LEVEL(fault, Level::fault)

#undef TESSARY_LOGGER_LEVEL

long long millisecondsSinceStart()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadedAt).count();
}

} // namespace Platform
