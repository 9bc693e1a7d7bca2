// Contour order and preview colours of a glyph annotated with legacy per-mode
// layer sets. Both need the glyph's contour relationships, which the layer
// model cannot reach, so they live with their only user, the node builders.
#include "VexillaLib/templates/TemplateAnnotation.h"

#include "VexillaLib/layers/Colors.h"
#include "VexillaLib/symbols/GlyphContourRelationships.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace VexillaLib {

namespace {

// The first present set in the order multicolor, hierarchical, monochrome, handed to f.
template <class F>
bool withChosenSet(const LayerSetsContainer &c, F &&f)
{
    if (c.multicolor) {
        f(*c.multicolor);
        return true;
    }
    if (c.hierarchical) {
        f(*c.hierarchical);
        return true;
    }
    if (c.monochrome) {
        f(*c.monochrome);
        return true;
    }
    return false;
}

double absoluteArea(const std::vector<Path> &contours, intptr_t i)
{
    double a = std::fabs(contours[static_cast<size_t>(i)].signedArea());
    return std::isnan(a) ? 0.0 : a; // an area that is no number sorts as empty
}

bool inRange(intptr_t i, intptr_t n) { return i >= 0 && i < n; }

// Valid contours sorted by the given area rule; indices outside the glyph
// follow by ascending index (they only ever mark a contour as seen).
template <class AreaFirst>
std::vector<SubpathInfo> sortedEntries(const std::set<SubpathInfo> &subpaths, const std::vector<Path> &contours,
                                       AreaFirst areaFirst)
{
    const intptr_t n = static_cast<intptr_t>(contours.size());
    std::vector<SubpathInfo> valid, outside;
    for (const SubpathInfo &s : subpaths)
        (inRange(s.index, n) ? valid : outside).push_back(s);
    std::stable_sort(valid.begin(), valid.end(), [&](const SubpathInfo &x, const SubpathInfo &y) {
        return areaFirst(absoluteArea(contours, x.index), x.index, absoluteArea(contours, y.index), y.index);
    });
    valid.insert(valid.end(), outside.begin(), outside.end());
    return valid;
}

Glyph::ContourRelationships relationshipsFor(const Glyph &glyph, std::span<const intptr_t> order)
{
    std::vector<std::int64_t> order64(order.begin(), order.end());
    return Glyph::ContourRelationships(glyph.contours()).ordered(order64);
}

bool hasEntry(const std::map<std::int64_t, std::set<std::int64_t>> &map, std::int64_t key)
{
    auto it = map.find(key);
    return it != map.end() && !it->second.empty();
}

} // namespace

ContourOrder legacyContourOrder(const Glyph &glyph, const LayerSetsContainer &container)
{
    const std::vector<Path> &contours = glyph.contours();
    const intptr_t n = static_cast<intptr_t>(contours.size());
    ContourOrder order;
    std::set<intptr_t> seen;
    const bool chosen = withChosenSet(container, [&](const auto &set) {
        for (auto layer = set.layers.rbegin(); layer != set.layers.rend(); ++layer) {
            // Smaller areas first (reversed below), equal areas by descending index.
            auto entries = sortedEntries(layer->subpaths, contours, [](double ax, intptr_t x, double ay, intptr_t y) {
                return ax < ay || (ax == ay && x > y);
            });
            for (const SubpathInfo &s : entries) {
                if (inRange(s.index, n) && !seen.count(s.index))
                    order.push_back(s.index);
                seen.insert(s.index);
            }
        }
    });
    if (!chosen) {
        order.resize(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    std::reverse(order.begin(), order.end());

    // Pull contours styled alike next to each other where their overlaps allow.
    if (order.size() >= 2) {
        const Glyph::ContourRelationships relations = relationshipsFor(glyph, order);
        std::map<intptr_t, std::unordered_set<LayerClass>> classes;
        for (intptr_t k : order)
            classes[k] = container.allLayerClasses(k);
        size_t i = 0;
        while (i + 1 < order.size()) {
            const intptr_t m = order[i];
            const auto &g = classes[m];
            std::vector<intptr_t> group, rest;
            auto inGroup = [&](std::int64_t x) { return x == m || std::find(group.begin(), group.end(), x) != group.end(); };
            for (size_t j = i + 1; j < order.size(); ++j) {
                const intptr_t k = order[j];
                bool joins = classes[k] == g;
                if (joins) {
                    auto t = relations.targets.find(k);
                    joins = t == relations.targets.end() || inGroup(t->second);
                }
                if (joins) {
                    auto o = relations.occludees.find(k);
                    if (o != relations.occludees.end())
                        for (std::int64_t x : o->second)
                            joins = joins && inGroup(x);
                }
                (joins ? group : rest).push_back(k);
            }
            ContourOrder next(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            next.insert(next.end(), group.begin(), group.end());
            next.insert(next.end(), rest.begin(), rest.end());
            order = std::move(next);
            i += 1 + group.size();
        }
    }

    // Contours no layer uses come first, the highest index first.
    for (intptr_t k = 0; k < n; ++k)
        if (!seen.count(k))
            order.insert(order.begin(), k);
    return order;
}

namespace {

struct PreviewablePath {
    long index = 0;
    std::string backgroundColor;
    std::string foregroundColor;
    int opacity = 100;
    bool hasClearBehind = false;
    bool isKnockout = false;
};

// The paint laid over the background at a ratio. A colour that is no hex text
// ("none" of a knockout colour) blends as the white of the template.
std::string blend(const std::string &paint, const std::string &under, int alpha)
{
    auto hex = [](const std::string &c) { return RGBHexRepresentable::isValidHex(c) ? c : std::string("#FFFFFF"); };
    const double ratio = static_cast<double>(alpha) / -100.0 + 1.0;
    return RGBHexRepresentable::interpolateHex(hex(paint), hex(under), ratio);
}

LayerPreviewClass flatten(const std::vector<PreviewablePath> &stack, bool reveal)
{
    std::string paint = stack.front().foregroundColor;
    std::string under = stack.front().backgroundColor;
    int alpha = stack.front().opacity;
    for (size_t i = 1; i < stack.size(); ++i) {
        const PreviewablePath &p = stack[i];
        if (p.isKnockout)
            continue;
        under = blend(paint, under, alpha);
        paint = p.foregroundColor;
        alpha = p.opacity;
    }
    if (reveal || stack.back().hasClearBehind) {
        if (stack.front().hasClearBehind)
            under = "#FFFFFF";
        if (alpha != 100) {
            paint = blend(paint, under, alpha);
            alpha = 100;
        }
    }
    LayerPreviewClass c;
    c.fillColor = paint;
    c.opacity = alpha;
    return c;
}

} // namespace

std::optional<PreviewClassMap> legacyPreviewClasses(const Glyph &glyph, const LayerSetsContainer &container,
                                                    std::span<const intptr_t> order)
{
    const std::vector<Path> &contours = glyph.contours();
    const intptr_t n = static_cast<intptr_t>(contours.size());
    if (!container.multicolor && !container.hierarchical && !container.monochrome)
        return std::nullopt;

    const Glyph::ContourRelationships relations = relationshipsFor(glyph, order);
    std::map<intptr_t, std::vector<PreviewablePath>> stacks;
    long counter = 0;
    auto last = [&](intptr_t s) -> const PreviewablePath * {
        auto it = stacks.find(s);
        return it == stacks.end() || it->second.empty() ? nullptr : &it->second.back();
    };

    withChosenSet(container, [&](const auto &set) {
        for (const auto &layer : set.layers) {
            const std::string paint = layer.info.previewHexForAssignedValue();
            const int layerOpacity = opacity(layer.info);
            const bool clear = clearBehind(layer.info);
            std::set<intptr_t> own;
            for (const SubpathInfo &s : layer.subpaths)
                own.insert(s.index);
            // Greater areas first, equal areas by ascending index.
            auto entries = sortedEntries(layer.subpaths, contours, [](double ax, intptr_t x, double ay, intptr_t y) {
                return ax > ay || (ax == ay && x < y);
            });
            for (const SubpathInfo &entry : entries) {
                const intptr_t s = entry.index;
                PreviewablePath p;
                p.index = counter;
                p.hasClearBehind = clear;
                auto target = relations.targets.find(s);
                if (target == relations.targets.end()) {
                    const PreviewablePath *below = last(s);
                    p.backgroundColor = below ? below->foregroundColor : "#FFFFFF";
                    p.foregroundColor = paint;
                    p.opacity = layerOpacity;
                } else if (own.count(static_cast<intptr_t>(target->second))) {
                    // A hole of a contour of this layer: the target's colours swapped.
                    if (const PreviewablePath *t = last(static_cast<intptr_t>(target->second))) {
                        p.backgroundColor = t->foregroundColor;
                        p.foregroundColor = t->backgroundColor;
                        p.isKnockout = !t->isKnockout;
                    } else {
                        p.backgroundColor = "#000000";
                        p.foregroundColor = "#FFFFFF";
                    }
                } else {
                    const PreviewablePath *t = last(static_cast<intptr_t>(target->second));
                    const PreviewablePath *mine = last(s);
                    const long mineIndex = mine ? mine->index : 0;
                    if (t && t->index >= mineIndex)
                        p.backgroundColor = t->foregroundColor;
                    else if (mine)
                        p.backgroundColor = mine->foregroundColor;
                    else
                        p.backgroundColor = "#FFFFFF";
                    p.foregroundColor = paint;
                    p.opacity = layerOpacity;
                }
                stacks[s].push_back(std::move(p));
                ++counter;
            }
        }
    });

    PreviewClassMap result;
    for (const auto &[s, stack] : stacks)
        if (!stack.empty())
            result[s] = flatten(stack, !hasEntry(relations.occludees, s));
    for (intptr_t k = 0; k < n; ++k)
        if (!result.count(k))
            result[k] = LayerPreviewClass::hidden();
    return result;
}

} // namespace VexillaLib
