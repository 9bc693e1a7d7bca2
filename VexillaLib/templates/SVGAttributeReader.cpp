/*
 * Turns attribute text on SVG nodes and in style maps into typed values for the template readers.
 * Absent or unreadable input comes back as nullopt, false or an empty container, not as an error.
 * List readers differ in what one bad entry does: subpathIndices skips that entry,
 * variableDrawRange refuses the whole value, and drawAttachmentData stops but keeps what it has.
 * Two helpers go beyond single values: forEachShape walks nodes with their accumulated transforms,
 * and namedStyleLookup wraps a document as a callable style source.
 */
#include "VexillaLib/templates/SVGAttributeReader.h"

#include "VexillaLib/layers/CSSText.h"
#include "VexillaLib/layers/LayerStyleText.h"
#include "platform/support/Numbers.h"

#include <cmath>

namespace VexillaLib::SVGAttributeReader {

using Platform::SvgAtom;
using Platform::SvgAttributeMap;
using Platform::SvgNode;

namespace Names {
// Each accessor interns its name on the first call and keeps the atom in a function-local static,
// so it does not depend on initialisation order between source files.
#define TESSARY_ATOM(function, text) \
    SvgAtom function() { static const SvgAtom atom = SvgAtom::intern(text); return atom; }
TESSARY_ATOM(clearBehind, "-tessary-clear-behind")
TESSARY_ATOM(variableThreshold, "-tessary-variable-threshold")
TESSARY_ATOM(variableDraw, "-tessary-variable-draw")
TESSARY_ATOM(indices, "-tessary-indices")
TESSARY_ATOM(clipStrokeIndices, "-tessary-clipstroke-indices")
TESSARY_ATOM(motionGroup, "-tessary-motion-group")
TESSARY_ATOM(alwaysPulses, "-tessary-always-pulses")
TESSARY_ATOM(alwaysRotates, "-tessary-always-rotates")
TESSARY_ATOM(alwaysBreathes, "-tessary-always-breathes")
TESSARY_ATOM(alwaysWiggles, "-tessary-always-wiggles")
TESSARY_ATOM(alwaysBounces, "-tessary-always-bounces")
TESSARY_ATOM(fillAction, "-tessary-fill-action")
TESSARY_ATOM(layerTags, "-tessary-layer-tags")
TESSARY_ATOM(clipStrokeKeyframes, "data-clipstroke-keyframes")
TESSARY_ATOM(clipStrokeAttachments, "-tessary-clipstroke-attachments")
TESSARY_ATOM(gradientType, "-tessary-gradient-type")
TESSARY_ATOM(gradientSizeToLayer, "-tessary-gradient-size-to-layer")
TESSARY_ATOM(drawData, "data-d")
#undef TESSARY_ATOM
} // namespace Names

// Null children are skipped, so the list can be shorter than childCount().
std::vector<SvgNode *> children(const SvgNode &node)
{
    std::vector<SvgNode *> list;
    list.reserve(node.childCount());
    for (size_t i = 0; i < node.childCount(); ++i)
        if (SvgNode *c = node.child(i))
            list.push_back(c);
    return list;
}

// Splits at every single blank, so two blanks in a row give an empty name between them: "a  b"
// yields "a", "" and "b". An attribute with empty text yields one empty name, a missing attribute
// none at all.
std::vector<std::string> classNames(const SvgNode &node)
{
    std::vector<std::string> names;
    auto text = node.attribute(SvgAtom::classAttribute());
    if (!text)
        return names;
    size_t start = 0;
    while (true) {
        size_t blank = text->find(' ', start);
        names.emplace_back(text->substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
    return names;
}

std::optional<long long> integer(std::string_view text)
{
    // One sign at most: "+-1" is no integer.
    if (text.size() >= 2 && (text[0] == '+' || text[0] == '-') && (text[1] == '+' || text[1] == '-'))
        return std::nullopt;
    return Platform::parseInteger(text);
}

// A missing attribute and unreadable text give the same empty result; callers cannot tell them
// apart.
std::optional<double> number(SvgAtom name, const SvgAttributeMap &map)
{
    auto text = map.text(name);
    if (!text)
        return std::nullopt;
    return LayerStyleText::number(*text);
}

std::optional<double> opacity(const SvgAttributeMap &map) { return number(SvgAtom::opacity(), map); }

bool isTrue(std::optional<std::string_view> text) { return text && LayerStyleText::isTrue(*text); }

bool clearBehind(const SvgAttributeMap &map) { return isTrue(map.text(Names::clearBehind())); }

// The bounds apply to the fraction as written, 0 and 1 included, before it is converted to a
// percentage.
std::optional<int> variableThreshold(const SvgAttributeMap &map)
{
    auto x = number(Names::variableThreshold(), map);
    if (!x || *x < 0 || *x > 1)
        return std::nullopt;
    return LayerStyleText::percentage(*x);
}

std::optional<VariableDrawRange> variableDrawRange(const SvgAttributeMap &map)
{
    const Platform::SvgAttribute *a = map.find(Names::variableDraw());
    if (!a)
        return std::nullopt;
    auto values = a->numbers();
    if (!values || values->size() != 2)
        return std::nullopt;
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    for (double v : *values)
        if (!(v >= 0 && v <= 1))
            return std::nullopt;
    return VariableDrawRange{LayerStyleText::percentage((*values)[0]), LayerStyleText::percentage((*values)[1])};
}

std::set<std::string> layerTags(const SvgAttributeMap &map)
{
    std::set<std::string> tags;
    auto text = map.text(Names::layerTags());
    if (!text)
        return tags;
    // Splitting comes before unescaping, so a blank produced by an escape stays inside its tag.
    // Repeated tags collapse in the set.
    for (std::string_view part : LayerStyleText::blankSeparated(*text))
        tags.insert(cssUnescaped(part));
    return tags;
}

// Pairs the two lists by place: indices "0 1 2" with clip indices "0 3" give (0, 0), (1, 3) and
// (2, 0). An unreadable index takes its clip partner out with it, so the pairs after it do not
// shift.
std::vector<SubpathInfo> subpathIndices(const SvgAttributeMap &map)
{
    std::vector<SubpathInfo> result;
    auto indexText = map.text(Names::indices());
    if (!indexText)
        return result;
    const auto indexParts = LayerStyleText::blankSeparated(*indexText);
    std::vector<std::string_view> clipParts;
    if (auto clipText = map.text(Names::clipStrokeIndices()))
        clipParts = LayerStyleText::blankSeparated(*clipText);
    for (size_t i = 0; i < indexParts.size(); ++i) {
        auto index = integer(indexParts[i]);
        if (!index)
            continue;
        // A clip index missing at the end of the list counts as 0, while one that is present but
        // negative or unreadable drops the pair.
        long long clip = 0;
        if (i < clipParts.size()) {
            auto c = integer(clipParts[i]);
            if (!c || *c < 0)
                continue;
            clip = *c;
        }
        result.emplace_back(static_cast<intptr_t>(*index), static_cast<intptr_t>(clip));
    }
    return result;
}

// When indices are present the result runs parallel to subpathIndices, with one entry per pair
// kept: indices "4 5" and clip indices "1" give {1, 0}. Without them the clip list is read alone
// and gives {1}.
std::vector<intptr_t> clipStrokeIndices(const SvgAttributeMap &map)
{
    std::vector<intptr_t> result;
    if (map.find(Names::indices())) {
        for (const SubpathInfo &s : subpathIndices(map))
            result.push_back(s.clipStrokeIndex);
        return result;
    }
    if (auto clipText = map.text(Names::clipStrokeIndices()))
        for (std::string_view part : LayerStyleText::blankSeparated(*clipText))
            if (auto v = integer(part))
                result.push_back(static_cast<intptr_t>(*v));
    return result;
}

std::vector<ClipStrokeAttachment> clipStrokeAttachments(const SvgAttributeMap &map)
{
    auto text = map.text(Names::clipStrokeAttachments());
    if (!text || text->empty())
        return {};
    return LayerStyleText::clipStrokeAttachments(*text);
}

std::optional<GradientType> gradientType(const SvgAttributeMap &map)
{
    auto text = map.text(Names::gradientType());
    if (!text)
        return std::nullopt;
    return gradientTypeFromRawValue(*text);
}

// The text must open with the integer 0, followed by groups of four: progress, start, x and y. "0
// 0.5 0 10 20 1 2" gives one entry with anchor (10, 20), and the incomplete group after it is
// ignored. A lone "0" gives an empty list, which differs from no result.
std::optional<std::vector<AttachmentMetadata>> drawAttachmentData(std::string_view text)
{
    const auto tokens = LayerStyleText::blankSeparated(text);
    if (tokens.empty() || integer(tokens[0]) != 0)
        return std::nullopt;
    std::vector<AttachmentMetadata> result;
    for (size_t i = 1; i + 3 < tokens.size(); i += 4) {
        auto progress = Platform::parseFloat(tokens[i]);
        auto start = Platform::parseFloat(tokens[i + 1]);
        auto x = LayerStyleText::number(tokens[i + 2]);
        auto y = LayerStyleText::number(tokens[i + 3]);
        if (!progress || !start || !x || !y || !std::isfinite(*progress) || !std::isfinite(*start))
            break;
        result.push_back(AttachmentMetadata{*progress, *start, Anchor(*x, *y)});
    }
    return result;
}

// Calls the visitor on entering and on leaving a node, both times with the same transform, which
// includes the node's own.
void forEachShape(SvgNode &node,
                  const std::function<void(SvgNode &, Platform::SvgWalkEvent, const GkAffineTransform &)> &visitor)
{
    // Everything above the node: the product of its ancestors' transforms.
    GkAffineTransform above = GkAffineTransformIdentity;
    // Starts at the parent because the walk adds the node's own transform itself.
    for (const SvgNode *p = node.parent(); p; p = p->parent())
        above = GkAffineTransformConcat(above, p->transform());

    std::vector<GkAffineTransform> stack;
    GkAffineTransform current = above;
    node.walk([&](SvgNode &n, Platform::SvgWalkEvent event, bool &) {
        if (event == Platform::SvgWalkEvent::enter) {
            // Saves the parent's transform for the matching leave event, which restores it for the
            // next sibling. This relies on the walk pairing its events, as back() on an empty
            // stack is undefined.
            stack.push_back(current);
            current = GkAffineTransformConcat(n.transform(), current);
            visitor(n, event, current);
        } else {
            visitor(n, event, current);
            current = stack.back();
            stack.pop_back();
        }
    });
}

StyleDeclarations declarations(const SvgAttributeMap &map)
{
    StyleDeclarations d;
    for (const Platform::SvgAttribute &a : map)
        d.items.emplace_back(a.name(), a.text());
    return d;
}

// The returned function holds a reference to the document, so the document must outlive it. The
// selector is passed on unchanged and must already have its leading dot for a class.
NamedStyleLookup namedStyleLookup(const Platform::SvgDocument &document)
{
    return [&document](std::string_view selector) -> std::optional<StyleDeclarations> {
        if (auto map = document.namedStyle(selector))
            return declarations(*map);
        return std::nullopt;
    };
}

} // namespace VexillaLib::SVGAttributeReader
