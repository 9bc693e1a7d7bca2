// Loggers with a subsystem and a category, over Qt's logging categories named
// "<subsystem>.<category>": for example subsystem "com.orthane.Tessary" with
// the categories "general" (application), "draw" and "rendering" (shared
// framework) and "main" (core library).
//
// Levels map onto Qt's message types: debug to debug (off unless enabled by a
// logging rule such as "com.orthane.Tessary.draw.debug=true"), info and notice
// to info, error to warning, fault to critical. Messages are formatted
// printf-style; pass outside text through "%s", never as the format.
//
// The messages go to a sink: LogSink.cpp hands them to the window toolkit's
// logging category of the logger's name. A program that keeps no log (the
// command-line tool) links a sink of its own, which defines Platform::LogSink,
// and then loads none of the toolkit's logging.
#pragma once

#include <string>
#include <string_view>

#if defined(__GNUC__)
#define TESSARY_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define TESSARY_PRINTF_FORMAT(fmt, args)
#endif

class QLoggingCategory;

namespace Platform {

namespace LogSink {
struct Category;
}

class Logger {
public:
    enum class Level { debug, info, notice, error, fault };

    Logger(std::string subsystem, std::string category);
    ~Logger();
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    const std::string &subsystem() const { return subsystem_; }
    const std::string &category() const { return category_; }
    // "<subsystem>.<category>"
    const std::string &name() const { return name_; }
    // The window toolkit's category of the logger (LogSink.cpp's sink only).
    const QLoggingCategory &qtCategory() const;

    bool isEnabled(Level level) const;
    void log(Level level, std::string_view message) const;

    void debug(const char *format, ...) const TESSARY_PRINTF_FORMAT(2, 3);
    void info(const char *format, ...) const TESSARY_PRINTF_FORMAT(2, 3);
    void notice(const char *format, ...) const TESSARY_PRINTF_FORMAT(2, 3);
    void error(const char *format, ...) const TESSARY_PRINTF_FORMAT(2, 3);
    void fault(const char *format, ...) const TESSARY_PRINTF_FORMAT(2, 3);

private:
    std::string subsystem_;
    std::string category_;
    std::string name_; // the sink's category keeps a pointer to it
    LogSink::Category *sink_;
};

// What a sink defines: a category of a logger's name (which outlives it),
// whether it takes messages of a level, and a message of that level.
namespace LogSink {
Category *open(const char *name);
void close(Category *category);
bool isEnabled(const Category &category, Logger::Level level);
void write(const Category &category, Logger::Level level, std::string_view message);
} // namespace LogSink

// Milliseconds since the program started, counted from when its libraries
// were loaded (before main), on the monotonic clock.
long long millisecondsSinceStart();

} // namespace Platform
