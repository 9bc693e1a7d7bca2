// A small cursor over SVG attribute text: numbers in SVG's grammar, flags,
// separators and names. Internal to the SVG document service.
#pragma once

#include "platform/support/Numbers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace Platform {

class SvgScanner {
public:
    explicit SvgScanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void advance() { ++pos_; }
    size_t position() const { return pos_; }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

    void skipSpace()
    {
        while (!atEnd() && isSpace(text_[pos_]))
            ++pos_;
    }
    // Blanks with at most one comma among them.
    void skipSeparator()
    {
        skipSpace();
        if (peek() == ',') {
            ++pos_;
            skipSpace();
        }
    }
    bool consume(char c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    // sign? (digits ("." digits?)? | "." digits) (("e"|"E") sign? digits)?
    // Finite values only: text that overflows is no number.
    std::optional<double> number()
    {
        size_t start = pos_, p = pos_;
        auto digit = [&](size_t i) { return i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; };
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
            ++p;
        size_t intDigits = 0, fracDigits = 0;
        while (digit(p)) { ++p; ++intDigits; }
        if (p < text_.size() && text_[p] == '.') {
            size_t q = p + 1;
            while (digit(q)) { ++q; ++fracDigits; }
            if (fracDigits > 0 || intDigits > 0)
                p = q;
        }
        if (intDigits == 0 && fracDigits == 0)
            return std::nullopt;
        if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
            size_t q = p + 1;
            if (q < text_.size() && (text_[q] == '+' || text_[q] == '-'))
                ++q;
            if (digit(q)) {
                while (digit(q))
                    ++q;
                p = q;
            }
        }
        auto value = decimal(text_.substr(start, p - start));
        if (!value || !std::isfinite(*value))
            return std::nullopt;
        pos_ = p;
        return value;
    }

    // An arc flag: exactly one "0" or "1".
    std::optional<bool> flag()
    {
        char c = peek();
        if (c != '0' && c != '1')
            return std::nullopt;
        ++pos_;
        return c == '1';
    }

    std::string_view identifier()
    {
        size_t start = pos_;
        while (!atEnd()) {
            char c = text_[pos_];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                break;
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

private:
    // A number of the grammar above as parseDouble reads it (correctly
    // rounded, the same value) without its copy and locale: path data holds
    // thousands. What the quick reading does not take whole (underflow, very
    // long text) goes to parseDouble.
    static std::optional<double> decimal(std::string_view token)
    {
        std::string_view digits = token;
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (token.size() <= 512 && error == std::errc() && end == digits.data() + digits.size())
            return value;
        return parseDouble(token);
    }

    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace Platform
