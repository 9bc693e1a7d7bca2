/*
 * Finds the slash in a finished outline and builds a layered annotation around it. One make reads
 * a single outline, where SlashDetector picks the bar and the other subpaths become the base
 * layer. The other make starts from the unslashed symbol's annotation, matches its subpaths to the
 * slashed outline and passes the leftovers to detectSlash, whose result makeComponent turns into
 * the slash group. Both give nullopt instead of a partial annotation when an input they need is
 * absent. The tag modifier works separately, on a layer tree that already has the slash last.
 */
#include "TessaryShared/generators/SlashAnnotations.h"

#include "TessaryShared/generators/DerivedLayers.h"
#include "TessaryShared/generators/PathMatch.h"
#include "TessaryShared/generators/SlashDetector.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"

#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;

constexpr const char *slashTag = "_slash";

} // namespace

AnnotationComponent SlashSubpathIndices::makeComponent(const ColorName &multicolor,
                                                       const RenderableSymbol &symbol) const
{
    // The lambda is only called while the group is being built, so holding symbol by reference is
    // enough. A weight for which it yields no path gets no draw guides, but the group is still
    // made.
    return slashGroupComponent(eraser, slash, multicolor, [&](MainWeight weight) {
        return symbol.symbolPath(SymbolRenderingMetrics::drawConfig(weight));
    });
}

std::optional<SlashSubpathIndices> detectSlash(const SymbolPath &path, const SubpathIndexSet &availableSubpathIndices,
                                               bool)
{
    // Exactly two indices must come in, and each must name a subpath of this path; one unknown
    // index ends the search.
    if (availableSubpathIndices.size() != 2)
        return std::nullopt;
    const SubpathsByIndex subpaths = subpathsByIndex(path.path().get());
    std::vector<std::pair<SubpathIndex, double>> candidates;
    for (SubpathIndex index : availableSubpathIndices) {
        const auto it = subpaths.find(index);
        if (it == subpaths.end())
            return std::nullopt;
        candidates.emplace_back(index, sortableArea(GkPathGetBoundingBox(it->second.get())));
    }
    // The smaller box is the bar; on equal areas the lower index.
    const bool firstIsBar = !(candidates[1].second < candidates[0].second);
    // With areas 900 and 400 firstIsBar is false, so the second candidate becomes the bar and the
    // first the band.
    const SubpathIndex bar = candidates[firstIsBar ? 0 : 1].first;
    const SubpathIndex band = candidates[firstIsBar ? 1 : 0].first;
    return SlashSubpathIndices{{bar}, {band}};
}

std::optional<SlashedAnnotationGenerator>
SlashedAnnotationGenerator::make(const RenderableSymbol &nonCompositeSymbol, const std::optional<std::string> &,
                                 const ColorName &multicolorName)
{
    const std::optional<SymbolPath> path = nonCompositeSymbol.symbolPath(SymbolRenderingMetrics::drawRegularConfig);
    if (!path)
        return std::nullopt;
    // The detector takes the diagonal with y pointing up.
    const GkAffineTransform mirror = GkAffineTransformMakeScale(1, -1);
    // Starts as the unmirrored path, so the detector has a path to read even when no copy can be
    // made.
    Platform::GkPathPtr mirrored = path->path();
    if (GkPathRef copy = GkPathCreateCopyByTransformingPath(path->path().get(), &mirror))
        mirrored = Platform::GkPathPtr::adopt(copy);
    // A bar from (0, 0) down to (10, 10) is mirrored to end at (10, -10), an angle of -45 degrees,
    // which lies inside the accepted range of -60 to -30.
    const SlashDetector detector{.backslashDirectionOnly = true, .minAngle = 30, .maxAngle = 60};
    const std::vector<std::int64_t> found = detector.detectSlashes(mirrored.get());
    // The detector returns one index at most. Mirroring moves points but keeps the order of
    // subpaths, so the index also holds for the original path.
    const std::optional<SubpathIndex> slash =
        found.empty() ? std::nullopt : std::optional<SubpathIndex>(SubpathIndex(found.front()));

    // With no slash found, each index differs from the empty optional and the base layer takes all
    // subpaths.
    SubpathIndexSet base;
    for (const auto &[index, subpath] : subpathsByIndex(path->path().get()))
        if (index != slash)
            base.insert(index);
    UnifiedSymbolAnnotation annotation;
    AnnotationComponents layers{
        component(Layer<Info>(baseSymbolLayerInfo().withMulticolorName(multicolorName), base), LayerTree<Info>::newID())};
    if (slash)
        layers.push_back(
            component(Layer<Info>(slashBarInfo().withMulticolorName(multicolorName), {*slash}), LayerTree<Info>::newID()));
    append(annotation, std::nullopt, layers);
    return SlashedAnnotationGenerator(std::move(annotation));
}

std::optional<SlashedAnnotationGenerator>
SlashedAnnotationGenerator::make(const RenderableSymbol &sourceSymbol, const std::optional<std::string> &,
                                 const RenderableSymbol &slashedSymbol, const ColorName &multicolorName)
{
    const std::optional<SubpathsByIndex> source = referenceSubpaths(sourceSymbol);
    const std::optional<SymbolPath> slashedPath = slashedSymbol.symbolPath(SymbolRenderingMetrics::defaultValue);
    std::optional<UnifiedSymbolAnnotation> annotation = sourceSymbol.renderingAnnotation();
    if (!source || !slashedPath || !annotation)
        return std::nullopt;
    std::optional<AnnotationComponent> carried = readComponent(*annotation);
    if (!carried)
        return std::nullopt;
    // Subpaths of the slashed outline that have no partner in the source are what the slash added.
    const PathMatch match(*source, subpathsByIndex(slashedPath->path().get()), subpathMatchTolerance);
    const std::optional<SlashSubpathIndices> slash = detectSlash(*slashedPath, match.unmatchedAugmentedIndices, true);
    if (!slash)
        return std::nullopt;

    // The carried layers still use the source's numbering. They must be renumbered before they are
    // written back, since the result is drawn with the slashed outline.
    carried->mapSubpathIndices([&](SubpathIndex index) { return match.augmentedIndex(index); });
    // An empty store drops the guides carried over from the source; the slash group brings guides
    // of its own, measured on the slashed symbol.
    carried->modifyInfo([&](Info &info) {
        refineAsDerivedBase(info, multicolorName);
        info.useAutovariable = false;
        info.drawRailRoadTies = RailRoadTieStore();
    });
    // The order matters here: the carried layers are gathered into one motion group before the
    // slash group is appended, which keeps the slash out of that group.
    write(*annotation, *carried);
    becomeSingleMotionGroup(*annotation);
    append(*annotation, std::nullopt, {slash->makeComponent(multicolorName, slashedSymbol)});
    return SlashedAnnotationGenerator(std::move(*annotation));
}

void SlashTagsAnnotationModifier::modifyAnnotation(UnifiedSymbolAnnotation &annotation) const
{
    const std::vector<std::string> *children = annotation.layerTree.tree.findChildren(annotation.layerTree.rootID());
    if (!children || children->size() < 2)
        throw SlashTagError(SlashTagError::Case::noRootGroups);
    // Copied because children points into the tree that appendTag is about to be handed for
    // changing.
    const std::vector<std::string> topLevel = *children;
    appendTag(annotation, topLevel.back(), slashTag);
    // Stops one short of the end: of three nodes, the first two get the base tag and the third
    // keeps only the slash tag added above.
    for (std::size_t i = 0; i + 1 < topLevel.size(); ++i)
        appendTag(annotation, topLevel[i], baseSymbolTag);
}

} // namespace TessaryShared
