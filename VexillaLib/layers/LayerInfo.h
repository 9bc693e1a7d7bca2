// How a layer is drawn in one rendering mode: monochrome (draw or erase),
// multicolor (a colour with an opacity) and hierarchical (a hierarchy level
// with an opacity). Each carries the layer's animation properties.
//
// The three share one shape for generic code: renderingMode, baseInfo,
// isErase(), stringForAssignedValue(), hexForAssignedValue(),
// previewHexForAssignedValue(), cssClass(), toJSON()/fromJSON(), and the free
// functions clearBehind(info) and opacity(info).
#pragma once

#include "VexillaLib/layers/BaseInfo.h"
#include "VexillaLib/layers/CSSClassType.h"
#include "VexillaLib/layers/Colors.h"
#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/StyleDeclarations.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

// The declarations of the style-sheet rule with a selector (".name"), when the
// document has one.
using NamedStyleLookup = std::function<std::optional<StyleDeclarations>(std::string_view selector)>;

struct MonochromeInfo {
    static constexpr SVGRenderingMode renderingMode = SVGRenderingMode::monochrome;

    FillAction action = FillAction::add;
    BaseInfo baseInfo;
    bool _clearBehind = false;

    MonochromeInfo() = default;
    // A subtract action always clears behind.
    explicit MonochromeInfo(FillAction action, bool clearBehind = false, BaseInfo baseInfo = {});

    // True for subtract whatever was stored.
    bool clearBehind() const { return action == FillAction::subtract || _clearBehind; }
    void setClearBehind(bool value) { _clearBehind = value; }
    int opacity() const { return action == FillAction::subtract ? 0 : 100; }
    bool isErase() const { return action == FillAction::subtract; }

    std::optional<std::string> stringForAssignedValue() const { return std::nullopt; }
    std::optional<std::string> hexForAssignedValue() const { return std::nullopt; }
    std::string previewHexForAssignedValue() const { return isErase() ? "#FFFFFF" : "#000000"; }
    // invert gives the same class as add.
    LayerClass cssClass(int index, std::vector<SubpathInfo> subpaths, std::vector<std::string> tags) const;

    // subtract is written as opacity 0 with clear-behind; the action itself is not.
    LayerJson toJSON() const;
    static MonochromeInfo fromJSON(const LayerJson &json);
    // From a template class name and its rule; none when the name is no monochrome class.
    static std::optional<MonochromeInfo> fromClassName(std::string_view className, const NamedStyleLookup &styles);

    friend bool operator==(const MonochromeInfo &, const MonochromeInfo &) = default;
};

struct MulticolorInfo {
    static constexpr SVGRenderingMode renderingMode = SVGRenderingMode::multicolor;

    ColorName color = ColorName::black;
    int opacity = 100; // percent
    bool clearBehind = false;
    BaseInfo baseInfo;

    MulticolorInfo() = default;
    MulticolorInfo(ColorName color, int opacity, bool clearBehind = false, BaseInfo baseInfo = {})
        : color(std::move(color)), opacity(opacity), clearBehind(clearBehind), baseInfo(std::move(baseInfo))
    {
    }

    bool isErase() const { return clearBehind && opacity == 0; }
    std::optional<std::string> stringForAssignedValue() const { return color.nameValue(); }
    std::optional<std::string> hexForAssignedValue() const { return color.fillValue(); }
    std::string previewHexForAssignedValue() const { return color.hexValue(); }
    LayerClass cssClass(int index, std::vector<SubpathInfo> subpaths, std::vector<std::string> tags) const;

    LayerJson toJSON() const;
    static MulticolorInfo fromJSON(const LayerJson &json);
    static std::optional<MulticolorInfo> fromClassName(std::string_view className, const NamedStyleLookup &styles);

    friend bool operator==(const MulticolorInfo &, const MulticolorInfo &) = default;
};

struct HierarchicalInfo {
    static constexpr SVGRenderingMode renderingMode = SVGRenderingMode::hierarchical;

    HierarchicalGroup level = HierarchicalGroup::primary;
    int opacity = 100; // percent
    bool clearBehind = false;
    BaseInfo baseInfo;

    HierarchicalInfo() = default;
    HierarchicalInfo(HierarchicalGroup level, int opacity, bool clearBehind = false, BaseInfo baseInfo = {})
        : level(level), opacity(opacity), clearBehind(clearBehind), baseInfo(std::move(baseInfo))
    {
    }

    bool isErase() const { return clearBehind && opacity == 0; }
    std::optional<std::string> stringForAssignedValue() const
    {
        return std::string(HierarchicalGroups::stringValue(level));
    }
    std::optional<std::string> hexForAssignedValue() const { return std::nullopt; }
    std::string previewHexForAssignedValue() const { return HierarchicalGroups::hexValue(level); }
    LayerClass cssClass(int index, std::vector<SubpathInfo> subpaths, std::vector<std::string> tags) const;

    // A level outside 0...4 fails with "Invalid hierarchical level".
    LayerJson toJSON() const;
    static HierarchicalInfo fromJSON(const LayerJson &json);
    static std::optional<HierarchicalInfo> fromClassName(std::string_view className, const NamedStyleLookup &styles);

    friend bool operator==(const HierarchicalInfo &, const HierarchicalInfo &) = default;
};

inline bool clearBehind(const MonochromeInfo &info) { return info.clearBehind(); }
inline bool clearBehind(const MulticolorInfo &info) { return info.clearBehind; }
inline bool clearBehind(const HierarchicalInfo &info) { return info.clearBehind; }
inline int opacity(const MonochromeInfo &info) { return info.opacity(); }
inline int opacity(const MulticolorInfo &info) { return info.opacity; }
inline int opacity(const HierarchicalInfo &info) { return info.opacity; }

// The style-class type a template class name belongs to, by the first of the
// monochrome, multicolor, hierarchical, shape-group and group patterns it matches.
std::optional<CSSClassType> layerTreeClassType(std::string_view className);

} // namespace VexillaLib
