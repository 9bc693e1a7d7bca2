/*
 * Converts symbol-wide animation defaults between the SymbolDefaults struct, the declarations of a
 * style-sheet class, and JSON. One table ties the keys to their text names, and the style-sheet
 * code uses it in both directions, while the JSON code spells the names out as literals that must
 * match between writer and reader. The style-sheet reader is lenient about values it cannot read;
 * the JSON reader reports them through fail and typeMismatch. Custom declarations travel only
 * along the style-sheet path, and angles are folded there but kept as they are in JSON.
 */
#include "VexillaLib/layers/SymbolDefaults.h"

#include "VexillaLib/layers/CSSText.h"
#include "platform/support/Numbers.h"
#include "platform/support/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace VexillaLib {

namespace {

constexpr std::string_view kPrefix = "-tessary-";

struct KeyEntry {
    SymbolDefaultKey key;
    std::string_view raw;
};

// Rows must follow the enumerator order of SymbolDefaultKey, because rawValue indexes the table by
// the key's numeric value; two swapped rows would give two keys each other's names. A new key
// needs a row here, an entry in allCases and a case in the switches of defaultsClassEntries and
// fromAttributes.
constexpr KeyEntry kKeys[] = {
    {SymbolDefaultKey::variableColorIsContinuous, "vc-continuous"},
    {SymbolDefaultKey::wiggleStyle, "wiggle-style"},
    {SymbolDefaultKey::wiggleAngle, "wiggle-angle"},
    {SymbolDefaultKey::rotatesClockwise, "rotates-clockwise"},
    {SymbolDefaultKey::hasImageFills, "has-fill-images"},
    {SymbolDefaultKey::imageFillNames, "fill-image-names"},
    {SymbolDefaultKey::variableValueMode, "variable-value-mode"},
    {SymbolDefaultKey::drawReversesMotionGroups, "draw-reverses-motion-groups"},
};

// Whatever is not one of these three words, in any ASCII case, reads as false: "YES" is true, "on"
// and an empty text are false.
bool templateBool(std::string_view text)
{
    std::string lower = Platform::asciiLowercased(text);
    return lower == "1" || lower == "true" || lower == "yes";
}

std::string_view boolText(bool value) { return value ? "true" : "false"; }

// Plain decimal with a full stop whatever the locale; shortest text that reads back.
std::string angleText(double degrees)
{
    // Fixed notation writes 1e-7 as 0.0000001, with no exponent, so a tiny angle can take more
    // than 300 characters; the buffer leaves room for that.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed);
    if (result.ec != std::errc())
        return Platform::formatDouble(degrees);
    return std::string(buffer, result.ptr);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

// MARK: Enumerations

std::string_view rawValue(WiggleStyle style)
{
    switch (style) {
    case WiggleStyle::linear: return "linear";
    case WiggleStyle::clockwise: return "clockwise";
    case WiggleStyle::counterClockwise: return "counterClockwise";
    }
    return "";
}

std::optional<WiggleStyle> wiggleStyleFromRawValue(std::string_view text)
{
    if (text == "linear") return WiggleStyle::linear;
    if (text == "clockwise") return WiggleStyle::clockwise;
    if (text == "counterClockwise") return WiggleStyle::counterClockwise;
    return std::nullopt;
}

std::string_view rawValue(VariableValueMode mode) { return mode == VariableValueMode::draw ? "draw" : "color"; }

std::optional<VariableValueMode> variableValueModeFromRawValue(std::string_view text)
{
    if (text == "draw") return VariableValueMode::draw;
    if (text == "color") return VariableValueMode::color;
    return std::nullopt;
}

// The order here is the order in which defaultsClassEntries writes the recognised keys.
const std::array<SymbolDefaultKey, 8> SymbolDefaultKeys::allCases = {
    SymbolDefaultKey::variableColorIsContinuous, SymbolDefaultKey::wiggleStyle,
    SymbolDefaultKey::wiggleAngle,               SymbolDefaultKey::rotatesClockwise,
    SymbolDefaultKey::hasImageFills,             SymbolDefaultKey::imageFillNames,
    SymbolDefaultKey::variableValueMode,         SymbolDefaultKey::drawReversesMotionGroups,
};

std::string_view SymbolDefaultKeys::rawValue(SymbolDefaultKey key) { return kKeys[static_cast<int>(key)].raw; }

std::optional<SymbolDefaultKey> SymbolDefaultKeys::fromRawValue(std::string_view text)
{
    for (const KeyEntry &e : kKeys)
        if (e.raw == text)
            return e.key;
    return std::nullopt;
}

std::string SymbolDefaultKeys::propertyName(SymbolDefaultKey key)
{
    return std::string(kPrefix) + std::string(rawValue(key));
}

// MARK: SymbolDefaults

const SymbolDefaults &SymbolDefaults::empty()
{
    static const SymbolDefaults value;
    return value;
}

// An optional holding false still counts as set, so defaults with rotatesClockwise = false are not
// empty. hasImageFills needs no test of its own, since it is derived from imageFillNames.
bool SymbolDefaults::isEmpty() const
{
    return !variableColorIsContinuous && !wiggleStyle && !wiggleAngle && !rotatesClockwise
        && imageFillNames.empty() && !variableValueMode && !drawReversesMotionGroups && customDefaults.empty();
}

double SymbolDefaults::normalizedAngle(double a)
{
    if (a > -180 && a <= 180)
        return a;
    // A tie in std::remainder goes to the even quotient. So -180, which misses the test above,
    // stays -180 in the inner call, becomes 180 by the addition and remains 180 in the outer call.
    // Likewise 190 goes to -170, then 190, then -170.
    return std::remainder(std::remainder(a, 360) + 360, 360);
}

std::vector<DefaultsEntry> SymbolDefaults::defaultsClassEntries() const
{
    std::vector<DefaultsEntry> entries;
    auto add = [&](SymbolDefaultKey key, std::string value) {
        entries.push_back({SymbolDefaultKeys::propertyName(key), std::move(value)});
    };
    for (SymbolDefaultKey key : SymbolDefaultKeys::allCases) {
        switch (key) {
        case SymbolDefaultKey::variableColorIsContinuous:
            if (variableColorIsContinuous)
                add(key, std::string(boolText(*variableColorIsContinuous)));
            break;
        case SymbolDefaultKey::wiggleStyle:
            if (wiggleStyle)
                add(key, std::string(rawValue(*wiggleStyle)));
            break;
        case SymbolDefaultKey::wiggleAngle:
            // A non-finite angle is left out without notice. A stored 190, which fromJSON can
            // leave in the field, is written as -170.
            if (wiggleAngle && std::isfinite(*wiggleAngle))
                add(key, angleText(normalizedAngle(*wiggleAngle)));
            break;
        case SymbolDefaultKey::rotatesClockwise:
            if (rotatesClockwise)
                add(key, std::string(boolText(*rotatesClockwise)));
            break;
        case SymbolDefaultKey::hasImageFills:
            // The flag is written only together with a non-empty name list; there is no "false"
            // form of it.
            if (hasImageFills())
                add(key, "true");
            break;
        case SymbolDefaultKey::imageFillNames:
            if (hasImageFills()) {
                std::string joined;
                for (const std::string &name : imageFillNames) { // ascending byte order
                    if (!joined.empty())
                        joined += ' ';
                    joined += cssEscaped(name);
                }
                add(key, std::move(joined));
            }
            break;
        case SymbolDefaultKey::variableValueMode:
            if (variableValueMode)
                add(key, std::string(rawValue(*variableValueMode)));
            break;
        case SymbolDefaultKey::drawReversesMotionGroups:
            if (drawReversesMotionGroups)
                add(key, std::string(boolText(*drawReversesMotionGroups)));
            break;
        }
    }
    // Custom names were read without their prefix; it is put back so that a
    // template read and written again keeps its declarations as they were.
    for (const auto &[name, value] : customDefaults) // ascending byte order
        entries.push_back({std::string(kPrefix) + cssEscaped(name), cssEscaped(value)});
    return entries;
}

std::string SymbolDefaults::defaultsDeclarations() const
{
    std::string text;
    // Separators go between entries only: an angle of 90 with rotatesClockwise true gives
    // "-tessary-wiggle-angle:90;-tessary-rotates-clockwise:true", and no entries give an empty
    // text.
    for (const DefaultsEntry &entry : defaultsClassEntries()) {
        if (!text.empty())
            text += ';';
        text += entry.key;
        text += ':';
        text += entry.value;
    }
    return text;
}

SymbolDefaults SymbolDefaults::fromAttributes(const StyleDeclarations &attributes)
{
    SymbolDefaults result;
    for (const auto &[property, text] : attributes.items) {
        if (property.empty())
            continue;
        std::string_view name = property;
        // The prefix is optional at this point, so "foo" and "-tessary-foo" fill the same custom
        // entry and the later one wins.
        if (name.substr(0, kPrefix.size()) == kPrefix)
            name.remove_prefix(kPrefix.size());
        auto key = SymbolDefaultKeys::fromRawValue(name);
        if (!key) {
            result.customDefaults[cssUnescaped(name)] = cssUnescaped(text);
            continue;
        }
        // A recognised key counts only under its full property name.
        std::optional<std::string_view> value = attributes.text(SymbolDefaultKeys::propertyName(*key));
        // The value was looked up by the prefixed name, whichever spelling led here. A bare
        // "wiggle-style" on its own therefore finds nothing and leaves the field unset, and beside
        // the prefixed one it changes nothing. The view points into attributes, so it outlives the
        // temporary property name used for the lookup.
        switch (*key) {
        case SymbolDefaultKey::variableColorIsContinuous:
            result.variableColorIsContinuous = value ? std::optional<bool>(templateBool(*value)) : std::nullopt;
            break;
        case SymbolDefaultKey::rotatesClockwise:
            result.rotatesClockwise = value ? std::optional<bool>(templateBool(*value)) : std::nullopt;
            break;
        case SymbolDefaultKey::drawReversesMotionGroups:
            result.drawReversesMotionGroups = value ? std::optional<bool>(templateBool(*value)) : std::nullopt;
            break;
        case SymbolDefaultKey::wiggleStyle:
            result.wiggleStyle = value ? wiggleStyleFromRawValue(*value) : std::nullopt;
            break;
        case SymbolDefaultKey::wiggleAngle:
            if (value) {
                auto angle = Platform::parseDouble(*value);
                // The finite test has to come before normalizedAngle, which would turn an infinity
                // into NaN.
                if (angle && std::isfinite(*angle))
                    result.wiggleAngle = normalizedAngle(*angle);
            }
            break;
        // Ignored on reading: hasImageFills() answers from imageFillNames, so the flag without
        // names has no effect.
        case SymbolDefaultKey::hasImageFills:
            break;
        case SymbolDefaultKey::imageFillNames: {
            std::set<std::string> names;
            if (value) {
                // Runs of blanks count as one separator, and blanks at either end produce no empty
                // name. For " a b" the first pass has start 1 and end 2, takes "a" and leaves "
                // b". As long as rest is not empty, end is at least 1, so each pass shortens it
                // and the loop ends.
                std::string_view rest = *value;
                while (!rest.empty()) {
                    std::size_t start = 0;
                    while (start < rest.size() && isBlank(rest[start]))
                        ++start;
                    std::size_t end = start;
                    while (end < rest.size() && !isBlank(rest[end]))
                        ++end;
                    if (end > start)
                        names.insert(cssUnescaped(rest.substr(start, end - start)));
                    rest.remove_prefix(end);
                }
            }
            result.imageFillNames = std::move(names);
            break;
        }
        case SymbolDefaultKey::variableValueMode:
            result.variableValueMode = value ? variableValueModeFromRawValue(*value) : std::nullopt;
            break;
        }
    }
    return result;
}

// Unset fields produce no key, so empty defaults give an empty object. customDefaults is not
// written, so a pass through JSON loses it, whereas the image flag can be left out because it
// follows from the names.
LayerJson SymbolDefaults::toJSON() const
{
    LayerJson json = LayerJson::object();
    if (variableColorIsContinuous)
        json["vc-continuous"] = *variableColorIsContinuous;
    if (wiggleStyle)
        json["wiggle-style"] = rawValue(*wiggleStyle);
    if (wiggleAngle)
        json["wiggle-angle"] = *wiggleAngle;
    if (rotatesClockwise)
        json["rotates-clockwise"] = *rotatesClockwise;
    if (!imageFillNames.empty())
        json["fill-image-names"] = LayerJSON::sortedArray(imageFillNames);
    if (variableValueMode)
        json["variable-value-mode"] = rawValue(*variableValueMode);
    if (drawReversesMotionGroups)
        json["draw-reverses-motion-groups"] = *drawReversesMotionGroups;
    return json;
}

SymbolDefaults SymbolDefaults::fromJSON(const LayerJson &json)
{
    using namespace LayerJSON;
    requireObject(json, "symbol defaults");
    SymbolDefaults result;
    result.variableColorIsContinuous = optionalBool(json, "vc-continuous");
    // Unlike in fromAttributes, an unknown style name is an error here and not an unset field.
    if (auto text = optionalString(json, "wiggle-style")) {
        result.wiggleStyle = wiggleStyleFromRawValue(*text);
        if (!result.wiggleStyle)
            fail(LayerDecodingError::Kind::dataCorrupted, "Cannot initialize WiggleStyle from invalid String value " + *text,
                 {"wiggle-style"});
    }
    // The result of find is dereferenced at once, so the key must be known to be present first.
    // The number is stored as read, without folding: 190 stays 190 until defaultsClassEntries
    // writes it.
    if (!isAbsent(json, "wiggle-angle")) {
        const LayerJson &angle = *json.find("wiggle-angle");
        if (!angle.is_number())
            typeMismatch("a number", "wiggle-angle");
        result.wiggleAngle = angle.get<double>();
    }
    result.rotatesClockwise = optionalBool(json, "rotates-clockwise");
    if (auto names = optionalStringSet(json, "fill-image-names"))
        result.imageFillNames = std::move(*names);
    if (auto text = optionalString(json, "variable-value-mode")) {
        result.variableValueMode = variableValueModeFromRawValue(*text);
        if (!result.variableValueMode)
            fail(LayerDecodingError::Kind::dataCorrupted,
                 "Cannot initialize VariableValueMode from invalid String value " + *text, {"variable-value-mode"});
    }
    result.drawReversesMotionGroups = optionalBool(json, "draw-reverses-motion-groups");
    return result;
}

} // namespace VexillaLib
