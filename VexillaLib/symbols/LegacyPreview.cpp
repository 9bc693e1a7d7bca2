/*
 * Replays legacy layers to decide in which order a glyph's contours are written and which flat
 * colour each one previews with. Both jobs pick the same mode's set, copy its layers into a
 * mode-free form and ask a callback for the contour relations of a given order. Ordering sorts by
 * layer and area, then pulls alike contours together; colouring stacks an entry on a contour for
 * each layer naming it and folds the stack into one fill and opacity. The glyph overloads build
 * the callback from the glyph's own analysis.
 */
#include "VexillaLib/symbols/LegacyPreview.h"

#include "VexillaLib/layers/Colors.h"
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/GlyphContourRelationships.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace VexillaLib {

namespace {

// The mode values of one legacy layer.
struct LayerLook {
    std::string paint;
    int opacity = 100;
    bool clearBehind = false;
};

LayerLook lookOf(const MonochromeInfo &info) { return {info.previewHexForAssignedValue(), info.opacity(), info.clearBehind()}; }
LayerLook lookOf(const MulticolorInfo &info) { return {info.previewHexForAssignedValue(), info.opacity, info.clearBehind}; }
LayerLook lookOf(const HierarchicalInfo &info)
{
    return {info.previewHexForAssignedValue(), info.opacity, info.clearBehind};
}

// One replayable layer: its subpaths and mode values.
struct ReplayLayer {
    std::set<SubpathInfo> subpaths;
    LayerLook look;
};

// The set of the first present mode (multicolor, hierarchical, monochrome).
template <class Info>
std::vector<ReplayLayer> replayLayers(const LayerSet<Info> &set)
{
    std::vector<ReplayLayer> layers;
    for (const SimpleLayer<Info> &l : set.layers)
        layers.push_back({l.subpaths, lookOf(l.info)});
    return layers;
}

// A mode that is present wins even when its set has no layers; the later modes aren't consulted
// then.
std::optional<std::vector<ReplayLayer>> chosenSet(const LayerSetsContainer &sets)
{
    if (sets.multicolor)
        return replayLayers(*sets.multicolor);
    if (sets.hierarchical)
        return replayLayers(*sets.hierarchical);
    if (sets.monochrome)
        return replayLayers(*sets.monochrome);
    return std::nullopt;
}

double absoluteArea(ContourList contours, intptr_t index)
{
    double area = std::fabs(contours[static_cast<std::size_t>(index)].signedArea());
    return std::isfinite(area) ? area : 0; // an unmeasurable contour sorts as empty
}

bool inRange(ContourList contours, intptr_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < contours.size();
}

ContourOrderRelations relationsFor(const ContourRelationsForOrder &relations, std::span<const intptr_t> order)
{
    return relations ? relations(order) : ContourOrderRelations{};
}

// Laying paint over under at an opacity; "none" paints nothing and shows as paper beneath.
std::string blend(const std::string &paint, const std::string &under, double ratio)
{
    std::string base = RGBHexRepresentable::isValidHex(under) ? under : std::string("#FFFFFF");
    if (!RGBHexRepresentable::isValidHex(paint))
        return ratio == 0 ? paint : base;
    return RGBHexRepresentable::interpolateHex(paint, base, ratio);
}

} // namespace

// MARK: Contour order

std::vector<intptr_t> previewCompatibleContourOrder(const LayerSetsContainer &sets, ContourList contours,
                                                    const ContourRelationsForOrder &relations)
{
    const auto n = static_cast<intptr_t>(contours.size());
    auto layers = chosenSet(sets);
    std::vector<intptr_t> order;
    if (!layers) {
        for (intptr_t i = 0; i < n; ++i)
            order.push_back(i);
        return order;
    }

    // Layers run from last to first, so a contour named by several is placed with the last of
    // them. With layers {0, 1} and {1, 2} and areas shrinking by index, this collects 2, 1, 0,
    // which the reversal turns into 0, 1, 2.
    std::set<intptr_t> seen;
    for (auto layer = layers->rbegin(); layer != layers->rend(); ++layer) {
        // Smallest first, equal areas by descending index: reversed below.
        std::vector<intptr_t> valid;
        for (const SubpathInfo &s : layer->subpaths) {
            if (inRange(contours, s.index))
                valid.push_back(s.index);
        }
        std::stable_sort(valid.begin(), valid.end(), [&](intptr_t x, intptr_t y) {
            double ax = absoluteArea(contours, x), ay = absoluteArea(contours, y);
            return ax != ay ? ax < ay : x > y;
        });
        for (intptr_t i : valid)
            if (!seen.count(i))
                order.push_back(i);
        for (const SubpathInfo &s : layer->subpaths)
            seen.insert(s.index);
    }
    std::reverse(order.begin(), order.end());

    // The relations describe this order and aren't recomputed as the grouping below moves
    // contours.
    ContourOrderRelations rel = relationsFor(relations, order);
    std::map<intptr_t, std::unordered_set<LayerClass>> classes;
    for (intptr_t k : order)
        classes[k] = sets.allLayerClasses(k);

    if (order.size() >= 2) {
        // Each pass takes the contour at i as anchor and pulls later ones with equal classes up
        // behind it. A contour may move only if its target and all its occludees are the anchor or
        // already in the group; otherwise it could pass something it overlaps. In 0, 1, 2 with 0
        // and 2 alike, the order becomes 0, 2, 1, unless 2 overlaps 1.
        std::size_t i = 0;
        while (i + 1 < order.size()) {
            intptr_t m = order[i];
            const auto &g = classes[m];
            std::vector<intptr_t> group, rest;
            std::set<intptr_t> inGroup;
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                intptr_t k = order[j];
                bool sameClasses = classes[k] == g;
                auto target = rel.targets.find(k);
                bool targetOK = target == rel.targets.end() || target->second == m || inGroup.count(target->second);
                bool occludeesOK = true;
                if (auto occ = rel.occludees.find(k); occ != rel.occludees.end())
                    for (intptr_t o : occ->second)
                        if (o != m && !inGroup.count(o))
                            occludeesOK = false;
                if (sameClasses && targetOK && occludeesOK) {
                    group.push_back(k);
                    inGroup.insert(k);
                } else {
                    rest.push_back(k);
                }
            }
            // The tail is rebuilt from group and rest, both in their former order, so no index is
            // lost. The next anchor is the first contour of rest.
            order.resize(i + 1);
            order.insert(order.end(), group.begin(), group.end());
            order.insert(order.end(), rest.begin(), rest.end());
            i += 1 + group.size();
        }
    }

    // Contours in no layer take no part in the grouping. Inserting each at the front leaves the
    // highest first: if 1 and 3 are in no layer, the order starts 3, 1.
    for (intptr_t k = 0; k < n; ++k)
        if (!seen.count(k))
            order.insert(order.begin(), k);
    return order;
}

// MARK: Preview classes

std::optional<std::map<intptr_t, LayerPreviewClass>> previewClasses(const LayerSetsContainer &sets,
                                                                     ContourList contours,
                                                                     std::span<const intptr_t> order,
                                                                     const ContourRelationsForOrder &relations)
{
    auto layers = chosenSet(sets);
    if (!layers)
        return std::nullopt;
    ContourOrderRelations rel = relationsFor(relations, order);

    std::map<intptr_t, std::vector<PreviewablePath>> stacks;
    intptr_t counter = 0;
    // The latest entry of a contour, or null. It points into a vector that the push_back below may
    // reallocate, so colours are copied out before that. Using find avoids creating empty stacks,
    // which the later read of stack[0] relies on.
    auto last = [&](intptr_t s) -> const PreviewablePath * {
        auto it = stacks.find(s);
        return (it == stacks.end() || it->second.empty()) ? nullptr : &it->second.back();
    };

    for (const ReplayLayer &layer : *layers) {
        std::set<intptr_t> own;
        for (const SubpathInfo &s : layer.subpaths)
            own.insert(s.index);
        // Largest contour first, equal areas by ascending index; indices the
        // glyph does not have come last, by index.
        std::vector<SubpathInfo> entries(layer.subpaths.begin(), layer.subpaths.end());
        // A hole reads its target's latest entry, so a target with a larger area has to be
        // replayed before it.
        std::stable_sort(entries.begin(), entries.end(), [&](const SubpathInfo &x, const SubpathInfo &y) {
            bool vx = inRange(contours, x.index), vy = inRange(contours, y.index);
            if (vx != vy)
                return vx;
            if (!vx)
                return x.index < y.index;
            double ax = absoluteArea(contours, x.index), ay = absoluteArea(contours, y.index);
            return ax != ay ? ax > ay : x.index < y.index;
        });

        for (const SubpathInfo &entry : entries) {
            intptr_t s = entry.index;
            PreviewablePath p;
            p.index = counter;
            p.hasClearBehind = layer.look.clearBehind;
            auto target = rel.targets.find(s);
            if (target == rel.targets.end()) {
                const PreviewablePath *below = last(s);
                p.backgroundColor = below ? below->foregroundColor : "#FFFFFF";
                p.foregroundColor = layer.look.paint;
                p.opacity = layer.look.opacity;
            } else if (own.count(target->second)) {
                // A hole cut out of a contour of the same layer.
                if (const PreviewablePath *t = last(target->second)) {
                    // Swapping the colours lets the hole show what lies under its target: in a red
                    // contour on white it is white on red. A contour of this layer cut out of that
                    // hole flips back to red and is no knockout.
                    p.backgroundColor = t->foregroundColor;
                    p.foregroundColor = t->backgroundColor;
                    p.isKnockout = !t->isKnockout;
                } else {
                    p.backgroundColor = "#000000";
                    p.foregroundColor = "#FFFFFF";
                }
            } else {
                const PreviewablePath *t = last(target->second);
                const PreviewablePath *mine = last(s);
                intptr_t mineIndex = mine ? mine->index : 0;
                // Takes whichever was laid later, the target or this contour's own earlier entry,
                // by comparing creation order. Without an entry of its own, mineIndex is 0 and an
                // existing target entry qualifies.
                if (t && t->index >= mineIndex)
                    p.backgroundColor = t->foregroundColor;
                else if (mine)
                    p.backgroundColor = mine->foregroundColor;
                else
                    p.backgroundColor = "#FFFFFF";
                p.foregroundColor = layer.look.paint;
                p.opacity = layer.look.opacity;
            }
            stacks[s].push_back(std::move(p));
            ++counter;
        }
    }

    std::map<intptr_t, LayerPreviewClass> result;
    for (const auto &[s, stack] : stacks) {
        bool reveal = rel.occludees.find(s) == rel.occludees.end();
        std::string paint = stack[0].foregroundColor;
        std::string under = stack[0].backgroundColor;
        int alpha = stack[0].opacity;
        for (std::size_t i = 1; i < stack.size(); ++i) {
            const PreviewablePath &p = stack[i];
            // A knockout from a later layer leaves the colour collected so far unchanged.
            if (p.isKnockout)
                continue;
            // The colour so far sinks into the background before the new paint replaces it; at an
            // opacity of 30, 0.7 of the result comes from what was beneath.
            under = blend(paint, under, double(alpha) / -100 + 1);
            paint = p.foregroundColor;
            alpha = p.opacity;
        }
        // Opacity is baked into the colour when the contour overlaps no earlier one or its last
        // entry clears behind itself: black at 50 over white becomes a mid grey at 100. Otherwise
        // the contour keeps its opacity, so those below can show through.
        if (reveal || stack.back().hasClearBehind) {
            if (stack.front().hasClearBehind)
                under = "#FFFFFF";
            if (alpha != 100) {
                paint = blend(paint, under, double(alpha) / -100 + 1);
                alpha = 100;
            }
        }
        LayerPreviewClass c;
        c.fillColor = paint;
        c.opacity = alpha;
        result[s] = std::move(c);
    }
    for (intptr_t k = 0; k < static_cast<intptr_t>(contours.size()); ++k)
        if (!result.count(k))
            result[k] = LayerPreviewClass::hidden();
    return result;
}

// MARK: Glyphs

ContourRelationsForOrder contourRelations(const Glyph &glyph)
{
    // The glyph is captured by reference and must outlive the returned function. Each call
    // analyses the contours afresh.
    return [&glyph](std::span<const intptr_t> order) {
        std::vector<std::int64_t> indices(order.begin(), order.end());
        Glyph::ContourRelationships analysed(glyph.contours());
        Glyph::ContourRelationships ordered = analysed.ordered(indices);
        ContourOrderRelations relations;
        for (const auto &[k, t] : ordered.targets)
            relations.targets[k] = t;
        // Empty sets are left out because previewClasses takes the mere presence of a key as a
        // sign of overlap and would leave such a contour translucent.
        for (const auto &[k, set] : ordered.occludees)
            if (!set.empty())
                relations.occludees[k] = std::set<intptr_t>(set.begin(), set.end());
        return relations;
    };
}

std::vector<intptr_t> previewCompatibleContourOrder(const LayerSetsContainer &sets, const Glyph &glyph)
{
    return previewCompatibleContourOrder(sets, glyph.contours(), contourRelations(glyph));
}

std::optional<std::map<intptr_t, LayerPreviewClass>> previewClasses(const LayerSetsContainer &sets, const Glyph &glyph,
                                                                     std::span<const intptr_t> order)
{
    return previewClasses(sets, glyph.contours(), order, contourRelations(glyph));
}

} // namespace VexillaLib
