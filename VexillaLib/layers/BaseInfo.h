// Per-layer animation properties carried inside every per-mode layer info.
#pragma once

#include "VexillaLib/layers/GradientType.h"
#include "VexillaLib/layers/LayerJSON.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/layers/StyleDeclarations.h"

#include <optional>
#include <string>
#include <vector>

namespace VexillaLib {

// The range of a layer drawn by variable draw, in percent.
struct VariableDrawRange {
    int offset = 0;
    int length = 0;

    // "0.25 0.5"; none when either value lies outside 0...100.
    std::optional<std::string> svgString() const;

    // [offset, length]
    LayerJson toJSON() const { return LayerJson::array({offset, length}); }
    static VariableDrawRange fromJSON(const LayerJson &json);

    friend bool operator==(const VariableDrawRange &, const VariableDrawRange &) = default;
};

struct BaseInfo {
    std::optional<int> variableThreshold = {}; // percent
    int motionGroup = 0;
    bool canPulse = false;
    bool canRotate = false;
    bool canBreathe = false;
    bool canWiggle = false;
    bool canBounce = false;
    std::optional<VariableDrawRange> variableDrawRange = {};
    std::vector<ClipStrokeAttachment> drawAttachments = {};
    GradientType gradientType = GradientType::automatic;
    bool gradientSizeToLayer = false;

    // Every field at its default; designated initialisers give the rest.
    static const BaseInfo &defaultValue();

    // Writes, into the object of the info being coded, "motionGroup" and what
    // differs from the defaults.
    void encodeInto(LayerJson &object) const;
    // Reads from the object of the info being coded; "motionGroup" is required.
    static BaseInfo fromContainer(const LayerJson &object);

    // From a template node's style declarations; absent or unreadable
    // properties keep their defaults, and no declarations give the default record.
    static BaseInfo fromAttributes(const StyleDeclarations *attributes);

    friend bool operator==(const BaseInfo &, const BaseInfo &) = default;
};

} // namespace VexillaLib
