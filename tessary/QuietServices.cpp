// Built into the tool and its parts: what they answer themselves in place of
// the window toolkit. The tool keeps no log (its standard error holds only
// its own lines), so its loggers have no sink; and it installs no
// translation, so an interface text is the text itself. Defined here, the
// linker takes neither the toolkit's logging nor its translations into the
// tool; a second definition would fail its link.
#include "platform/support/Log.h"
#include "platform/support/Translation.h"

namespace Platform {

struct LogSink::Category {};

LogSink::Category *LogSink::open(const char *)
{
    static Category none;
    return &none;
}

void LogSink::close(Category *) {}

bool LogSink::isEnabled(const Category &, Logger::Level) { return false; }

void LogSink::write(const Category &, Logger::Level, std::string_view) {}

std::string translated(const char *, const char *text) { return text; }

} // namespace Platform
