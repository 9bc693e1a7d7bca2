// The loggers' sink of the programs that keep a log: the window toolkit's
// logging categories, with the levels as Log.h maps them onto its message
// types.
#include "platform/support/Log.h"

#include <QLoggingCategory>

namespace Platform {

namespace {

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

} // namespace

struct LogSink::Category {
    // Debug messages are off by default, as a unified log keeps them out of its store.
    explicit Category(const char *name) : qt(name, QtInfoMsg) {}
    QLoggingCategory qt;
};

LogSink::Category *LogSink::open(const char *name) { return new Category(name); }

void LogSink::close(Category *category) { delete category; }

bool LogSink::isEnabled(const Category &category, Logger::Level level)
{
    return category.qt.isEnabled(messageType(level));
}

void LogSink::write(const Category &category, Logger::Level level, std::string_view message)
{
    const std::string text(message);
    QMessageLogger logger(nullptr, 0, nullptr, category.qt.categoryName());
    switch (messageType(level)) {
    case QtDebugMsg: logger.debug("%s", text.c_str()); break;
    case QtInfoMsg: logger.info("%s", text.c_str()); break;
    case QtWarningMsg: logger.warning("%s", text.c_str()); break;
    default: logger.critical("%s", text.c_str()); break;
    }
}

const QLoggingCategory &Logger::qtCategory() const { return sink_->qt; }

} // namespace Platform
