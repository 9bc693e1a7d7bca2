// Annotations of slashed symbols that exist as outlines already (slashed
// catalogue symbols, imported templates), as opposed to the slashed derived
// symbols, which build their own outlines: finding the bar and its erasing
// band among a symbol's subpaths, the "slash" group for them, generating a
// whole annotation from the outline alone or from the unslashed source
// symbol's annotation, and re-tagging a slashed annotation's layers.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/generators/AnnotationComponent.h"
#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/generators/AnnotationGenerator.h"
#include "TessaryShared/generators/AnnotationModifier.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <exception>
#include <optional>
#include <string>

namespace TessaryShared {

struct SlashSubpathIndices {
    SubpathIndexSet slash;  // the bar
    SubpathIndexSet eraser; // the band around it

    // The "slash" group of the two parts: the band, then the bar in the given
    // multicolour colour, each with draw guides measured on the symbol's own
    // path of each master at point size 1000.
    AnnotationComponent makeComponent(const ColorName &multicolor, const RenderableSymbol &symbol) const;

    friend bool operator==(const SlashSubpathIndices &, const SlashSubpathIndices &) = default;
};

// The bar and its band among exactly two of the path's subpaths: the one with
// the smaller bounding box is the bar (on equal areas the lower index), the
// other the band. Indices that name no subpath of the path are not counted;
// none unless two remain. The band is always given, whatever includeEraser.
std::optional<SlashSubpathIndices> detectSlash(const SymbolPath &path, const SubpathIndexSet &availableSubpathIndices,
                                               bool includeEraser);

struct SlashedAnnotationGenerator final : AnnotationGenerator {
    UnifiedSymbolAnnotation generatedAnnotation;

    // From the outline alone: one layer of the symbol's own subpaths and, when
    // a bar from the upper left to the lower right is found among them, a
    // second layer of the bar. None when the symbol has no regular outline.
    // The source name does not change the result.
    static std::optional<SlashedAnnotationGenerator> make(const RenderableSymbol &nonCompositeSymbol,
                                                          const std::optional<std::string> &sourceSymbolName,
                                                          const ColorName &multicolorName);
    // From the unslashed source's annotation: carried over by subpath
    // matching into one motion group, followed by the "slash" group of the
    // two subpaths the slashed symbol adds. None when an outline or the
    // source's annotation is missing, or the slashed symbol does not add
    // exactly two subpaths.
    static std::optional<SlashedAnnotationGenerator> make(const RenderableSymbol &sourceSymbol,
                                                          const std::optional<std::string> &sourceSymbolName,
                                                          const RenderableSymbol &slashedSymbol,
                                                          const ColorName &multicolorName);

    UnifiedSymbolAnnotation makeAnnotation() const override { return generatedAnnotation; }

private:
    explicit SlashedAnnotationGenerator(UnifiedSymbolAnnotation annotation)
        : generatedAnnotation(std::move(annotation)) {}
};

// Tags the last top-level node's layers "_slash" and every other layer with
// the base symbol's tag.
struct SlashTagsAnnotationModifier final : AnnotationModifier {
    class SlashTagError : public TessaryShared::Error {
    public:
        enum class Case { noRootGroups };

        explicit SlashTagError(Case c) : TessaryShared::Error("slash tag error"), case_(c) {}
        Case kind() const { return case_; }
        const char *what() const noexcept override { return "noRootGroups"; }

        friend bool operator==(const SlashTagError &a, const SlashTagError &b) { return a.case_ == b.case_; }

    private:
        Case case_;
    };

    std::string baseSymbolTag;

    explicit SlashTagsAnnotationModifier(std::string baseSymbolTag) : baseSymbolTag(std::move(baseSymbolTag)) {}

    // Throws noRootGroups, changing nothing, when the root has fewer than two
    // children. Tags are appended, also where present already.
    void modifyAnnotation(UnifiedSymbolAnnotation &annotation) const override;
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::SlashTagsAnnotationModifier::SlashTagError> {
    std::size_t operator()(const TessaryShared::SlashTagsAnnotationModifier::SlashTagError &e) const noexcept
    {
        return static_cast<std::size_t>(e.kind());
    }
};
