// The application's own texts: looked up in its string table with the text
// itself as key and a comment for translators; a text without entry shows as
// it was given.
#pragma once

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace Tessary {

// The application's reverse-domain identifier.
inline constexpr std::string_view applicationIdentifier = "com.orthane.Tessary";

// The comment is for translators only.
std::string localized(std::string_view key, const char *comment);
// The same as a Qt string.
QString localizedString(std::string_view key, const char *comment);

// The format with its "%@" placeholders filled with the values in order;
// values are never read as placeholders themselves, and placeholders beyond
// the values stay as they are.
std::string formatted(std::string_view format, std::initializer_list<std::string_view> values);

// A text that counts, in its two English forms: "Copy %lu Symbol" for one,
// "Copy %lu Symbols" for any other count.
struct CountedText {
    std::string_view one;
    std::string_view other;
};

// A counting text: the localized format with its "%lu" filled with count.
std::string localizedCount(std::string_view format, const char *comment, unsigned long count);
// The form for the count, localized, with its "%lu" filled.
std::string localizedCount(const CountedText &text, const char *comment, unsigned long count);

// What an alert of the window says, already localized.
struct AlertText {
    std::string message;
    std::string informativeText;

    friend bool operator==(const AlertText &, const AlertText &) = default;
};

} // namespace Tessary
