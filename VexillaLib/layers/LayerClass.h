// The style classes the layer model produces for template nodes: a layer in one
// rendering mode, a shape or a group (LayerClass), and the flat preview colour
// of a subpath (LayerPreviewClass). This header holds the values and their
// class names; the property texts and declarations belong to the style sheet.
#pragma once

#include "VexillaLib/layers/BaseInfo.h"
#include "VexillaLib/layers/CSSClassType.h"
#include "VexillaLib/layers/GradientType.h"
#include "VexillaLib/paths/SubpathInfo.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VexillaLib {

struct LayerClass {
    CSSClassType type = CSSClassType::monochrome;
    int index = 0;
    std::optional<std::string> suffix; // colour name or hierarchy word
    std::optional<std::string> fillColor;
    bool clearBehind = false;
    int opacity = 100;
    std::optional<int> variableThreshold;
    std::optional<VariableDrawRange> variableDrawRange;
    bool canPulse = false;
    bool canRotate = false;
    bool canBreathe = false;
    bool canWiggle = false;
    bool canBounce = false;
    std::vector<ClipStrokeAttachment> clipStrokeAttachments;
    GradientType gradientType = GradientType::automatic;
    bool gradientSizeToLayer = false;
    std::vector<SubpathInfo> subpaths;
    std::vector<std::string> tags;
    std::optional<int> motionGroup;
    std::optional<FillAction> fillAction; // shapes only

    // A layer class whose animation fields come from a base info.
    static LayerClass layer(CSSClassType type, int index, std::optional<std::string> suffix,
                            std::optional<std::string> fillColor, bool clearBehind, int opacity,
                            const BaseInfo &baseInfo, std::vector<SubpathInfo> subpaths,
                            std::vector<std::string> tags, std::optional<int> motionGroup);
    static LayerClass monochrome(int index, bool clearBehind, int opacity, const BaseInfo &baseInfo,
                                 std::vector<SubpathInfo> subpaths, std::vector<std::string> tags, int motionGroup);
    static LayerClass hierarchical(int index, std::string level, bool clearBehind, int opacity,
                                   const BaseInfo &baseInfo, std::vector<SubpathInfo> subpaths,
                                   std::vector<std::string> tags, int motionGroup);
    static LayerClass shape(int index, std::vector<SubpathInfo> subpaths, FillAction fillAction);

    // "monochrome-0", "multicolor-2:systemRedColor", "multicolor-4:custom" (a "#" suffix),
    // "hierarchical-0:primary", "shapeGroupLayer-3", "group-1".
    std::string name() const;

    friend bool operator==(const LayerClass &, const LayerClass &) = default;
};

struct LayerPreviewClass {
    CSSClassType type = CSSClassType::preview;
    std::string fillColor = "none"; // "#RRGGBB" or "none"
    int opacity = 100;
    std::map<std::string, std::string> miscAttributes;

    // Fill "none", no further properties.
    static const LayerPreviewClass &hidden();
    // Fill "none" stroked black at 0.5.
    static const LayerPreviewClass &wireframe();
    static const std::map<std::string, std::string> &defaultStrokeStyle();

    // "TessaryPreviewFF8000o50", "TessaryPreviewNone", "TessaryPreviewWireframe",
    // "TessaryPreviewUnknown".
    std::string name() const;

    // The type takes no part.
    friend bool operator==(const LayerPreviewClass &a, const LayerPreviewClass &b)
    {
        return a.fillColor == b.fillColor && a.opacity == b.opacity && a.miscAttributes == b.miscAttributes;
    }
};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::LayerClass> {
    std::size_t operator()(const VexillaLib::LayerClass &c) const noexcept;
};
