// The words of the template style-class vocabulary: class types, rendering
// modes and fill actions. Header-only so the layer model can use them without
// linking the template code.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace VexillaLib {

// Kinds of style classes; the order of allCases also orders class names on a node.
enum class CSSClassType { monochrome, multicolor, hierarchical, preview, shape, component, anchor, group, defaults };

namespace CSSClassTypes {
inline constexpr std::array<CSSClassType, 9> allCases = {
    CSSClassType::monochrome, CSSClassType::multicolor, CSSClassType::hierarchical,
    CSSClassType::preview,    CSSClassType::shape,      CSSClassType::component,
    CSSClassType::anchor,     CSSClassType::group,      CSSClassType::defaults,
};
} // namespace CSSClassTypes

constexpr std::string_view rawValue(CSSClassType type)
{
    switch (type) {
    case CSSClassType::monochrome: return "monochrome";
    case CSSClassType::multicolor: return "multicolor";
    case CSSClassType::hierarchical: return "hierarchical";
    case CSSClassType::preview: return "preview";
    case CSSClassType::shape: return "shape";
    case CSSClassType::component: return "component";
    case CSSClassType::anchor: return "anchor";
    case CSSClassType::group: return "group";
    case CSSClassType::defaults: return "defaults";
    }
    return "";
}

// The word that begins the names of layer classes of this type.
constexpr std::string_view classWord(CSSClassType type)
{
    return type == CSSClassType::shape ? std::string_view("shapeGroupLayer") : rawValue(type);
}

inline std::optional<CSSClassType> cssClassTypeFromRawValue(std::string_view text)
{
    for (CSSClassType type : CSSClassTypes::allCases)
        if (rawValue(type) == text)
            return type;
    return std::nullopt;
}

// The rendering modes that carry layer classes, in the order every per-mode walk uses.
enum class SVGRenderingMode { multicolor, hierarchical, monochrome };

namespace SVGRenderingModes {
inline constexpr std::array<SVGRenderingMode, 3> allCases = {
    SVGRenderingMode::multicolor, SVGRenderingMode::hierarchical, SVGRenderingMode::monochrome,
};
} // namespace SVGRenderingModes

constexpr std::string_view rawValue(SVGRenderingMode mode)
{
    switch (mode) {
    case SVGRenderingMode::multicolor: return "multicolor";
    case SVGRenderingMode::hierarchical: return "hierarchical";
    case SVGRenderingMode::monochrome: return "monochrome";
    }
    return "";
}

constexpr CSSClassType cssClassType(SVGRenderingMode mode)
{
    switch (mode) {
    case SVGRenderingMode::multicolor: return CSSClassType::multicolor;
    case SVGRenderingMode::hierarchical: return CSSClassType::hierarchical;
    case SVGRenderingMode::monochrome: return CSSClassType::monochrome;
    }
    return CSSClassType::monochrome;
}

inline std::optional<SVGRenderingMode> svgRenderingModeFromRawValue(std::string_view text)
{
    for (SVGRenderingMode mode : SVGRenderingModes::allCases)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

// How a shape's outline merges with the shapes drawn before it.
enum class FillAction { add, subtract, invert };

// The JSON text.
constexpr std::string_view rawValue(FillAction action)
{
    switch (action) {
    case FillAction::add: return "add";
    case FillAction::subtract: return "subtract";
    case FillAction::invert: return "invert";
    }
    return "";
}

inline std::optional<FillAction> fillActionFromRawValue(std::string_view text)
{
    if (text == "add") return FillAction::add;
    if (text == "subtract") return FillAction::subtract;
    if (text == "invert") return FillAction::invert;
    return std::nullopt;
}

// The word a template's "-tessary-fill-action" carries.
constexpr std::string_view svgName(FillAction action)
{
    switch (action) {
    case FillAction::add: return "draw";
    case FillAction::subtract: return "erase";
    case FillAction::invert: return "invert";
    }
    return "";
}

// Exact, case-sensitive.
inline std::optional<FillAction> fillActionFromSVGName(std::string_view text)
{
    if (text == "draw") return FillAction::add;
    if (text == "erase") return FillAction::subtract;
    if (text == "invert") return FillAction::invert;
    return std::nullopt;
}

} // namespace VexillaLib
