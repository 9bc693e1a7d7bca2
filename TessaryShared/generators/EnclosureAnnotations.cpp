/*
 * Builds annotations for symbols that consist of an enclosure with another symbol inside. The
 * simple route splits the subpaths by size and gives each part one layer. The other two routes
 * share a helper that matches the enclosure symbol's subpaths in the enclosed symbol, then
 * rewrites the enclosure's own annotation with refined infos and new subpath numbers. One of them
 * adds a layer for the unmatched subpaths; the other splices the carried nodes into an existing
 * annotation. Both give up with no result when the helper does.
 */
#include "TessaryShared/generators/EnclosureAnnotations.h"

#include "TessaryShared/generators/AnnotationComponent.h"
#include "TessaryShared/generators/PathMatch.h"

#include <algorithm>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Mode = Info::MonochromeMode;
using Level = Info::UnifiedHierarchyLevel;

constexpr const char *enclosureLayerID = "enclosure";
constexpr const char *enclosedSymbolLayerID = "enclosed-symbol";

// The enclosure symbol's annotation read as one component, its infos refined
// for the enclosure and its subpaths renumbered into the symbol that holds
// the enclosure, with the match that renumbered them.
struct CarriedReference {
    AnnotationComponent reference;
    // For the enclosed symbol, the unmatched augmented indices are the subpaths that do not come
    // from the enclosure; make() builds the inner layer from them.
    PathMatch match;
};

// Each step that can fail returns none before anything is changed, so a result is always a
// complete carry-over. The source is the enclosure symbol and the augmented side is the symbol
// that holds it.
std::optional<CarriedReference> carriedReference(const RenderableSymbol &enclosureSymbol,
                                                 const RenderableSymbol &symbol,
                                                 const std::optional<Enclosure> &enclosure, bool isFilled,
                                                 const ColorName &multicolorName)
{
    const std::optional<SubpathsByIndex> source = referenceSubpaths(enclosureSymbol);
    const std::optional<SubpathsByIndex> augmented = referenceSubpaths(symbol);
    if (!source || !augmented)
        return std::nullopt;
    const std::optional<UnifiedSymbolAnnotation> annotation = enclosureSymbol.renderingAnnotation();
    if (!annotation)
        return std::nullopt;
    std::optional<AnnotationComponent> reference = readComponent(*annotation);
    if (!reference)
        return std::nullopt;
    PathMatch match(*source, *augmented, subpathMatchTolerance);
    // One missing subpath rejects the whole match. Past this point every source index has an entry
    // in the map, so the renumbering below finds a target for each subpath of the enclosure
    // symbol.
    if (!match.unmatchedSourceIndices.empty())
        return std::nullopt;
    // The old info is copied into the optional argument before the assignment replaces it, so
    // enclosing() can read the layer's previous values while producing the new ones.
    reference->modifyInfo([&](Info &info) { info = enclosing(enclosure, isFilled, multicolorName, info); });
    reference->mapSubpathIndices([&](SubpathIndex index) { return match.augmentedIndex(index); });
    return CarriedReference{std::move(*reference), std::move(match)};
}

} // namespace

UnifiedLayerInfo enclosing(const std::optional<Enclosure> &enclosure, bool isFilled, const ColorName &multicolor,
                           const std::optional<UnifiedLayerInfo> &refining)
{
    Info info;
    // The old mode is kept even when it is unset. In that case neither branch below runs, and the
    // multicolour and hierarchical values stay at their defaults, while the shape group behaviour
    // still becomes draw.
    info.monochrome = refining ? refining->monochrome : std::optional<Mode>(Mode::draw);
    if (info.monochrome == Mode::draw) {
        info.multicolor = Info::MulticolorInfo(multicolor, Percentage::oneHundred);
        // A filled enclosure sits one level further back than a stroked one; enclosable() gives
        // the symbol inside the primary level in both cases.
        info.hierarchical = isFilled ? Level::tertiary : Level::secondary;
    } else if (info.monochrome == Mode::erase) {
        info.multicolor = Info::MulticolorInfo(ColorName::unifiedErase, Percentage::oneHundred);
        info.hierarchical = Level::erase;
    }
    info.shapeGroupBehavior = info.monochrome == Mode::erase ? Mode::erase : Mode::draw;
    // Tags are made anew from the enclosure and the refined info's tags are not carried over.
    // Without an enclosure the tags stay at their default.
    if (enclosure)
        info.tags = enclosure->tags(isFilled);
    if (refining) {
        if (!isFilled) {
            info.drawRailRoadTies = refining->drawRailRoadTies;
            info.enableVariableDraw = refining->enableVariableDraw;
        }
        info.useAutovariable = refining->useAutovariable;
        info.clearBehind = refining->clearBehind;
    }
    info.canPulse = false;
    // Only an enclosure whose table row has a direction may rotate. "arrow.trianglehead.clockwise"
    // can; "circle", an unknown name or no enclosure cannot.
    info.canRotate = enclosure && enclosure->rotationDirection().has_value();
    return info;
}

UnifiedLayerInfo enclosable(bool isEnclosureFilled, const ColorName &multicolor,
                            const std::optional<UnifiedLayerInfo> &refining)
{
    Info info;
    // The mode, the colour and the shape group behaviour follow the same flag and have to agree:
    // erase with white inside a filled enclosure, draw with the given colour inside a stroked one.
    info.monochrome = isEnclosureFilled ? Mode::erase : Mode::draw;
    info.multicolor = Info::MulticolorInfo(isEnclosureFilled ? ColorName::white : multicolor, Percentage::oneHundred);
    info.hierarchical = Level::primary;
    info.shapeGroupBehavior = isEnclosureFilled ? Mode::erase : Mode::draw;
    // Only the tags and the autovariable setting survive refinement here; unlike enclosing(), the
    // old monochrome mode is ignored.
    if (refining) {
        info.tags = refining->tags;
        info.useAutovariable = refining->useAutovariable;
    }
    info.canPulse = true;
    info.canRotate = false;
    return info;
}

// --- EnclosedAnnotationGenerator ------------------------------------------------

EnclosedAnnotationGenerator::EnclosedAnnotationGenerator(const RenderableSymbol &renderableSymbol,
                                                         Enclosure enclosure, bool isFilled, ColorName multicolorName)
    : enclosure(std::move(enclosure)), isFilled(isFilled), multicolorName(std::move(multicolorName))
{
    // A symbol without a path is treated as having no subpaths, which leaves both index sets empty
    // instead of failing.
    const SubpathsByIndex subpaths = referenceSubpaths(renderableSymbol).value_or(SubpathsByIndex{});
    const std::size_t count = isFilled ? 1 : 2;
    std::vector<std::pair<double, SubpathIndex>> bySize;
    for (const auto &[index, path] : subpaths)
        bySize.emplace_back(sortableArea(GkPathGetBoundingBox(path.get())), index);
    if (bySize.size() >= count) {
        // Largest first, and the stable sort keeps equal areas in the order they were collected.
        // With areas 100, 40 and 90, a stroked enclosure takes the subpaths of 100 and 90 and
        // leaves 40 to the base symbol; a filled one takes only 100. sortableArea() never returns
        // NaN, which would break the ordering that the sort requires.
        std::stable_sort(bySize.begin(), bySize.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (std::size_t i = 0; i < count; ++i)
            enclosureSubpathIndices.insert(bySize[i].second);
    }
    for (const auto &[index, path] : subpaths)
        if (!enclosureSubpathIndices.contains(index))
            baseSymbolSubpathIndices.insert(index);
}

EnclosedAnnotationGenerator::EnclosedAnnotationGenerator(SubpathIndexSet enclosureSubpathIndices,
                                                         SubpathIndexSet baseSymbolSubpathIndices, Enclosure enclosure,
                                                         bool isFilled, ColorName multicolorName)
    : enclosureSubpathIndices(std::move(enclosureSubpathIndices)),
      baseSymbolSubpathIndices(std::move(baseSymbolSubpathIndices)), enclosure(std::move(enclosure)),
      isFilled(isFilled), multicolorName(std::move(multicolorName))
{
}

UnifiedSymbolAnnotation EnclosedAnnotationGenerator::makeAnnotation() const
{
    UnifiedSymbolAnnotation annotation;
    annotation.variableColorOrder = UnifiedSymbolAnnotation::VariableColorOrder::backToFront;
    // The enclosure layer is listed first. EnclosureRefinement::refine replaces the first
    // top-level node, so an annotation meant for refinement needs the enclosure in that place.
    append(annotation, std::nullopt,
           {component(Layer<Info>(enclosing(enclosure, isFilled, multicolorName, std::nullopt), enclosureSubpathIndices),
                      enclosureLayerID),
            component(Layer<Info>(enclosable(isFilled, multicolorName, std::nullopt), baseSymbolSubpathIndices),
                      enclosedSymbolLayerID)});
    return annotation;
}

// --- EnclosureReferenceAnnotationGenerator --------------------------------------

std::optional<EnclosureReferenceAnnotationGenerator>
EnclosureReferenceAnnotationGenerator::make(const RenderableSymbol &enclosureSymbol,
                                            const std::optional<Enclosure> &enclosure, bool isEnclosureFilled,
                                            const RenderableSymbol &enclosedSymbol, const ColorName &multicolorName)
{
    std::optional<CarriedReference> carried =
        carriedReference(enclosureSymbol, enclosedSymbol, enclosure, isEnclosureFilled, multicolorName);
    if (!carried)
        return std::nullopt;
    AnnotationComponent &reference = carried->reference;
    // The match already numbers these subpaths as the enclosed symbol does, so they need no
    // renumbering. The layer is added even if the set is empty.
    AnnotationComponent inner = component(
        Layer<Info>(enclosable(isEnclosureFilled, multicolorName, std::nullopt), carried->match.unmatchedAugmentedIndices),
        LayerTree<Info>::newID());

    // A stack keeps its top shape and the symbol inside it moving together.
    AnnotationComponent *parent = &reference;
    // Only the last child is considered, and only if it is a group that animates together. In
    // every other case the inner layer becomes a direct child of the carried root.
    if (enclosure && enclosure->isStacklike() && !reference.children.empty()) {
        AnnotationComponent &last = reference.children.back();
        if (const auto *group = std::get_if<LayerGroup>(&last.node); group && group->animateTogether)
            parent = &last;
    }
    // This has to come before the write below, which puts the component into the annotation.
    // Pushing into the last child's own list does not move that child, so the parent pointer stays
    // valid.
    parent->children.push_back(std::move(inner));

    UnifiedSymbolAnnotation annotation;
    write(annotation, reference);
    annotation.defaultVariableRendering = std::nullopt;
    if (enclosure)
        if (std::optional<RotationDirection> direction = enclosure->rotationDirection())
            annotation.preferredRotationDirection = direction;
    annotation.variableColorOrder = UnifiedSymbolAnnotation::VariableColorOrder::backToFront;
    return EnclosureReferenceAnnotationGenerator(std::move(annotation));
}

// --- EnclosureRefinement --------------------------------------------------------

std::optional<UnifiedSymbolAnnotation> EnclosureRefinement::refine(const UnifiedSymbolAnnotation &annotation,
                                                                   const RenderableSymbol &of,
                                                                   const RenderableSymbol &enclosureSymbol) const
{
    std::optional<AnnotationComponent> base = readComponent(annotation);
    // The emptiness check also protects the splice below, which starts at the second child and
    // needs a first one to skip.
    if (!base || base->children.empty())
        return std::nullopt;
    std::optional<CarriedReference> carried =
        carriedReference(enclosureSymbol, of, enclosure, isFilled, multicolorName);
    if (!carried)
        return std::nullopt;

    AnnotationComponents children = std::move(carried->reference.children);
    // With base children E, A, B and carried children R1, R2 the result is R1, R2, A, B. The kept
    // children already use the numbering of the symbol being refined, and only the carried ones
    // were renumbered. The carried root itself is dropped and the base root stays.
    children.insert(children.end(), std::make_move_iterator(base->children.begin() + 1),
                    std::make_move_iterator(base->children.end()));
    base->children = std::move(children);

    // Starting from a copy keeps the settings outside the layer tree, and passing the copy's root
    // ID writes the new children under the existing root.
    UnifiedSymbolAnnotation refined = annotation;
    write(refined, *base, refined.layerTree.rootID());
    return refined;
}

} // namespace TessaryShared
