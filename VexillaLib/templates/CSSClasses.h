// The style classes of a template as the style sheet writes them: property
// lists and declarations of layer and preview classes (whose values and names
// live with the layer model), component, anchor and defaults classes, the one
// type that holds any of them, and the patterns that recognise class names.
#pragma once

#include "VexillaLib/layers/CSSClassType.h"
#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/SymbolDefaults.h"
#include "VexillaLib/symbols/CompoundSymbol.h"
#include "platform/geometry/GkPath.h"

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace VexillaLib {

// The class name as templates carry it. A colour name that the class-name
// pattern cannot read back (anything but ASCII letters) would split the class
// attribute or end the rule, so only its letters are kept ("custom" when none).
inline std::string styleClassName(const LayerClass &c)
{
    if (!c.suffix || c.suffix->empty() || c.suffix->front() == '#')
        return c.name();
    std::string letters;
    for (char ch : *c.suffix)
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
            letters += ch;
    if (letters == *c.suffix)
        return c.name();
    LayerClass written = c;
    written.suffix = letters.empty() ? std::string("custom") : letters;
    return written.name();
}

// Free texts (tags, names) are CSS-escaped wherever they would split or end a
// declaration; readers unescape after splitting.
std::string attributes(const LayerClass &c);
// "." name " {" attributes "}"
std::string declaration(const LayerClass &c);
std::string attributes(const LayerPreviewClass &c);
std::string declaration(const LayerPreviewClass &c);

// A percentage as a fraction with at least one fraction digit: 5 is "0.05", 100 is "1.0".
std::string fractionText(int percent);

struct ComponentClass {
    int index = 0;
    std::string componentName;
    std::optional<CompoundSymbol::ComponentTransform> transform;

    std::string name() const { return "component-" + std::to_string(index); }
    static constexpr CSSClassType type = CSSClassType::component;
    std::string attributes() const;

    friend bool operator==(const ComponentClass &, const ComponentClass &) = default;
};

struct AnchorClass {
    std::string anchorName;

    static std::string name() { return "anchor"; }
    static constexpr CSSClassType type = CSSClassType::anchor;
    // ".anchor {-tessary-anchor-name:<name>;}"
    std::string declaration() const;

    friend bool operator==(const AnchorClass &, const AnchorClass &) = default;
};

struct DefaultsClass {
    CSSClassType type = CSSClassType::defaults;
    std::vector<DefaultsEntry> entries;

    static std::string name() { return "defaults"; }
    // "key:value" joined by ";"
    std::string attributes() const;

    friend bool operator==(const DefaultsClass &, const DefaultsClass &) = default;
};

// Any style-sheet class.
class CSSClassRepresentable {
public:
    using Value = std::variant<LayerClass, LayerPreviewClass, ComponentClass, AnchorClass, DefaultsClass>;

    CSSClassRepresentable(LayerClass c) : value_(std::move(c)) {}
    CSSClassRepresentable(LayerPreviewClass c) : value_(std::move(c)) {}
    CSSClassRepresentable(ComponentClass c) : value_(std::move(c)) {}
    CSSClassRepresentable(AnchorClass c) : value_(std::move(c)) {}
    CSSClassRepresentable(DefaultsClass c) : value_(std::move(c)) {}

    std::string name() const
    {
        if (const LayerClass *l = layerClass())
            return styleClassName(*l);
        return std::visit([](const auto &c) { return std::string(c.name()); }, value_);
    }
    CSSClassType type() const
    {
        return std::visit([](const auto &c) { return CSSClassType(c.type); }, value_);
    }

    const Value &value() const { return value_; }
    const LayerClass *layerClass() const { return std::get_if<LayerClass>(&value_); }
    const LayerPreviewClass *previewClass() const { return std::get_if<LayerPreviewClass>(&value_); }
    const ComponentClass *componentClass() const { return std::get_if<ComponentClass>(&value_); }
    const AnchorClass *anchorClass() const { return std::get_if<AnchorClass>(&value_); }
    const DefaultsClass *defaultsClass() const { return std::get_if<DefaultsClass>(&value_); }

    friend bool operator==(const CSSClassRepresentable &, const CSSClassRepresentable &) = default;

private:
    Value value_;
};

// The class-name patterns, compiled once; each matches whole names only.
namespace CSSClassPatterns {
const std::regex &monochromeClassPattern();       // ^monochrome-[0-9]+$
const std::regex &templateClassPattern();         // ^template-[0-9]+$ (older monochrome form)
const std::regex &multicolorClassPattern();       // ^multicolor-[0-9]+:[a-zA-Z]+$
const std::regex &hierarchicalClassPattern();     // ^hierarchical-[0-9]+:[a-zA-Z]+$
const std::regex &shapeGroupLayerClassPattern();  // ^shapeGroupLayer-[0-9]+$
const std::regex &groupClassPattern();            // ^group-[0-9]+$
const std::regex &clearBehindLayerClassPattern(); // ^clearBehindLayer$
// The types of the layer-tree group, in the order names are tried.
const std::vector<std::pair<const std::regex *, CSSClassType>> &classNamePatterns();
bool matches(const std::regex &pattern, std::string_view name);
// The type of the first pattern of classNamePatterns() that matches.
std::optional<CSSClassType> classType(std::string_view name);
} // namespace CSSClassPatterns

} // namespace VexillaLib
