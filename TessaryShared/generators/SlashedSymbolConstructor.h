// Slashed derived symbols: a base symbol crossed by a bar from its upper left
// to its lower right, with a band around the bar that erases the base where
// the bar passes. The constructor builds the three masters (ultralight,
// regular, black at the small scale, point size 100) with the bar at a
// per-weight anchor, an annotation that keeps the base symbol's layers and
// adds a "slash" group of the erasing band and the bar, draw guides that let
// the bar draw on from one end to the other, and from both a renderable
// symbol. Nothing is thrown: a missing part gives none.
//
// The slash group, its two layer infos and its draw guides also serve the
// generators that annotate slashed symbols drawn elsewhere.
#pragma once

#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/generators/AnnotationComponent.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include "VexillaLib/symbols/SimpleSymbol.h"
#include "platform/geometry/GkPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace TessaryShared {

// The layer info of a slash bar: drawn in every mode ("tintColor" at 100 %,
// primary), tagged "_slash", without draw guides, variable draw, gradient or
// animation flags. Built once.
const UnifiedLayerInfo &slashBarInfo();
// The bar info erasing in every mode: the band around the bar.
const UnifiedLayerInfo &slashEraseInfo();

// A slash outline's own path at one master, for its draw guides.
using SlashPathAtWeight = std::function<std::optional<SymbolPath>(MainWeight)>;

// The two parts of a slash, each with draw guides of its own ids.
enum class SlashPart { band, bar };

// The draw guides of a slash part's subpaths at each master whose path (at
// point size 1000) the function gives: the four ends of their straight sides,
// left to right, joined two by two by ties whose ids are fixed per part, end
// and master (the linked ids per part and end), so that the part draws on from
// its upper left to its lower right. A master without a path, or whose
// subpaths do not have exactly four such corners, gets no guides.
RailRoadTieStore slashDrawGuides(SlashPart part, const SubpathIndexSet &subpaths, const SlashPathAtWeight &pathAt);

// The group "slash" (a fresh id, animating together): the band layer (erase
// info) over the eraser subpaths, then the bar layer (bar info in the given
// multicolour colour), each with its draw guides.
AnnotationComponent slashGroupComponent(const SubpathIndexSet &eraser, const SubpathIndexSet &slash,
                                        const ColorName &multicolor, const SlashPathAtWeight &pathAt);

class SlashedSymbolConstructor {
public:
    // The bar's size per master, in points at point size 100.
    struct SlashMetrics {
        double slashWidth = 0;
        double slashHeight = 0;
        double eraseMargin = 0;

        friend bool operator==(const SlashMetrics &, const SlashMetrics &) = default;
    };
    static const MainWeightMap<SlashMetrics> &slashMetrics();

    // Each stored value has a getter, a setter and an in-place accessor, in
    // the order the values are stored.

    // The symbol to slash.
    const std::shared_ptr<const RenderableSymbol> &baseSymbol() const { return baseSymbol_; }
    void setBaseSymbol(std::shared_ptr<const RenderableSymbol> value) { baseSymbol_ = std::move(value); }
    std::shared_ptr<const RenderableSymbol> &baseSymbol() { return baseSymbol_; }

    // Per master, the centre of the bar as a fraction of the symbol's metrics
    // box: x from 0 at the origin to 1 at the advance, y from 0 at the cap
    // line to 1 at the baseline.
    const MainWeightMap<GkPoint> &anchorPoints() const { return anchorPoints_; }
    void setAnchorPoints(MainWeightMap<GkPoint> value) { anchorPoints_ = std::move(value); }
    MainWeightMap<GkPoint> &anchorPoints() { return anchorPoints_; }

    // Per master, the factor on the bar's length.
    const MainWeightMap<double> &lengthMultipliers() const { return lengthMultipliers_; }
    void setLengthMultipliers(MainWeightMap<double> value) { lengthMultipliers_ = std::move(value); }
    MainWeightMap<double> &lengthMultipliers() { return lengthMultipliers_; }

    // The multicolour colour of the bar and of the base's drawing layers.
    const ColorName &multicolorColorName() const { return multicolorColorName_; }
    void setMulticolorColorName(ColorName value) { multicolorColorName_ = std::move(value); }
    ColorName &multicolorColorName() { return multicolorColorName_; }

    // When set, a tag added to every layer of the annotation.
    const std::optional<std::string> &wholeSymbolName() const { return wholeSymbolName_; }
    void setWholeSymbolName(std::optional<std::string> value) { wholeSymbolName_ = std::move(value); }
    std::optional<std::string> &wholeSymbolName() { return wholeSymbolName_; }

    // Stores the values; does no work.
    SlashedSymbolConstructor(std::shared_ptr<const RenderableSymbol> baseSymbol, MainWeightMap<GkPoint> anchorPoints,
                             MainWeightMap<double> lengthMultipliers, ColorName multicolorColorName,
                             std::optional<std::string> wholeSymbolName);

    // The three masters: the base's subpaths, then the band and the bar, both
    // with the keyframes that draw them on. None when the base has no outline
    // at one of the three weights, or a master cannot be made.
    std::optional<VexillaLib::SimpleSymbol> slashedGlyphs() const;
    // The base's annotation nested under "__enclosed-" ids, then the "slash"
    // group. None when the glyphs or the base's annotation are missing.
    std::optional<UnifiedSymbolAnnotation> slashedAnnotation() const;
    // None when either of the above is none.
    std::shared_ptr<SVGSymbol> makeSymbol() const;

private:
    std::optional<UnifiedSymbolAnnotation> slashedAnnotation(const VexillaLib::SimpleSymbol &glyphs) const;

    std::shared_ptr<const RenderableSymbol> baseSymbol_;
    MainWeightMap<GkPoint> anchorPoints_;
    MainWeightMap<double> lengthMultipliers_;
    ColorName multicolorColorName_;
    std::optional<std::string> wholeSymbolName_;
};

} // namespace TessaryShared
