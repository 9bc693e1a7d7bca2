// Texts of the framework's views. Most are looked up in the framework's own
// table with the English text as key; a few titles (colour names, hierarchy
// levels) are the application's, looked up in its table by a key such as
// "color-name-picker:custom". The comments are for translators only.
#pragma once

#include <QString>

#include <string_view>

namespace TessaryShared {

// The translation of an English text of the framework, else the text itself.
QString frameworkText(const char *english, const char *comment);

// The application's text for a key, else `fallback`.
QString applicationText(std::string_view key, const QString &fallback, const char *comment);

} // namespace TessaryShared
