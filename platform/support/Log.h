// Loggers with a subsystem and a category, over Qt's logging categories named
// "<subsystem>.<category>": for example subsystem "com.orthane.Tessary" with
// the categories "general" (application), "draw" and "rendering" (shared
// framework) and "main" (core library).
//
// Levels map onto Qt's message types: debug to debug (off unless enabled by a
// logging rule such as "com.orthane.Tessary.draw.debug=true"), info and notice
// to info, error to warning, fault to critical. Messages are formatted
// printf-style; pass outside text through "%s", never as the format.
#pragma once

#include <QLoggingCategory>

#include <string>
#include <string_view>

#if defined(__GNUC__)
#define TESSARY_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define TESSARY_PRINTF_FORMAT(fmt, args)
#endif

namespace Platform {

class Logger {
public:
    enum class Level { debug, info, notice, error, fault };

    Logger(std::string subsystem, std::string category);
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    const std::string &subsystem() const { return subsystem_; }
    const std::string &category() const { return category_; }
    // "<subsystem>.<category>"
    const std::string &name() const { return name_; }
    const QLoggingCategory &qtCategory() const { return qtCategory_; }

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
    std::string name_;                // QLoggingCategory keeps a pointer to it
    QLoggingCategory qtCategory_;
};

// Milliseconds since the program started, counted from when its libraries
// were loaded (before main), on the monotonic clock.
long long millisecondsSinceStart();

} // namespace Platform
