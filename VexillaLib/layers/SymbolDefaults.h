// Symbol-wide animation defaults, their JSON form and the declarations of a
// template's ".defaults" class.
#pragma once

#include "VexillaLib/layers/LayerJSON.h"
#include "VexillaLib/layers/StyleDeclarations.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

enum class WiggleStyle { linear, clockwise, counterClockwise };
enum class VariableValueMode { draw, color };

std::string_view rawValue(WiggleStyle style);
std::optional<WiggleStyle> wiggleStyleFromRawValue(std::string_view text);
std::string_view rawValue(VariableValueMode mode);
std::optional<VariableValueMode> variableValueModeFromRawValue(std::string_view text);

enum class SymbolDefaultKey {
    variableColorIsContinuous,
    wiggleStyle,
    wiggleAngle,
    rotatesClockwise,
    hasImageFills,
    imageFillNames,
    variableValueMode,
    drawReversesMotionGroups,
};

namespace SymbolDefaultKeys {
extern const std::array<SymbolDefaultKey, 8> allCases;
// The JSON key ("vc-continuous", ...).
std::string_view rawValue(SymbolDefaultKey key);
std::optional<SymbolDefaultKey> fromRawValue(std::string_view text);
inline std::string_view stringValue(SymbolDefaultKey key) { return rawValue(key); }
// "-tessary-" and the raw value.
std::string propertyName(SymbolDefaultKey key);
} // namespace SymbolDefaultKeys

// One declaration of the ".defaults" class, ready for the style sheet.
struct DefaultsEntry {
    std::string key;
    std::string value;
    friend bool operator==(const DefaultsEntry &, const DefaultsEntry &) = default;
};

struct SymbolDefaults {
    std::optional<bool> variableColorIsContinuous;
    std::optional<WiggleStyle> wiggleStyle;
    std::optional<double> wiggleAngle; // degrees
    std::optional<bool> rotatesClockwise;
    std::set<std::string> imageFillNames;
    std::optional<VariableValueMode> variableValueMode;
    std::optional<bool> drawReversesMotionGroups;
    // Unrecognised declarations of a template's ".defaults" class, keyed by the
    // property name without its "-tessary-" prefix.
    std::map<std::string, std::string> customDefaults;

    static const SymbolDefaults &empty();

    bool hasImageFills() const { return !imageFillNames.empty(); }
    bool isEmpty() const;

    // The declarations of the ".defaults" class, recognised keys first in key
    // order, then the custom ones by name. Free text (image-fill names, custom
    // names and values) is CSS-escaped so it can neither split nor end a declaration.
    std::vector<DefaultsEntry> defaultsClassEntries() const;
    // The entries as one declaration list: "key:value" joined by ";".
    std::string defaultsDeclarations() const;

    // From the declarations of the template's ".defaults" rule. Never fails:
    // unreadable texts leave their field unset (the angle: unchanged).
    static SymbolDefaults fromAttributes(const StyleDeclarations &attributes);

    LayerJson toJSON() const;
    static SymbolDefaults fromJSON(const LayerJson &json);

    // Angles in (-180, 180] stay; others are folded into that range (IEEE remainder).
    static double normalizedAngle(double degrees);

    friend bool operator==(const SymbolDefaults &, const SymbolDefaults &) = default;
};

} // namespace VexillaLib
