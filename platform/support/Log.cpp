#include "platform/support/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace Platform {

namespace {

const std::chrono::steady_clock::time_point loadedAt = std::chrono::steady_clock::now();


QtMsgType messageType(Logger::Level level)
{
    switch (level) {
    case Logger::Level::debug: return QtDebugMsg;
    case Logger::Level::info:
    case Logger::Level::notice: return QtInfoMsg;
    case Logger::Level::error: return QtWarningMsg;
    case Logger::Level::fault: return QtCriticalMsg;
    }
    return QtInfoMsg;
}

std::string formatted(const char *format, va_list args)
{
    if (!format)
        return {};
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(size));
    return out;
}

} // namespace

// Debug messages are off by default, as a unified log keeps them out of its store.
Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)), name_(subsystem_ + "." + category_),
      qtCategory_(name_.c_str(), QtInfoMsg)
{
}

bool Logger::isEnabled(Level level) const { return qtCategory_.isEnabled(messageType(level)); }

void Logger::log(Level level, std::string_view message) const
{
    if (!isEnabled(level))
        return;
    std::string text(message);
    QMessageLogger logger(nullptr, 0, nullptr, qtCategory_.categoryName());
    switch (messageType(level)) {
    case QtDebugMsg: logger.debug("%s", text.c_str()); break;
    case QtInfoMsg: logger.info("%s", text.c_str()); break;
    case QtWarningMsg: logger.warning("%s", text.c_str()); break;
    default: logger.critical("%s", text.c_str()); break;
    }
}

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
