/*
 * Reads JSON in two steps, without building a tree. parse() first runs Checker over the whole text
 * and, only when that accepts it, returns a Value covering the outermost value without the blanks
 * or byte-order mark around it. The functions that take a Value then start a Cursor on its text
 * and step over the pieces; the Cursor tests little beyond its bounds because it relies on the
 * earlier pass. Keys and strings are copied out through decoded(), while a Value stays a view, so
 * the caller's text has to outlive it.
 */
#include "platform/support/JsonScan.h"

#include "platform/support/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <unordered_map>

namespace Platform::JsonScan {

namespace {

// Shared by Checker and Cursor, so both agree on where tokens end. std::isspace would also accept
// form feeds and vertical tabs and depends on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The checking pass: every token of the text, with a stack of the open
// objects and arrays instead of recursion.
class Checker {
public:
    explicit Checker(std::string_view text) : t_(text) {}

    // A small state machine: next says what the grammar allows at this point, open says which
    // containers surround it. For {"a":[1,2]} it pushes the brace, reads the key and colon, pushes
    // the bracket, reads 1, a comma and 2, then pops twice and must be at the end of the text.
    bool run()
    {
        // A byte-order mark, and only a whole one.
        if (!t_.empty() && static_cast<unsigned char>(t_[0]) == 0xEF) {
            if (t_.substr(0, 3) != "\xEF\xBB\xBF")
                return false;
            i_ = 3;
        }
        std::vector<char> open;
        enum class Next { value, key, after } next = Next::value;
        for (;;) {
            skipBlanks();
            if (next == Next::key) {
                if (!string())
                    return false;
                skipBlanks();
                if (!take(':'))
                    return false;
                next = Next::value;
                continue;
            }
            if (next == Next::value) {
                if (i_ >= t_.size())
                    return false;
                const char c = t_[i_];
                if (c == '{' || c == '[') {
                    ++i_;
                    skipBlanks();
                    // An empty container closes here and is never pushed. This test runs only
                    // right after the opening bracket, so in [1,] the bracket after the comma is
                    // taken for the start of a value and refused.
                    if (take(c == '{' ? '}' : ']')) {
                        next = Next::after;
                    } else {
                        open.push_back(c);
                        next = c == '{' ? Next::key : Next::value;
                    }
                    continue;
                }
                // Stays false for a byte that can start no value.
                bool ok = false;
                if (c == '"')
                    ok = string();
                else if (c == 't')
                    ok = literal("true");
                else if (c == 'f')
                    ok = literal("false");
                else if (c == 'n')
                    ok = literal("null");
                else if (c == '-' || isDigit(c))
                    ok = number();
                if (!ok)
                    return false;
                next = Next::after;
                continue;
            }
            // After a value: the end, a comma or the closing of its container.
            if (open.empty())
                return i_ == t_.size();
            if (take(',')) {
                // The innermost container decides what a comma leads to. In an object a key must
                // follow, so {"a":1,} fails in string().
                next = open.back() == '{' ? Next::key : Next::value;
            } else if (take(open.back() == '{' ? '}' : ']')) {
                open.pop_back();
            } else {
                return false;
            }
        }
    }

private:
    void skipBlanks()
    {
        while (i_ < t_.size() && isBlank(t_[i_]))
            ++i_;
    }
    bool take(char c)
    {
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Does not look at the byte after the word: "truex" passes here, and run() refuses it when it
    // finds the x where a comma, a closing bracket or the end should be.
    bool literal(std::string_view word)
    {
        if (t_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }
    // Four hexadecimal digits after "\u".
    std::optional<char32_t> unit()
    {
        // i_ never passes the end of the text, so this subtraction cannot wrap.
        if (t_.size() - i_ < 4)
            return std::nullopt;
        char32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            const int digit = hexDigitValue(t_[i_ + static_cast<std::size_t>(k)]);
            if (digit < 0)
                return std::nullopt;
            // For 00e9 the value goes 0, 0, 14 and then 14 * 16 + 9 = 233.
            value = value * 16 + static_cast<char32_t>(digit);
        }
        i_ += 4;
        return value;
    }
    // A continuation byte within [low, high].
    bool continuation(unsigned char low = 0x80, unsigned char high = 0xBF)
    {
        if (i_ >= t_.size())
            return false;
        const auto c = static_cast<unsigned char>(t_[i_]);
        if (c < low || c > high)
            return false;
        ++i_;
        return true;
    }
    // Checks one string and leaves i_ just past its closing quote; text that ends before that
    // quote is refused. Escapes are only checked here and are resolved later by decoded().
    bool string()
    {
        if (!take('"'))
            return false;
        while (i_ < t_.size()) {
            const auto c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20)
                return false;
            ++i_;
            if (c == '\\') {
                if (i_ >= t_.size())
                    return false;
                const char e = t_[i_++];
                if (e == 'u') {
                    const std::optional<char32_t> first = unit();
                    // A low surrogate may not come first, and a high one needs an escaped low one
                    // right behind it. decoded() depends on this, since it combines a pair without
                    // checking the range of the second half.
                    if (!first || (*first >= 0xDC00 && *first <= 0xDFFF))
                        return false;
                    if (*first >= 0xD800 && *first <= 0xDBFF) {
                        if (!take('\\') || !take('u'))
                            return false;
                        const std::optional<char32_t> second = unit();
                        if (!second || *second < 0xDC00 || *second > 0xDFFF)
                            return false;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            if (c < 0x80)
                continue;
            // UTF-8: the well-formed sequences of Unicode, table 3-7.
            bool ok = false;
            // Lead bytes that match no branch (0x80 to 0xC1, 0xF5 to 0xFF) leave ok false. The
            // narrowed second byte rules out overlong forms after E0 and F0, surrogates after ED
            // and code points above U+10FFFF after F4: ED A0 80 fails because A0 is above 9F.
            if (c >= 0xC2 && c <= 0xDF)
                ok = continuation();
            else if (c == 0xE0)
                ok = continuation(0xA0) && continuation();
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
                ok = continuation() && continuation();
            else if (c == 0xED)
                ok = continuation(0x80, 0x9F) && continuation();
            else if (c == 0xF0)
                ok = continuation(0x90) && continuation() && continuation();
            else if (c >= 0xF1 && c <= 0xF3)
                ok = continuation() && continuation() && continuation();
            else if (c == 0xF4)
                ok = continuation(0x80, 0x8F) && continuation() && continuation();
            if (!ok)
                return false;
        }
        return false;
    }
    // At least one digit is required, which is what refuses "-", "1." and "1e".
    bool digits()
    {
        const std::size_t start = i_;
        while (i_ < t_.size() && isDigit(t_[i_]))
            ++i_;
        return i_ > start;
    }
    bool number()
    {
        const std::size_t start = i_;
        take('-');
        // A leading zero stands alone: in "01" the token ends after the 0, and run() then refuses
        // the 1.
        if (take('0')) {
        } else if (!digits()) {
            return false;
        }
        // Cleared by a point or an exponent, because length says nothing about size then: "1e400"
        // has five characters and must still go to fitsDouble().
        bool plainInteger = true;
        if (take('.')) {
            plainInteger = false;
            if (!digits())
                return false;
        }
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            plainInteger = false;
            ++i_;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        const std::string_view token = t_.substr(start, i_ - start);
        // Integers of up to 18 digits fit; others must be finite doubles.
        if (plainInteger && token.size() <= 18)
            return true;
        return fitsDouble(token);
    }
    // False only when the number is too large for a double; too small a
    // number becomes zero, as the library reads it.
    static bool fitsDouble(std::string_view token)
    {
        double value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // from_chars reports the same error for numbers too large and too small; the rest of the
        // function tells them apart.
        if (error != std::errc::result_out_of_range)
            return true;
        // Decimal exponent of the first significant digit.
        long long magnitude = 0;
        bool seenPoint = false, significant = false;
        // beforePoint counts the digits from the first significant one up to the point, later
        // zeros included, so 100 gives 3. For numbers below one the zeros right after the point
        // count instead: 0.00012 gives 3.
        long long beforePoint = 0, leadingZerosAfterPoint = 0;
        std::size_t k = token[0] == '-' ? 1 : 0;
        for (; k < token.size() && token[k] != 'e' && token[k] != 'E'; ++k) {
            const char c = token[k];
            if (c == '.') {
                seenPoint = true;
            } else if (!significant && c == '0') {
                if (seenPoint)
                    ++leadingZerosAfterPoint;
            } else {
                significant = true;
                if (!seenPoint)
                    ++beforePoint;
            }
        }
        // With only zero digits the number is zero, whatever its exponent.
        if (!significant)
            return true;
        // The value lies below ten to the power of magnitude and not below a tenth of that.
        // 123e400 gives 3 + 400 = 403; 0.00012e-400 gives -3 - 400 = -403.
        magnitude = beforePoint > 0 ? beforePoint : -leadingZerosAfterPoint;
        if (k < token.size()) {
            long long exponent = 0;
            std::string_view digitsText = token.substr(k + 1);
            const bool negative = !digitsText.empty() && digitsText[0] == '-';
            if (!digitsText.empty() && (digitsText[0] == '-' || digitsText[0] == '+'))
                digitsText.remove_prefix(1);
            for (char c : digitsText) {
                exponent = exponent * 10 + (c - '0');
                // Stopping here keeps a very long exponent from overflowing; the sign of the
                // result is settled by then for ordinary digit counts.
                if (exponent > 1'000'000'000)
                    break;
            }
            magnitude += negative ? -exponent : exponent;
        }
        // Only numbers outside the range of a double get this far, and those are extremely large
        // or extremely small, so the sign is enough: 403 is refused, -403 is accepted.
        return magnitude <= 0;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

} // namespace

// Walking a checked text. Every step stays inside the text whatever it holds.
struct Cursor {
    std::string_view t;
    std::size_t i = 0;

    bool atEnd() const { return i >= t.size(); }
    void skipBlanks()
    {
        while (i < t.size() && isBlank(t[i]))
            ++i;
    }
    bool take(char c)
    {
        if (i < t.size() && t[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // From the opening quote to just past the closing one.
    void skipString()
    {
        // Callers stand on the opening quote, so this step stays within the text.
        ++i;
        while (i < t.size()) {
            const char c = t[i++];
            if (c == '"')
                return;
            // The character after a backslash is passed over unseen, so an escaped quote does not
            // end the string.
            if (c == '\\' && i < t.size())
                ++i;
        }
    }
    void skipValue()
    {
        if (atEnd())
            return;
        const char c = t[i];
        if (c == '"') {
            skipString();
            return;
        }
        if (c == '{' || c == '[') {
            // One count serves both kinds of bracket, since Checker has already matched them.
            // Strings are skipped whole: in {"a":["]"]} the depth goes 1, 2, 1, 0 and the quoted
            // bracket changes nothing.
            std::size_t depth = 0;
            while (i < t.size()) {
                const char d = t[i];
                if (d == '"') {
                    skipString();
                    continue;
                }
                ++i;
                if (d == '{' || d == '[') {
                    ++depth;
                } else if (d == '}' || d == ']') {
                    if (--depth == 0)
                        return;
                }
            }
            return;
        }
        // Numbers and literals have no closing mark of their own, so they run up to a blank, a
        // comma, a closing bracket or the end.
        while (i < t.size() && !isBlank(t[i]) && t[i] != ',' && t[i] != '}' && t[i] != ']')
            ++i;
    }
    Value value()
    {
        const std::size_t start = i;
        skipValue();
        return Value(t.substr(start, i - start));
    }
    // The raw text of a string between its quotes.
    std::string_view rawString()
    {
        const std::size_t start = i;
        skipString();
        // For "ab" starting at 0, i ends at 4 and two characters are taken from offset 1. A lone
        // opening quote gives an empty view, where the length below would wrap.
        if (i < start + 2)
            return {};
        return t.substr(start + 1, i - start - 2);
    }
    // Calls visit(raw key, value) for each member, in order.
    template<class Visit>
    void eachMember(Visit &&visit)
    {
        if (!take('{'))
            return;
        skipBlanks();
        // An empty object shows its closing brace here instead of a quote, so nothing is visited.
        // Keys are passed on with their escapes unresolved; the visitor decodes them if it needs
        // to.
        while (!atEnd() && t[i] == '"') {
            const std::string_view key = rawString();
            skipBlanks();
            if (!take(':'))
                return;
            skipBlanks();
            const Value member = value();
            visit(key, member);
            skipBlanks();
            if (!take(','))
                return;
            skipBlanks();
        }
    }
};

namespace {

// The text of a string's raw contents, escapes resolved (checked already).
std::string decoded(std::string_view raw)
{
    if (raw.find('\\') == std::string_view::npos)
        return std::string(raw);
    std::string out;
    // Enough for the whole result, as no escape decodes to more bytes than it is written with.
    out.reserve(raw.size());
    auto unitAt = [&raw](std::size_t at) -> char32_t {
        char32_t value = 0;
        for (std::size_t k = 0; k < 4 && at + k < raw.size(); ++k)
            value = value * 16 + static_cast<char32_t>(std::max(0, hexDigitValue(raw[at + k])));
        return value;
    };
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const char c = raw[k];
        if (c != '\\' || k + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const char e = raw[++k];
        switch (e) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            char32_t code = unitAt(k + 1);
            // k stands on the u; this moves it to the last hexadecimal digit, and the loop steps
            // past that.
            k += 4;
            if (code >= 0xD800 && code <= 0xDBFF && k + 6 < raw.size() && raw[k + 1] == '\\' && raw[k + 2] == 'u') {
                const char32_t low = unitAt(k + 3);
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                k += 6;
            }
            Platform::appendUTF8(out, code);
            break;
        }
        default: out += e; break; // '"', '\\', '/'
        }
    }
    return out;
}

} // namespace

Kind Value::kind() const
{
    // The first byte settles the kind of a checked value. Digits, a minus sign and an empty text
    // all end up as number.
    switch (text_.empty() ? '\0' : text_[0]) {
    case '{': return Kind::object;
    case '[': return Kind::array;
    case '"': return Kind::string;
    case 't':
    case 'f': return Kind::boolean;
    case 'n': return Kind::null;
    default: return Kind::number;
    }
}

std::optional<Value> parse(std::string_view text)
{
    if (!Checker(text).run())
        return std::nullopt;
    Cursor cursor{text};
    // Checker skipped the mark with its own position, so the Cursor has to skip it again.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        cursor.i = 3;
    cursor.skipBlanks();
    return cursor.value();
}

std::vector<Member> members(Value object)
{
    std::vector<Member> list;
    if (!object.isObject())
        return list;
    Cursor{object.text()}.eachMember(
        [&list](std::string_view key, Value value) { list.push_back({decoded(key), value}); });
    return list;
}

std::vector<Member> uniqueMembers(Value object)
{
    std::vector<Member> all = members(object);
    // The map's keys are views of the strings in all, so all must neither grow nor lose a key
    // while the map is in use. Its numbers index first and last, which run in parallel:
    // {"a":1,"b":2,"a":3} gives first 0, 1 and last 3, 2.
    std::unordered_map<std::string_view, std::size_t> place;
    place.reserve(all.size());
    std::vector<std::size_t> first;
    std::vector<Value> last;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const auto [it, inserted] = place.emplace(all[k].key, first.size());
        if (inserted) {
            first.push_back(k);
            last.push_back(all[k].value);
        } else {
            last[it->second] = all[k].value;
        }
    }
    // Emptied before the keys are moved out below, which would change the characters its views
    // refer to.
    place.clear();
    std::vector<Member> unique;
    unique.reserve(first.size());
    for (std::size_t k = 0; k < first.size(); ++k)
        unique.push_back({std::move(all[first[k]].key), last[k]});
    return unique;
}

std::optional<Value> member(Value object, std::string_view key)
{
    std::optional<Value> found;
    if (!object.isObject())
        return found;
    Cursor{object.text()}.eachMember([&](std::string_view raw, Value value) {
        // A key without a backslash is compared in place, sparing a copy. Later matches overwrite
        // found, so each call walks the whole object; to read many keys, one call of members() is
        // cheaper.
        if (raw.find('\\') == std::string_view::npos ? raw == key : decoded(raw) == key)
            found = value;
    });
    return found;
}

std::vector<Value> elements(Value array)
{
    std::vector<Value> list;
    if (!array.isArray())
        return list;
    Cursor cursor{array.text()};
    cursor.take('[');
    cursor.skipBlanks();
    // The bracket test lets an empty array yield an empty list.
    while (!cursor.atEnd() && cursor.t[cursor.i] != ']') {
        list.push_back(cursor.value());
        cursor.skipBlanks();
        if (!cursor.take(','))
            break;
        cursor.skipBlanks();
    }
    return list;
}

std::optional<std::string> string(Value value)
{
    if (!value.isString())
        return std::nullopt;
    Cursor cursor{value.text()};
    return decoded(cursor.rawString());
}

std::vector<std::string> strings(Value array)
{
    std::vector<std::string> list;
    // Skipped elements leave no gap, so positions in the list can differ from those in the array.
    for (Value element : elements(array))
        if (auto text = string(element))
            list.push_back(std::move(*text));
    return list;
}

} // namespace Platform::JsonScan
