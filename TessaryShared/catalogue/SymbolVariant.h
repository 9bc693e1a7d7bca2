// Localised forms of a symbol: per-script glyphs ("character.ar"), a
// right-to-left glyph of its own ("bubble.left.rtl"), or the mirror image.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace TessaryShared {

class SymbolVariant {
public:
    struct Script {
        std::string title;     // display title; callers localize it
        std::string extension; // name suffix of the script's glyphs

        static const Script latin; // "Latin", "la"

        // The scripts in catalogue order: the framework's script table, or
        // Latin alone when the resources have none. Read once.
        static const std::vector<Script> &allCases();
        // Rows of a "title,extension" table; rows without both cells are skipped.
        static std::vector<Script> scriptsFromCSV(std::string_view text);

        friend bool operator==(const Script &, const Script &) = default;
    };
    struct RtlMirror {
        friend bool operator==(const RtlMirror &, const RtlMirror &) = default;
    };
    struct RtlCustom {
        friend bool operator==(const RtlCustom &, const RtlCustom &) = default;
    };

    static SymbolVariant script(Script script) { return SymbolVariant(std::move(script)); }
    static SymbolVariant rtlMirror() { return SymbolVariant(RtlMirror{}); }
    static SymbolVariant rtlCustom() { return SymbolVariant(RtlCustom{}); }

    const std::variant<Script, RtlMirror, RtlCustom> &value() const { return value_; }
    const Script *scriptValue() const { return std::get_if<Script>(&value_); }
    bool isRtlMirror() const { return std::holds_alternative<RtlMirror>(value_); }
    bool isRtlCustom() const { return std::holds_alternative<RtlCustom>(value_); }

    // The script's extension, "rtl" for rtlCustom, none for rtlMirror.
    std::optional<std::string> localeString() const;
    // The name, "." and the locale string; none for rtlMirror.
    std::optional<std::string> variantName(std::string_view symbolName) const;

    friend bool operator==(const SymbolVariant &, const SymbolVariant &) = default;

private:
    template <class T>
    explicit SymbolVariant(T value) : value_(std::move(value))
    {
    }
    std::variant<Script, RtlMirror, RtlCustom> value_;
};

inline const SymbolVariant::Script SymbolVariant::Script::latin{"Latin", "la"};

} // namespace TessaryShared
