// Annotations of enclosed symbols: the layer infos of enclosure layers and of
// the symbol inside, a flat two-layer generator, a generator that carries the
// enclosure symbol's own annotation over by path matching, and a refinement
// that puts that annotation in place of an annotation's first top-level node.
//
// Geometry is read at the reference metrics (regular, point size 100, small
// scale) and subpaths are matched within 0.2 points.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/generators/AnnotationGenerator.h"
#include "TessaryShared/generators/Enclosure.h"
#include "TessaryShared/generators/PathMatch.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <optional>

namespace TessaryShared {

// The info of an enclosure layer. Refining the info the layer had, it keeps
// that info's monochrome mode (and, for a stroked enclosure, its draw guides).
UnifiedLayerInfo enclosing(const std::optional<Enclosure> &enclosure, bool isFilled, const ColorName &multicolor,
                           const std::optional<UnifiedLayerInfo> &refining);
// The info of the enclosed symbol's layers: knocked out of a filled
// enclosure, drawn in the multicolour colour inside a stroked one.
UnifiedLayerInfo enclosable(bool isEnclosureFilled, const ColorName &multicolor,
                            const std::optional<UnifiedLayerInfo> &refining);

// Two layers, "enclosure" and "enclosed-symbol", over given subpath sets.
struct EnclosedAnnotationGenerator final : AnnotationGenerator {
    SubpathIndexSet enclosureSubpathIndices;
    SubpathIndexSet baseSymbolSubpathIndices;
    Enclosure enclosure;
    bool isFilled = false;
    ColorName multicolorName;

    // The enclosure's subpaths are the largest of the symbol (by bounding-box
    // area): one for a filled enclosure, two for a stroked one; none when the
    // symbol has fewer. Every other subpath is the base symbol's.
    EnclosedAnnotationGenerator(const RenderableSymbol &renderableSymbol, Enclosure enclosure, bool isFilled,
                                ColorName multicolorName);
    EnclosedAnnotationGenerator(SubpathIndexSet enclosureSubpathIndices, SubpathIndexSet baseSymbolSubpathIndices,
                                Enclosure enclosure, bool isFilled, ColorName multicolorName);

    UnifiedSymbolAnnotation makeAnnotation() const override;
};

// The enclosure symbol's annotation carried over to an enclosed symbol, plus
// one layer for the enclosed symbol's own subpaths.
struct EnclosureReferenceAnnotationGenerator final : AnnotationGenerator {
    UnifiedSymbolAnnotation assembledAnnotation;

    // None when either symbol has no path at the reference metrics, the
    // enclosure symbol has no annotation (or no root content), or one of its
    // subpaths is not found in the enclosed symbol.
    static std::optional<EnclosureReferenceAnnotationGenerator>
    make(const RenderableSymbol &enclosureSymbol, const std::optional<Enclosure> &enclosure, bool isEnclosureFilled,
         const RenderableSymbol &enclosedSymbol, const ColorName &multicolorName);

    UnifiedSymbolAnnotation makeAnnotation() const override { return assembledAnnotation; }

private:
    explicit EnclosureReferenceAnnotationGenerator(UnifiedSymbolAnnotation annotation)
        : assembledAnnotation(std::move(annotation)) {}
};

struct EnclosureRefinement {
    std::optional<Enclosure> enclosure;
    bool isFilled = false;
    ColorName multicolorName;

    // A copy of the annotation of `of` whose first top-level node is replaced
    // by the enclosure symbol's top-level nodes (carried over as by the
    // reference generator); every preference stays as given. None in the
    // reference generator's cases and when the annotation's root has no
    // content or no children.
    std::optional<UnifiedSymbolAnnotation> refine(const UnifiedSymbolAnnotation &annotation,
                                                  const RenderableSymbol &of,
                                                  const RenderableSymbol &enclosureSymbol) const;
};

} // namespace TessaryShared
