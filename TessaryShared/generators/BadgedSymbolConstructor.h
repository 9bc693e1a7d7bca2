// Badged derived symbols: a base symbol with a badge symbol (a plus on a
// platter, for example) placed on it. The constructor builds the three
// masters (ultralight, regular, black at the small scale, point size 100)
// with the badge moved, not scaled, onto a per-weight anchor, an annotation
// that joins the base symbol's layers and the badge symbol's, and from both a
// renderable symbol. Any gap around the badge belongs to the badge symbol
// itself. Nothing is thrown: a missing part gives none.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include "VexillaLib/symbols/SimpleSymbol.h"
#include "platform/geometry/GkPath.h"

#include <memory>
#include <optional>
#include <string>

namespace TessaryShared {

class BadgedSymbolConstructor {
public:
    // Each stored value has a getter, a setter and an in-place accessor, in
    // the order the values are stored.

    // The symbol that receives the badge.
    const std::shared_ptr<const RenderableSymbol> &baseSymbol() const { return baseSymbol_; }
    void setBaseSymbol(std::shared_ptr<const RenderableSymbol> value) { baseSymbol_ = std::move(value); }
    std::shared_ptr<const RenderableSymbol> &baseSymbol() { return baseSymbol_; }

    // The badge's catalogue name ("badge.plus", "trianglebadge.exclamationmark").
    const std::string &badgeName() const { return badgeName_; }
    void setBadgeName(std::string value) { badgeName_ = std::move(value); }
    std::string &badgeName() { return badgeName_; }

    // The badge's layers take part in variable colour instead of the base's.
    bool useBadgeVariableColor() const { return useBadgeVariableColor_; }
    void setUseBadgeVariableColor(bool value) { useBadgeVariableColor_ = value; }
    bool &useBadgeVariableColor() { return useBadgeVariableColor_; }

    // The badge symbol: its outline and its annotation.
    const std::shared_ptr<const RenderableSymbol> &badgeSymbol() const { return badgeSymbol_; }
    void setBadgeSymbol(std::shared_ptr<const RenderableSymbol> value) { badgeSymbol_ = std::move(value); }
    std::shared_ptr<const RenderableSymbol> &badgeSymbol() { return badgeSymbol_; }

    // Per master, where the centre of the badge's box goes, as a fraction of
    // the base's metrics box: (0, 0) the left end of the cap line, (1, 1) the
    // right end of the baseline.
    const MainWeightMap<GkPoint> &anchorPoints() const { return anchorPoints_; }
    void setAnchorPoints(MainWeightMap<GkPoint> value) { anchorPoints_ = std::move(value); }
    MainWeightMap<GkPoint> &anchorPoints() { return anchorPoints_; }

    // The multicolour colour of the base's drawing layers.
    const ColorName &multicolorColorName() const { return multicolorColorName_; }
    void setMulticolorColorName(ColorName value) { multicolorColorName_ = std::move(value); }
    ColorName &multicolorColorName() { return multicolorColorName_; }

    // When present, a tag added to every layer and shape group of the annotation.
    const std::optional<std::string> &wholeSymbolName() const { return wholeSymbolName_; }
    void setWholeSymbolName(std::optional<std::string> value) { wholeSymbolName_ = std::move(value); }
    std::optional<std::string> &wholeSymbolName() { return wholeSymbolName_; }

    // Stores the values; does no work.
    BadgedSymbolConstructor(std::shared_ptr<const RenderableSymbol> baseSymbol, std::string badgeName,
                            bool useBadgeVariableColor, std::shared_ptr<const RenderableSymbol> badgeSymbol,
                            MainWeightMap<GkPoint> anchorPoints, ColorName multicolorColorName,
                            std::optional<std::string> wholeSymbolName);

    // The three masters: the moved badge's subpaths, then the base's. None
    // when either symbol has no outline at one of the three weights, or a
    // master cannot be made.
    std::optional<VexillaLib::SimpleSymbol> badgedGlyphs() const;
    // Under the root, "enclosed-shape" (the base's layers, renumbered behind
    // the badge's subpaths) and "badge-group" (the badge's layers, tagged
    // "_badge" and the short badge name). None when the badge has no regular
    // outline or either symbol has no annotation.
    std::optional<UnifiedSymbolAnnotation> badgedAnnotation() const;
    // None when either of the above is none.
    std::shared_ptr<SVGSymbol> makeSymbol() const;

private:
    std::shared_ptr<const RenderableSymbol> baseSymbol_;
    std::string badgeName_;
    bool useBadgeVariableColor_;
    std::shared_ptr<const RenderableSymbol> badgeSymbol_;
    MainWeightMap<GkPoint> anchorPoints_;
    ColorName multicolorColorName_;
    std::optional<std::string> wholeSymbolName_;
};

} // namespace TessaryShared
