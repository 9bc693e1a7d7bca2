// Annotations of symbols that have been drawn with a badge already, such as
// a badged catalogue symbol next to the symbol it was made from: finding a
// badge's eraser, platter and content among an outline's subpaths, one layer
// over a whole symbol, the annotation of a badged symbol from its source
// symbol's (with warnings for the designer), and from the badge symbol's
// annotation alone. Outlines are read at the reference metrics (regular,
// point size 100, small scale) and subpaths matched within 0.2 points.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/generators/AnnotationGenerator.h"
#include "TessaryShared/generators/Badge.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

// The badge's subpaths among the available ones, by the area of their
// bounding boxes: the largest is the eraser (when included), the next ones
// (the badge's platter count, or all for a badge without one) the platter,
// and every further one whose box lies inside the platter's box the content.
// Indices that name no subpath of the path are left out; none when fewer than
// two remain, or fewer than the platter needs.
std::optional<BadgeSubpathIndices> detectBadge(const SymbolPath &path, const Badge &badge,
                                               const SubpathIndexSet &availableSubpathIndices, bool includeEraser);

// One layer "main" over the given subpaths, drawn in the multicolour colour.
struct SingleLayerAnnotationGenerator final : AnnotationGenerator {
    SubpathIndexSet subpathIndices;
    ColorName multicolorName;

    // Every subpath of the symbol's outline (none without an outline).
    SingleLayerAnnotationGenerator(const RenderableSymbol &renderableSymbol, ColorName multicolorName);
    SingleLayerAnnotationGenerator(SubpathIndexSet subpathIndices, ColorName multicolorName);

    UnifiedSymbolAnnotation makeAnnotation() const override;
};

struct BadgeAnnotationGenerator final : AnnotationGenerator {
    // Fetches the badge symbol drawn inside badged symbols by its private scalar.
    using BadgeSymbolGetter = std::function<std::shared_ptr<const RenderableSymbol>(char32_t)>;

    UnifiedSymbolAnnotation generatedAnnotation;
    // Problems for the designer, in the order they arose.
    std::vector<std::string> warnings;

    // The source's annotation carried over into one motion group, then the
    // badge's layers: from the badge symbol fetched by the badge's composite
    // scalar (the getter is called at most once), else from the badge found
    // among the subpaths the source does not explain. None when an outline or
    // the source's annotation is missing; otherwise problems become warnings.
    // The source name does not change the result.
    static std::optional<BadgeAnnotationGenerator>
    make(const RenderableSymbol &sourceSymbol, const std::optional<std::string> &sourceSymbolName,
         const RenderableSymbol &badgedSymbol, const Badge &badge, const ColorName &multicolorName,
         const BadgeSymbolGetter &badgeSymbolGetter);

    UnifiedSymbolAnnotation makeAnnotation() const override { return generatedAnnotation; }

private:
    BadgeAnnotationGenerator(UnifiedSymbolAnnotation annotation, std::vector<std::string> warnings)
        : generatedAnnotation(std::move(annotation)), warnings(std::move(warnings)) {}
};

struct NonCompositeBadgeAnnotationGenerator final : AnnotationGenerator {
    UnifiedSymbolAnnotation generatedAnnotation;

    // One layer of the subpaths the badge does not explain (the base symbol),
    // then the badge symbol's own top-level nodes, renumbered into the badged
    // symbol, untagged and able to pulse. None when an outline is missing or
    // some subpath of the badge is not found in the badged symbol. The badge
    // name does not change the result.
    static std::optional<NonCompositeBadgeAnnotationGenerator>
    make(const RenderableSymbol &badgeSymbol, const std::string &badgeName, const RenderableSymbol &badgedSymbol,
         const std::optional<ColorName> &multicolorName);

    UnifiedSymbolAnnotation makeAnnotation() const override { return generatedAnnotation; }

private:
    explicit NonCompositeBadgeAnnotationGenerator(UnifiedSymbolAnnotation annotation)
        : generatedAnnotation(std::move(annotation)) {}
};

} // namespace TessaryShared
