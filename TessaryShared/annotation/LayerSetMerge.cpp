/*
 * Joins the monochrome, hierarchical and multicolor layer sets into one, and separately derives
 * gradient colours and end points. makeUnifiedLayerSet first tries to fuse layers position by
 * position; a single disagreement abandons that attempt, and each older layer then becomes its own
 * unified layer. Both routes share the same conversion helpers, so erasers are translated alike.
 * The colour and angle functions do not depend on the merging.
 */
#include "TessaryShared/annotation/LayerSetMerge.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

// What one older layer brings to a merged position.
struct OlderLayer {
    // Both pointers are borrowed from the layer given to olderLayer, which must outlive this view.
    const SharedRenderingInfo *shared;
    const std::set<SubpathIndex> *subpathIndices;

    // Zero opacity alone is not enough: a fully transparent layer that does not clear behind still
    // counts as drawing.
    bool isEraser() const
    {
        return shared->opacity.intValue() == 0 && shared->clearBehind;
    }
};

template <class Info>
OlderLayer olderLayer(const Layer<Info> &layer)
{
    return {&layer.info.sharedRenderingInfo, &layer.subpathIndices};
}

UnifiedLayerInfo::UnifiedHierarchyLevel unifiedLevel(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::primary: return UnifiedLayerInfo::UnifiedHierarchyLevel::primary;
    case HierarchyLevel::secondary: return UnifiedLayerInfo::UnifiedHierarchyLevel::secondary;
    case HierarchyLevel::tertiary: return UnifiedLayerInfo::UnifiedHierarchyLevel::tertiary;
    case HierarchyLevel::quaternary: return UnifiedLayerInfo::UnifiedHierarchyLevel::quaternary;
    }
    return UnifiedLayerInfo::UnifiedHierarchyLevel::primary;
}

// No mode parts, no tags, ties or gradient, every flag off: what no older
// layer carries over.
UnifiedLayerInfo blankUnifiedInfo()
{
    return UnifiedLayerInfo();
}

// Opacity matters only for the eraser test, so a half-transparent monochrome layer becomes plain
// draw.
std::optional<UnifiedLayerInfo::MonochromeMode> monochromeValue(const OlderLayer &layer)
{
    return layer.isEraser() ? UnifiedLayerInfo::MonochromeMode::erase : UnifiedLayerInfo::MonochromeMode::draw;
}

UnifiedLayerInfo::UnifiedHierarchyLevel hierarchicalValue(const Layer<HierarchicalRenderingLayerInfo> &layer)
{
    return olderLayer(layer).isEraser() ? UnifiedLayerInfo::UnifiedHierarchyLevel::erase
                                        : unifiedLevel(layer.info.level);
}

// An eraser has opacity zero, yet it is written as the erase colour at one hundred percent.
UnifiedLayerInfo::MulticolorInfo multicolorValue(const Layer<MulticolorRenderingLayerInfo> &layer)
{
    if (olderLayer(layer).isEraser())
        return UnifiedLayerInfo::MulticolorInfo(ColorName::unifiedErase, Percentage::oneHundred);
    return UnifiedLayerInfo::MulticolorInfo(layer.info.colorName, layer.info.sharedRenderingInfo.opacity);
}

// Gives the common value, or none at the first mismatch. An empty list also gives none, so
// mergePosition rules that out beforehand.
template <class T, class F>
std::optional<T> agreed(const std::vector<OlderLayer> &layers, F value)
{
    std::optional<T> result;
    for (const auto &layer : layers) {
        T v = value(layer);
        if (result && *result != v)
            return std::nullopt;
        result = v;
    }
    return result;
}

// A null pointer stands for a mode without a set, whose part of the result stays blank. None means
// the given layers cannot share one unified layer.
std::optional<Layer<UnifiedLayerInfo>> mergePosition(const Layer<LayeredMonochromeRenderingLayerInfo> *m,
                                                     const Layer<HierarchicalRenderingLayerInfo> *h,
                                                     const Layer<MulticolorRenderingLayerInfo> *c)
{
    std::vector<OlderLayer> present;
    if (m)
        present.push_back(olderLayer(*m));
    if (h)
        present.push_back(olderLayer(*h));
    if (c)
        present.push_back(olderLayer(*c));
    if (present.empty())
        return std::nullopt;

    // The result has room for one index set only, so layers covering different subpaths cannot be
    // fused.
    for (const auto &layer : present)
        if (*layer.subpathIndices != *present.front().subpathIndices)
            return std::nullopt;

    // Erasers have no vote here: their clearBehind is true by definition and the erase value
    // already expresses it. An eraser beside a drawing layer with clearBehind false therefore
    // merges to false.
    std::optional<bool> clearBehind;
    for (const auto &layer : present) {
        if (layer.isEraser())
            continue;
        if (clearBehind && *clearBehind != layer.shared->clearBehind)
            return std::nullopt;
        clearBehind = layer.shared->clearBehind;
    }
    // Only the presence of a threshold is compared, so two different thresholds still agree.
    auto useAutovariable = agreed<bool>(present, [](const OlderLayer &l) { return l.shared->variableThreshold.has_value(); });
    auto canPulse = agreed<bool>(present, [](const OlderLayer &l) { return l.shared->canPulse; });
    auto canRotate = agreed<bool>(present, [](const OlderLayer &l) { return l.shared->canRotate; });
    // This asks whether agreement was reached, not whether the flags are true; an agreed false
    // passes.
    if (!useAutovariable || !canPulse || !canRotate)
        return std::nullopt;

    UnifiedLayerInfo info = blankUnifiedInfo();
    if (m)
        info.monochrome = monochromeValue(olderLayer(*m));
    if (h)
        info.hierarchical = hierarchicalValue(*h);
    if (c)
        info.multicolor = multicolorValue(*c);
    info.useAutovariable = *useAutovariable;
    info.clearBehind = clearBehind.value_or(false);
    info.canPulse = *canPulse;
    info.canRotate = *canRotate;
    return Layer<UnifiedLayerInfo>(info, *present.front().subpathIndices);
}

template <class Info>
UnifiedLayerInfo fallbackCommon(const Layer<Info> &layer)
{
    const OlderLayer older = olderLayer(layer);
    UnifiedLayerInfo info = blankUnifiedInfo();
    info.useAutovariable = older.shared->variableThreshold.has_value();
    info.clearBehind = older.isEraser() ? false : older.shared->clearBehind;
    info.canPulse = older.shared->canPulse;
    info.canRotate = older.shared->canRotate;
    return info;
}

} // namespace

std::optional<LayerSet<UnifiedLayerInfo>> UnifiedLayerSetBuilder::mergeLayerByLayer(
    const std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> &monochrome,
    const std::optional<LayerSet<HierarchicalRenderingLayerInfo>> &hierarchical,
    const std::optional<LayerSet<MulticolorRenderingLayerInfo>> &multicolor) const
{
    std::vector<std::size_t> counts;
    if (monochrome)
        counts.push_back(monochrome->layers.size());
    if (hierarchical)
        counts.push_back(hierarchical->layers.size());
    if (multicolor)
        counts.push_back(multicolor->layers.size());
    // The search finds the first neighbouring pair that differs, so counts 3, 3, 2 give none. Sets
    // that are all empty pass and yield an empty set rather than none.
    if (counts.empty() || std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) != counts.end())
        return std::nullopt;

    LayerSet<UnifiedLayerInfo> result;
    for (std::size_t i = 0; i < counts.front(); ++i) {
        auto merged = mergePosition(monochrome ? &monochrome->layers[i] : nullptr,
                                    hierarchical ? &hierarchical->layers[i] : nullptr,
                                    multicolor ? &multicolor->layers[i] : nullptr);
        // One failing position discards the layers already merged, so the result never mixes both
        // schemes.
        if (!merged)
            return std::nullopt;
        result.layers.push_back(std::move(*merged));
    }
    return result;
}

// Layers are not matched across modes: two monochrome and three hierarchical layers give five,
// each with one mode part set, and a subpath may appear in several.
LayerSet<UnifiedLayerInfo> UnifiedLayerSetBuilder::layerPerLayer(
    const std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> &monochrome,
    const std::optional<LayerSet<HierarchicalRenderingLayerInfo>> &hierarchical,
    const std::optional<LayerSet<MulticolorRenderingLayerInfo>> &multicolor) const
{
    LayerSet<UnifiedLayerInfo> result;
    if (monochrome)
        for (const auto &layer : monochrome->layers) {
            UnifiedLayerInfo info = fallbackCommon(layer);
            info.monochrome = monochromeValue(olderLayer(layer));
            result.layers.emplace_back(info, layer.subpathIndices);
        }
    if (hierarchical)
        for (const auto &layer : hierarchical->layers) {
            UnifiedLayerInfo info = fallbackCommon(layer);
            info.hierarchical = hierarchicalValue(layer);
            result.layers.emplace_back(info, layer.subpathIndices);
        }
    if (multicolor)
        for (const auto &layer : multicolor->layers) {
            UnifiedLayerInfo info = fallbackCommon(layer);
            info.multicolor = multicolorValue(layer);
            result.layers.emplace_back(info, layer.subpathIndices);
        }
    return result;
}

LayerSet<UnifiedLayerInfo> UnifiedLayerSetBuilder::makeUnifiedLayerSet(
    const std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> &fromMonochrome,
    const std::optional<LayerSet<HierarchicalRenderingLayerInfo>> &hierarchical,
    const std::optional<LayerSet<MulticolorRenderingLayerInfo>> &multicolor) const
{
    if (auto merged = mergeLayerByLayer(fromMonochrome, hierarchical, multicolor))
        return std::move(*merged);
    return layerPerLayer(fromMonochrome, hierarchical, multicolor);
}

namespace AutomaticGradient {

namespace {

double linearized(double c)
{
    // Extended sRGB: the curve is mirrored for negative components.
    const double magnitude = std::abs(c);
    // The power needs a non-negative base, so the sign is put back afterwards: 0.5 gives about
    // 0.214, -0.5 about -0.214.
    const double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(linear, c);
}

} // namespace

double lightness(double red, double green, double blue)
{
    // Relative luminance under D50 (the Lab white); L* depends on Y alone.
    const double y = 0.2225045 * linearized(red) + 0.7168786 * linearized(green) + 0.0606169 * linearized(blue);
    // At or below epsilon a straight line replaces the cube root; both give L* 8 at the join.
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double lStar = y > epsilon ? 116.0 * std::cbrt(y) - 16.0 : kappa * y;
    return std::isfinite(lStar) ? lStar / 100.0 : 0.0;
}

std::vector<GkColor> gradientColorForColor(const GkColor &color)
{
    const std::optional<GkColor> converted = color.convertedToSRGB();
    if (!converted)
        return {color};
    const double r = converted->components[0], g = converted->components[1], b = converted->components[2];
    const double alpha = converted->alpha;

    const float l = static_cast<float>(lightness(r, g, b));
    float amount;
    if (l <= 0.25f)
        amount = 0.2f;
    else if (l <= 0.7f)
        amount = 0.25f;
    else if (l <= 0.82f)
        amount = 0.34f;
    else
        amount = -0.11f;

    constexpr double saturationCap = 0.2;
    auto candidate = [&](double x) {
        const double d = x - l;
        if (d == 0)
            return saturationCap;
        // The room left before x reaches 1 or 0, divided by its distance from l. A larger factor
        // would push a component starting inside the range out of it.
        const double factor = d > 0 ? (1 - x) / d : -x / d;
        return std::clamp(factor, 0.0, saturationCap);
    };
    // The smaller limit of the two extremes also holds for the component between them, so one
    // factor serves all three.
    const double s = std::min(candidate(std::min({r, g, b})), candidate(std::max({r, g, b})));
    auto derive = [&](double x) {
        const double saturated = x + (x - l) * s;
        // Positive amounts blend towards white, negative ones towards black. Black has l 0 and
        // amount 0.2, giving 0.2 per component; red (1, 0, 0) has l near 0.54 and s 0, giving (1,
        // 0.25, 0.25).
        return amount >= 0 ? saturated + (1 - saturated) * amount : saturated * (1 + amount);
    };
    const GkColor derived = GkColor::sRGB(derive(r), derive(g), derive(b), alpha);
    // Must match the threshold that picks the negative amount, since only there the derived colour
    // is darkened and belongs second.
    if (l > 0.82f)
        return {*converted, derived};
    return {derived, *converted};
}

} // namespace AutomaticGradient

UnitPoint unitPoint(double forAngle)
{
    double degrees = forAngle * 57.29577951308232;
    // fmod rather than repeated subtraction: ends for every input.
    if (!std::isfinite(degrees))
        degrees = 0;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360;
    // Shifts the range to 45…405 so that the right edge, which spans angle zero, is one unbroken
    // stretch from 315. Zero becomes 360 and gives y = 1 - 45 / 90 = 0.5.
    if (degrees < 45)
        degrees += 360;

    if (degrees >= 315)
        return {1, 1 - (degrees - 315) / 90};
    // Each edge covers 90 degrees and the point moves along it linearly with the angle: 90 gives x
    // = 1 - 45 / 90 = 0.5.
    if (degrees < 135)
        return {1 - (degrees - 45) / 90, 0};
    if (degrees < 225)
        return {0, (degrees - 135) / 90};
    return {(degrees - 225) / 90, 1};
}

} // namespace TessaryShared
