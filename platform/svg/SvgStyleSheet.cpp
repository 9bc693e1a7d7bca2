// The CSS of style elements: rules of selectors and declarations. At-rules are
// skipped; quoted strings and parentheses are kept whole inside values.
#include "platform/svg/SvgDocument.h"

#include <string>

namespace Platform {

namespace {

// The five blanks are compared directly, so the result does not depend on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Returns a view into the caller's text, so that text must outlive it. A string of blanks gives an
// empty view.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string withoutComments(std::string_view css)
{
    std::string out;
    out.reserve(css.size());
    char quote = 0;
    for (size_t i = 0; i < css.size(); ++i) {
        char c = css[i];
        if (quote) {
            out += c;
            if (c == '\\' && i + 1 < css.size())
                out += css[++i];
            else if (c == quote)
                quote = 0;
        } else if (c == '\\' && i + 1 < css.size()) {
            // The backslash and its character are copied as a pair, so an escaped quote outside a
            // string does not open one.
            out += c;
            out += css[++i];
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += c;
        } else if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            size_t end = css.find("*/", i + 2);
            if (end == std::string_view::npos)
                break;
            // Leaves i on the closing slash; the loop's own increment then steps past it.
            i = end + 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Index of the first c at nesting level 0 outside strings, from pos; npos when none.
size_t findTopLevel(std::string_view s, size_t pos, char c)
{
    char quote = 0;
    int parens = 0;
    for (size_t i = pos; i < s.size(); ++i) {
        char ch = s[i];
        if (quote) {
            if (ch == '\\')
                ++i;
            else if (ch == quote)
                quote = 0;
        } else if (ch == '\\') {
            ++i; // an escaped character never ends anything
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '(') {
            // Only parentheses raise the level, so the semicolon in "url(a;b)" is passed over.
            // Braces and brackets do not count.
            ++parens;
        } else if (ch == ')' && parens > 0) {
            --parens;
        } else if (parens == 0 && ch == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Index just past the block that opens at s[open] == '{'; npos when unterminated.
size_t skipBlock(std::string_view s, size_t open)
{
    int depth = 0;
    char quote = 0;
    for (size_t i = open; i < s.size(); ++i) {
        char ch = s[i];
        if (quote) {
            if (ch == '\\')
                ++i;
            else if (ch == quote)
                quote = 0;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '{') {
            // The scan starts on the opening brace itself, which makes the depth 1. For "{a{b}c}d"
            // the depth returns to 0 at index 6 and the result is 7.
            ++depth;
        } else if (ch == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Splits the block at top-level semicolons and each item at its first colon. Items without a colon
// or with an empty name are dropped.
SvgAttributeMap declarations(std::string_view block)
{
    SvgAttributeMap map;
    size_t pos = 0;
    // pos may equal the size after a final semicolon; substr accepts that and gives one last empty
    // item, which is dropped.
    while (pos <= block.size()) {
        size_t end = findTopLevel(block, pos, ';');
        std::string_view item = block.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Only the first colon separates: "a:b:c" gives the name "a" and the value "b:c".
        size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string_view name = trim(item.substr(0, colon));
            std::string_view value = trim(item.substr(colon + 1));
            // The marker is 10 characters long and is matched exactly. "red !important" has 14, so
            // the first 4 remain and are trimmed to "red".
            if (value.size() >= 10 && value.substr(value.size() - 10) == "!important")
                value = trim(value.substr(0, value.size() - 10));
            if (!name.empty())
                map.set(SvgAttribute(SvgAtom::intern(name), std::string(value)));
        }
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return map;
}

} // namespace

// Returns one entry per selector in source order, so "a, b { ... }" gives two entries, each with
// its own copy of the same declarations.
std::vector<std::pair<std::string, SvgAttributeMap>> parseSvgStyleSheet(std::string_view css)
{
    std::vector<std::pair<std::string, SvgAttributeMap>> rules;
    const std::string text = withoutComments(css);
    // Every view below points into text, which must stay alive and unchanged until the loop ends.
    const std::string_view s = text;
    size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && isBlank(s[pos]))
            ++pos;
        if (pos >= s.size())
            break;
        if (s[pos] == '@') {
            size_t semicolon = findTopLevel(s, pos, ';');
            size_t brace = findTopLevel(s, pos, '{');
            // Whichever comes first decides the form of the at-rule: "@import x;" ends at its
            // semicolon, while "@media x { ... }" is skipped as a block with all rules nested in
            // it.
            if (brace != std::string_view::npos && (semicolon == std::string_view::npos || brace < semicolon)) {
                pos = skipBlock(s, brace);
                if (pos == std::string_view::npos)
                    break;
            } else {
                if (semicolon == std::string_view::npos)
                    break;
                pos = semicolon + 1;
            }
            continue;
        }
        size_t open = findTopLevel(s, pos, '{');
        if (open == std::string_view::npos)
            break;
        size_t close = findTopLevel(s, open + 1, '}');
        std::string_view selectors = s.substr(pos, open - pos);
        // Without a closing brace the block runs to the end of the text. Its rule is still added
        // before the loop stops.
        std::string_view block = s.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        SvgAttributeMap map = declarations(block);
        size_t spos = 0;
        while (spos <= selectors.size()) {
            // A comma inside parentheses does not split, so ":is(a,b)" stays one selector. Empty
            // pieces, as in "a,,b", are skipped.
            size_t comma = findTopLevel(selectors, spos, ',');
            std::string_view one = trim(selectors.substr(spos, comma == std::string_view::npos ? std::string_view::npos : comma - spos));
            if (!one.empty())
                rules.emplace_back(std::string(one), map);
            if (comma == std::string_view::npos)
                break;
            spos = comma + 1;
        }
        if (close == std::string_view::npos)
            break;
        pos = close + 1;
    }
    return rules;
}

} // namespace Platform
