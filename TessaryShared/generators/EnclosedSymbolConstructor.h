// Enclosed derived symbols: a base symbol drawn inside an enclosure symbol
// ("circle", "square.stack", a rotating arrow). The constructor builds the
// three masters (ultralight, regular, black at the small scale, point size
// 100) with the base scaled, weight-compensated and centred on a per-weight
// anchor inside the enclosure, an annotation that keeps the enclosure's own
// layers and adds the base symbol's layers as a subtree, and from both a
// renderable symbol. Nothing is thrown: a missing part gives none.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/generators/Enclosure.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "platform/geometry/GkPath.h"

#include <memory>
#include <optional>

namespace TessaryShared {

// The box of a core glyph in glyph coordinates (y up): from the origin across
// the advance and up 0.7 of the point size, standing for the cap height.
GkRect symbolBoundsRect(const VexillaLib::Glyph &glyph);

class EnclosedSymbolConstructor {
public:
    // Each stored value has a getter, a setter and an in-place accessor, in
    // the order the values are stored.

    // The symbol to enclose.
    const std::shared_ptr<const RenderableSymbol> &baseSymbol() const { return baseSymbol_; }
    void setBaseSymbol(std::shared_ptr<const RenderableSymbol> value) { baseSymbol_ = std::move(value); }
    std::shared_ptr<const RenderableSymbol> &baseSymbol() { return baseSymbol_; }

    const Enclosure &enclosure() const { return enclosure_; }
    void setEnclosure(Enclosure value) { enclosure_ = std::move(value); }
    Enclosure &enclosure() { return enclosure_; }

    bool isEnclosureFilled() const { return isEnclosureFilled_; }
    void setIsEnclosureFilled(bool value) { isEnclosureFilled_ = value; }
    bool &isEnclosureFilled() { return isEnclosureFilled_; }

    // The symbol that draws the enclosure (its stroke or filled form).
    const std::shared_ptr<const RenderableSymbol> &enclosureSymbol() const { return enclosureSymbol_; }
    void setEnclosureSymbol(std::shared_ptr<const RenderableSymbol> value) { enclosureSymbol_ = std::move(value); }
    std::shared_ptr<const RenderableSymbol> &enclosureSymbol() { return enclosureSymbol_; }

    // Per master, where the base symbol's centre goes, as a fraction of the
    // enclosure's box: x from 0 at the origin to 1 at the advance, y from 0 at
    // the top of the box to 1 at the baseline.
    const MainWeightMap<GkPoint> &anchorPoints() const { return anchorPoints_; }
    void setAnchorPoints(MainWeightMap<GkPoint> value) { anchorPoints_ = std::move(value); }
    MainWeightMap<GkPoint> &anchorPoints() { return anchorPoints_; }

    // Per master, the scale factor of the base symbol.
    const MainWeightMap<double> &scales() const { return scales_; }
    void setScales(MainWeightMap<double> value) { scales_ = std::move(value); }
    MainWeightMap<double> &scales() { return scales_; }

    // Per master, the weight adjustment that makes up for the scaling.
    const MainWeightMap<double> &weightCompensationOffsets() const { return weightCompensationOffsets_; }
    void setWeightCompensationOffsets(MainWeightMap<double> value) { weightCompensationOffsets_ = std::move(value); }
    MainWeightMap<double> &weightCompensationOffsets() { return weightCompensationOffsets_; }

    // The multicolour colour of the enclosure layers.
    const ColorName &multicolorColorName() const { return multicolorColorName_; }
    void setMulticolorColorName(ColorName value) { multicolorColorName_ = std::move(value); }
    ColorName &multicolorColorName() { return multicolorColorName_; }

    // Stores the values; does no work.
    EnclosedSymbolConstructor(std::shared_ptr<const RenderableSymbol> baseSymbol, Enclosure enclosure,
                              bool isEnclosureFilled, std::shared_ptr<const RenderableSymbol> enclosureSymbol,
                              MainWeightMap<GkPoint> anchorPoints, MainWeightMap<double> scales,
                              MainWeightMap<double> weightCompensationOffsets, ColorName multicolorColorName);

    // The three masters: the enclosure's subpaths first, then the base's.
    // None when a part of any master is missing.
    std::optional<VexillaLib::SimpleSymbol> enclosedGlyphs() const;
    // The enclosure's annotation with the base symbol's beneath
    // "enclosed-shape" (within "__top-motion-group" for a stack). None when
    // a path or an annotation of the two symbols is missing, or a stack's
    // enclosure annotation has no top-level node to join the base.
    std::optional<UnifiedSymbolAnnotation> enclosedAnnotation() const;
    // None when either of the above is none.
    std::shared_ptr<SVGSymbol> makeSymbol() const;

private:
    std::shared_ptr<const RenderableSymbol> baseSymbol_;
    Enclosure enclosure_;
    bool isEnclosureFilled_;
    std::shared_ptr<const RenderableSymbol> enclosureSymbol_;
    MainWeightMap<GkPoint> anchorPoints_;
    MainWeightMap<double> scales_;
    MainWeightMap<double> weightCompensationOffsets_;
    ColorName multicolorColorName_;
};

} // namespace TessaryShared
