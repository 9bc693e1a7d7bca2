/*
 * Derives annotations for symbols already drawn with a badge by matching subpaths between
 * outlines. A PathMatch translates the subpath indices of a source or badge symbol into the badged
 * symbol's numbering, and whatever it leaves unmatched there is taken as the other part of the
 * drawing. One generator starts from the source symbol's annotation and adds the badge, turning
 * mismatches into warnings; the other starts from the badge symbol and gives up on a mismatch.
 * Both do their work in a static make function, and makeAnnotation then just returns the stored
 * result. Detection by area serves the first generator when no outline of the badge symbol can be
 * had.
 */
#include "TessaryShared/generators/BadgeAnnotations.h"

#include "TessaryShared/generators/AnnotationComponent.h"
#include "TessaryShared/generators/AnnotationModifier.h"
#include "TessaryShared/generators/DerivedLayers.h"
#include "TessaryShared/generators/PathMatch.h"

#include "platform/geometry/GkPathPtr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;

std::string incompleteSourceWarning()
{
    return "The badged version of the symbol doesn\u02BCt contain all of the subpaths from the original symbol.";
}

std::string compositeBadgeNotFoundWarning(const Badge &badge, char32_t scalar)
{
    // Eight hexadecimal digits are the most a 32-bit value needs, so 16 bytes leave room for the
    // terminator. 0x1027D2 is shown as U+1027D2.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(scalar));
    return "The badge \u201C" + badge.key.rawValue + "\u201D with composite PUA U+" + hex +
           " couldn't be found in the badged symbol.";
}

std::string badgeNotFoundWarning(const Badge &badge)
{
    return "The \u201C" + badge.key.rawValue + "\u201D badge was not found in the symbol.";
}

// Whether the box lies inside the container (their union is the container).
bool inside(const GkRect &box, const GkRect &container)
{
    // Shared edges count as inside: a 3 by 3 box at (2, 2) fits a 5 by 5 container at (0, 0),
    // because 2 + 3 <= 5 on both axes.
    return box.origin.x >= container.origin.x && box.origin.y >= container.origin.y &&
           box.origin.x + box.size.width <= container.origin.x + container.size.width &&
           box.origin.y + box.size.height <= container.origin.y + container.size.height;
}

} // namespace

// For a badge with a platter count of 1 and boxes of area 400, 300 and 20, the eraser is the 400
// one, the platter the 300 one, and the 20 one is content if it lies within the platter's box.
// Without an eraser, the 400 one would be the platter.
std::optional<BadgeSubpathIndices> detectBadge(const SymbolPath &path, const Badge &badge,
                                               const SubpathIndexSet &availableSubpathIndices, bool includeEraser)
{
    struct Sized {
        SubpathIndex index;
        Platform::GkPathPtr subpath;
        GkRect box;
    };
    const SubpathsByIndex subpaths = subpathsByIndex(path.path().get());
    std::vector<Sized> sized;
    for (SubpathIndex index : availableSubpathIndices)
        if (const auto it = subpaths.find(index); it != subpaths.end())
            sized.push_back({index, it->second, GkPathGetBoundingBox(it->second.get())});
    if (sized.size() < 2)
        return std::nullopt;
    // Largest first; equal areas keep the ascending index order.
    std::stable_sort(sized.begin(), sized.end(),
                     [](const Sized &a, const Sized &b) { return sortableArea(a.box) > sortableArea(b.box); });

    BadgeSubpathIndices result;
    // A single cursor runs through the sorted list for all three roles, so no subpath can be given
    // two of them.
    std::size_t next = 0;
    if (includeEraser)
        result.eraser.insert(sized[next++].index);
    if (!badge.platterSubpathIndexCount) {
        for (; next < sized.size(); ++next)
            result.platter.insert(sized[next].index);
        return result;
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const auto platterCount = static_cast<std::size_t>(std::max<std::int64_t>(*badge.platterSubpathIndexCount, 0));
    // The list holds at least two entries and the cursor is at most 1 here, so the subtraction
    // cannot wrap.
    if (sized.size() - next < platterCount)
        return std::nullopt;
    Platform::GkMutablePathPtr platter;
    for (std::size_t end = next + platterCount; next < end; ++next) {
        result.platter.insert(sized[next].index);
        GkPathAddPath(platter.get(), nullptr, sized[next].subpath.get());
    }
    // The box spans all platter subpaths together, so for a platter in several pieces a glyph
    // lying between them still counts as content.
    const GkRect platterBox = GkPathGetBoundingBox(platter.get());
    // With a null platter box there is nothing to test content against, so the result goes back
    // with its content empty.
    if (GkRectIsNull(platterBox))
        return result;
    // A subpath outside the platter's box joins none of the three sets, so no badge layer will
    // draw it.
    for (; next < sized.size(); ++next)
        if (inside(sized[next].box, platterBox))
            result.content.insert(sized[next].index);
    return result;
}

// --- SingleLayerAnnotationGenerator ------------------------------------------------

SingleLayerAnnotationGenerator::SingleLayerAnnotationGenerator(const RenderableSymbol &renderableSymbol,
                                                               ColorName multicolorName)
    : multicolorName(std::move(multicolorName))
{
    if (const std::optional<SubpathsByIndex> subpaths = referenceSubpaths(renderableSymbol))
        for (const auto &[index, subpath] : *subpaths)
            subpathIndices.insert(index);
}

SingleLayerAnnotationGenerator::SingleLayerAnnotationGenerator(SubpathIndexSet subpathIndices, ColorName multicolorName)
    : subpathIndices(std::move(subpathIndices)), multicolorName(std::move(multicolorName))
{
}

UnifiedSymbolAnnotation SingleLayerAnnotationGenerator::makeAnnotation() const
{
    // Built afresh on each call from the two public fields, so changes made to them after
    // construction take effect. The layer's id is the fixed "main", not a new one.
    UnifiedSymbolAnnotation annotation;
    annotation.variableColorOrder = UnifiedSymbolAnnotation::VariableColorOrder::backToFront;
    append(annotation, std::nullopt,
           {component(Layer<Info>(Info::defaultValue().withMulticolorName(multicolorName), subpathIndices), "main")});
    return annotation;
}

// --- BadgeAnnotationGenerator ------------------------------------------------------

std::optional<BadgeAnnotationGenerator>
BadgeAnnotationGenerator::make(const RenderableSymbol &sourceSymbol, const std::optional<std::string> &,
                               const RenderableSymbol &badgedSymbol, const Badge &badge,
                               const ColorName &multicolorName, const BadgeSymbolGetter &badgeSymbolGetter)
{
    const std::optional<SubpathsByIndex> source = referenceSubpaths(sourceSymbol);
    // The whole path is kept here, not just its subpaths, because detectBadge takes a SymbolPath.
    const std::optional<SymbolPath> badgedPath = badgedSymbol.symbolPath(SymbolRenderingMetrics::defaultValue);
    if (!source || !badgedPath)
        return std::nullopt;
    std::optional<UnifiedSymbolAnnotation> annotation = sourceSymbol.renderingAnnotation();
    if (!annotation)
        return std::nullopt;
    std::optional<AnnotationComponent> carried = readComponent(*annotation);
    if (!carried)
        return std::nullopt;

    std::vector<std::string> warnings;
    const SubpathsByIndex badged = subpathsByIndex(badgedPath->path().get());
    // Finds each source subpath in the badged outline. Source subpaths without a partner only
    // cause a warning; badged subpaths without one are the candidates for detectBadge further
    // down.
    const PathMatch match(*source, badged, subpathMatchTolerance);
    if (!match.unmatchedSourceIndices.empty())
        warnings.push_back(incompleteSourceWarning());
    // The layers still carry the source's numbering. If source subpath 0 was matched to badged
    // subpath 2, a layer that named 0 names 2 from here on.
    carried->mapSubpathIndices([&](SubpathIndex index) { return match.augmentedIndex(index); });
    carried->modifyInfo([&](Info &info) {
        refineAsDerivedBase(info, multicolorName);
        info.drawRailRoadTies = RailRoadTieStore();
    });
    write(*annotation, *carried);
    // Must follow write, which puts the translated layers into the annotation, and come before the
    // badge is appended; otherwise the badge would be drawn into the same motion group as the base
    // symbol.
    becomeSingleMotionGroup(*annotation);

    // The badge's layers: the badge symbol's own, found by alignment, else the
    // badge detected among the subpaths the source leaves unexplained.
    std::optional<AnnotationComponent> badgeComponent;
    // The getter is tested first because calling an empty std::function throws. A null symbol, or
    // one without an outline, leads on to detection by area.
    const std::shared_ptr<const RenderableSymbol> badgeSymbol =
        badge.compositePUA && badgeSymbolGetter ? badgeSymbolGetter(*badge.compositePUA) : nullptr;
    const std::optional<SubpathsByIndex> badgeSubpaths =
        badgeSymbol ? referenceSubpaths(*badgeSymbol) : std::nullopt;
    if (badgeSubpaths) {
        const PathMatch aligned = PathMatch::aligned(*badgeSubpaths, badged, subpathMatchTolerance);
        // An incomplete alignment adds a warning but does not switch to detection. The scalar has
        // a value here, since a badge symbol is fetched only through it.
        if (!aligned.unmatchedSourceIndices.empty())
            warnings.push_back(compositeBadgeNotFoundWarning(badge, *badge.compositePUA));
        if (const std::optional<UnifiedSymbolAnnotation> badgeAnnotation = badgeSymbol->renderingAnnotation())
            if (const std::optional<AnnotationComponent> read = readComponent(*badgeAnnotation)) {
                // The badge symbol's annotation has ids of its own, which could equal ones carried
                // over from the source, such as "main" in both. New ids keep the nodes apart in
                // the joined tree.
                badgeComponent = read->mapIDs([](const std::string &) { return LayerTree<Info>::newID(); });
                badgeComponent->mapSubpathIndices([&](SubpathIndex index) { return aligned.augmentedIndex(index); });
            }
    } else if (const std::optional<BadgeSubpathIndices> found =
                   detectBadge(*badgedPath, badge, match.unmatchedAugmentedIndices, true)) {
        badgeComponent = badge.makeComponent(*found);
    } else {
        warnings.push_back(badgeNotFoundWarning(badge));
    }

    if (badgeComponent) {
        const bool sourceIsAutomatic = carried->containsInfo([](const Info &info) { return info.useAutovariable; });
        const bool badgeTakesPart = badgeComponent->containsInfo(
            [](const Info &info) { return info.useAutovariable || info.drawRailRoadTies.isEmpty(); });
        // The order carried over from the source stays only if the source has an autovariable
        // layer and no badge layer passes the test above. In the other three combinations it
        // becomes front to back.
        if (!sourceIsAutomatic || badgeTakesPart)
            annotation->variableColorOrder = UnifiedSymbolAnnotation::VariableColorOrder::frontToBack;
        append(*annotation, std::nullopt, {*badgeComponent});
    }
    return BadgeAnnotationGenerator(std::move(*annotation), std::move(warnings));
}

// --- NonCompositeBadgeAnnotationGenerator ------------------------------------------

std::optional<NonCompositeBadgeAnnotationGenerator>
NonCompositeBadgeAnnotationGenerator::make(const RenderableSymbol &badgeSymbol, const std::string &,
                                           const RenderableSymbol &badgedSymbol,
                                           const std::optional<ColorName> &multicolorName)
{
    const std::optional<SubpathsByIndex> badge = referenceSubpaths(badgeSymbol);
    const std::optional<SubpathsByIndex> badged = referenceSubpaths(badgedSymbol);
    if (!badge || !badged)
        return std::nullopt;
    const PathMatch aligned = PathMatch::aligned(*badge, *badged, subpathMatchTolerance);
    // Stricter than BadgeAnnotationGenerator: the badged subpaths left unmatched become the base
    // layer below, so a badge subpath that was not found could leave its counterpart counted as
    // base symbol.
    if (!aligned.unmatchedSourceIndices.empty())
        return std::nullopt;

    const Info baseInfo = baseSymbolLayerInfo().withMulticolorName(multicolorName.value_or(ColorName::tintColor));
    // The base layer comes first and the badge's nodes are added behind it. If the badge symbol
    // has no readable annotation, this layer is the whole result.
    AnnotationComponents parts{
        component(Layer<Info>(baseInfo, aligned.unmatchedAugmentedIndices), LayerTree<Info>::newID())};
    if (const std::optional<UnifiedSymbolAnnotation> badgeAnnotation = badgeSymbol.renderingAnnotation())
        if (std::optional<AnnotationComponent> badgeComponent = readComponent(*badgeAnnotation)) {
            badgeComponent->mapSubpathIndices([&](SubpathIndex index) { return aligned.augmentedIndex(index); });
            badgeComponent->modifyInfo([](Info &info) {
                info.tags.clear();
                info.canPulse = true;
            });
            // Only the children are taken, so the badge's nodes stand beside the base layer
            // without the component that held them.
            parts.insert(parts.end(), badgeComponent->children.begin(), badgeComponent->children.end());
        }
    UnifiedSymbolAnnotation annotation;
    append(annotation, std::nullopt, parts);
    annotation.variableColorOrder = UnifiedSymbolAnnotation::VariableColorOrder::backToFront;
    annotation.defaultVariableRendering = std::nullopt;
    return NonCompositeBadgeAnnotationGenerator(std::move(annotation));
}

} // namespace TessaryShared
