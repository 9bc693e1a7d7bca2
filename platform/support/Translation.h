// The interface's texts in the user's language: a text of a context as the
// window toolkit's installed translations give it (Translation.cpp). A program
// that installs no translation (the command-line tool) links its own
// definition, which answers the text itself, and then loads none of the
// toolkit for it.
#pragma once

#include <string>

namespace Platform {

// The translation of `text` in `context`; the text itself without one (or
// before the application object is made).
std::string translated(const char *context, const char *text);

} // namespace Platform
