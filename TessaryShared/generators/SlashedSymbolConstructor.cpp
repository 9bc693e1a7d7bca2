/*
 * Derives a slashed symbol from an unslashed one by adding a band and a bar to each master's
 * outline and building an annotation that refers to them. Outlines come first, because the draw
 * guides in the annotation are measured on the finished glyphs. Both halves rely on one numbering:
 * the base's subpaths, then the band, then the bar. The slash group and its guides are built by
 * free functions that also serve symbols whose outlines already contain a slash.
 */
#include "TessaryShared/generators/SlashedSymbolConstructor.h"

#include "TessaryShared/generators/DerivedLayers.h"
#include "TessaryShared/generators/SlashComponent.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include "VexillaLib/symbols/SlashGuide.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Fatal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;

constexpr const char *slashTag = "_slash";

// The parts of the fixed tie ids: per master, per slash part and per end of
// the part. The linked id carries "7118" in place of the master's code, so
// that the ties of one end correspond across the masters.
std::string_view weightCode(MainWeight weight)
{
    switch (weight) {
    case MainWeight::ultralight: return "7124";
    case MainWeight::black: return "8718";
    default: return "1236";
    }
}

std::string_view partCode(SlashPart part) { return part == SlashPart::band ? "312453" : "D13A55"; }

// The head fills the second and third groups of the id, and the tail the last six digits of the
// fifth. Both must keep their lengths for the text to parse as a UUID.
struct TieEnd {
    std::string_view head;
    std::string_view tail;
};
constexpr TieEnd startEnd{"AAAA-AAAA", "574127"};
constexpr TieEnd finishEnd{"FFFF-FFFF", "D01130"};

// Gives the same id for the same end, weight and part on every run. The start end of the
// ultralight band, for example, becomes 57451100-AAAA-AAAA-7124-312453574127.
Platform::Uuid tieID(const TieEnd &end, std::string_view weight, SlashPart part)
{
    std::string text = "57451100-";
    text.append(end.head).append("-").append(weight).append("-").append(partCode(part)).append(end.tail);
    const std::optional<Platform::Uuid> id = Platform::Uuid::fromString(text);
    TESSARY_REQUIRE(id.has_value(), "A slash tie id must be a UUID.");
    return *id;
}

RailRoadTie slashTie(const TieEnd &end, MainWeight weight, SlashPart part, GkPoint start, GkPoint finish)
{
    return RailRoadTie::memberwise(tieID(end, weightCode(weight), part), tieID(end, "7118", part), start, finish,
                                   false, 0, false, false, RailRoadTieStyle::automatic);
}

bool isFinite(GkPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

const UnifiedLayerInfo &slashBarInfo()
{
    // Built on the first call and then shared by all callers, so a caller that needs changes works
    // on a copy, as slashGroupComponent does.
    static const Info info = Info::defaultValue().modifying([](Info &i) { i.tags = {slashTag}; });
    return info;
}

const UnifiedLayerInfo &slashEraseInfo()
{
    // Starts from the bar's info, so a change to slashBarInfo also reaches the band.
    static const Info info = slashBarInfo().erasing();
    return info;
}

// Finds the four corners of one part in each master and stores a tie across each of its two ends.
// A master whose path is missing, or whose part does not have exactly four usable corners, is
// passed over without affecting the others.
RailRoadTieStore slashDrawGuides(SlashPart part, const SubpathIndexSet &subpaths, const SlashPathAtWeight &pathAt)
{
    RailRoadTieStore store;
    for (MainWeight weight : MainWeight::allCases()) {
        const std::optional<SymbolPath> path = pathAt(weight);
        if (!path)
            continue;
        // Narrowed to the part's own subpaths, since corners of the rest of the symbol would spoil
        // the count of four.
        const Platform::GkPathPtr compound = compoundPath(path->path().get(), subpaths);
        // With true, each line starts where the previous one ended, so a straight-sided outline A,
        // B, C, D yields just those four points once repeats are gone.
        std::vector<GkPoint> corners = distinctPoints(straightSegmentEnds(compound.get(), true));
        // The finite test must come before the sort, because NaN would break the ordering that the
        // comparison has to provide.
        if (corners.size() != 4 || !std::all_of(corners.begin(), corners.end(), isFinite))
            continue;
        // Corners (0, 2), (10, 12), (12, 10), (2, 0) sort to x values 0, 2, 10, 12, which puts the
        // two corners of each end side by side. Corners with equal x stay in drawing order.
        std::stable_sort(corners.begin(), corners.end(), [](GkPoint a, GkPoint b) { return a.x < b.x; });
        std::vector<GkPoint> normalized;
        for (GkPoint corner : corners)
            if (const std::optional<GkPoint> point = path->normalize(corner))
                normalized.push_back(*point);
        // A corner that could not be normalized would shift the later ones into the wrong pair, so
        // the master is dropped instead.
        if (normalized.size() != 4)
            continue;
        // The two leftmost corners are the end the part starts from.
        store[weight].ties = {slashTie(startEnd, weight, part, normalized[0], normalized[1]),
                              slashTie(finishEnd, weight, part, normalized[2], normalized[3])};
    }
    return store;
}

AnnotationComponent slashGroupComponent(const SubpathIndexSet &eraser, const SubpathIndexSet &slash,
                                        const ColorName &multicolor, const SlashPathAtWeight &pathAt)
{
    // A copy, so that the guides measured for this symbol do not end up in the shared info.
    Info band = slashEraseInfo();
    band.drawRailRoadTies = slashDrawGuides(SlashPart::band, eraser, pathAt);
    Info bar = slashBarInfo().withMulticolorName(multicolor);
    bar.drawRailRoadTies = slashDrawGuides(SlashPart::bar, slash, pathAt);
    // Separate statements fix the order in which the ids are made; C++ leaves the evaluation order
    // of function arguments open.
    std::string groupID = LayerTree<Info>::newID();
    std::string bandID = LayerTree<Info>::newID();
    std::string barID = LayerTree<Info>::newID();
    return component(LayerGroup{"slash", true}, std::move(groupID),
                     {component(Layer<Info>(std::move(band), eraser), std::move(bandID)),
                      component(Layer<Info>(std::move(bar), slash), std::move(barID))});
}

// --- SlashedSymbolConstructor ----------------------------------------------------

const MainWeightMap<SlashedSymbolConstructor::SlashMetrics> &SlashedSymbolConstructor::slashMetrics()
{
    static const MainWeightMap<SlashMetrics> metrics({101.03, 2.24, 3.03}, {106.07, 6.77, 4.8}, {112.7, 7.04, 5.87});
    return metrics;
}

SlashedSymbolConstructor::SlashedSymbolConstructor(std::shared_ptr<const RenderableSymbol> baseSymbol,
                                                   MainWeightMap<GkPoint> anchorPoints,
                                                   MainWeightMap<double> lengthMultipliers,
                                                   ColorName multicolorColorName,
                                                   std::optional<std::string> wholeSymbolName)
    : baseSymbol_(std::move(baseSymbol)), anchorPoints_(std::move(anchorPoints)),
      lengthMultipliers_(std::move(lengthMultipliers)), multicolorColorName_(std::move(multicolorColorName)),
      wholeSymbolName_(std::move(wholeSymbolName))
{
}

// Gives outlines for all masters or nothing: the first master that fails ends the whole attempt. A
// null base symbol is caught here, before anything reads it.
std::optional<VexillaLib::SimpleSymbol> SlashedSymbolConstructor::slashedGlyphs() const
{
    if (!baseSymbol_)
        return std::nullopt;
    VexillaLib::SimpleSymbol result("");
    for (MainWeight weight : MainWeight::allCases()) {
        const SymbolRenderingMetrics metrics = SymbolRenderingMetrics::templateDefault(weight);
        const std::optional<SymbolPath> base = baseSymbol_->symbolPath(metrics);
        if (!base)
            return std::nullopt;
        const VexillaLib::Symbol::Configuration configuration(metrics.scale.vxlScale(), metrics.weight.vxlWeight());

        // The band and the bar along the x axis, centred on the origin, turned
        // to run from the upper left to the lower right (y down) and moved to
        // the anchor.
        const SlashMetrics &size = slashMetrics()[weight];
        const double length = lengthMultipliers_[weight] * (size.slashWidth - size.slashHeight);
        const GkPoint anchor = anchorPoints_[weight];
        // The anchor is a fraction of the advance and of the cap height. With a cap height of 700,
        // y = 0 gives -700, y = 0.5 gives -350 and y = 1 gives 0.
        const double dx = anchor.x * base->advance(), dy = anchor.y * base->capHeight() - base->capHeight();
        // A bar that is not a number long or wide, or out of place, has no outline.
        if (!std::isfinite(length) || !std::isfinite(dx) || !std::isfinite(dy))
            return std::nullopt;
        const VexillaLib::SlashGuide guide{{length / 2, 0}, {-length / 2, 0}};
        const Platform::GkPathPtr slash = guide.gkPath(configuration, derivedSymbolPointSize);
        // The rotation applies first and the move second; the other way round, the anchor offset
        // would be turned as well. For a length of 100, the guide point (50, 0) turns to about
        // (35.4, 35.4), the lower right when y points down.
        const GkAffineTransform place = GkAffineTransformConcat(GkAffineTransformMakeRotation(std::numbers::pi / 4),
                                                                GkAffineTransformMakeTranslation(dx, dy));
        Platform::GkMutablePathPtr path;
        // The base is added first and untransformed, so its subpaths keep their numbers and the
        // slash parts take the next ones.
        GkPathAddPath(path.get(), nullptr, base->path().get());
        GkPathAddPath(path.get(), &place, slash.get());

        std::optional<VexillaLib::Glyph> glyph =
            vxlGlyph(SymbolPath(metrics, path.get(), base->advance(), base->capHeight()), derivedSymbolPointSize);
        // A master left out would leave a symbol that cannot be drawn.
        if (!glyph)
            return std::nullopt;
        // The band and the bar follow the base's own subpaths.
        const auto baseCount = static_cast<std::int64_t>(subpaths(base->path().get()).size());
        // For a base of three subpaths, numbered 0 to 2, this passes 3 for the band and 4 for the
        // bar.
        glyph->synthesizeSlashKeyframes({baseCount, baseCount + 1});
        result.setRepresentation(std::move(glyph), configuration);
    }
    return result;
}

std::optional<UnifiedSymbolAnnotation> SlashedSymbolConstructor::slashedAnnotation() const
{
    const std::optional<VexillaLib::SimpleSymbol> glyphs = slashedGlyphs();
    if (!glyphs)
        return std::nullopt;
    // The glyphs made here serve only for measuring and are then dropped. A caller that also needs
    // them should use the overload, as makeSymbol does, to avoid building them twice.
    return slashedAnnotation(*glyphs);
}

std::optional<UnifiedSymbolAnnotation>
SlashedSymbolConstructor::slashedAnnotation(const VexillaLib::SimpleSymbol &glyphs) const
{
    // Reads baseSymbol_ without a null check. Both callers get here only after slashedGlyphs has
    // succeeded, which rules out a null base.
    std::optional<UnifiedSymbolAnnotation> base = baseSymbol_->renderingAnnotation();
    if (!base)
        return std::nullopt;
    // Has to happen before readComponent below, which picks up the nested and refined layers.
    base->nestChildren(
        base->layerTree.rootID(),
        [&](Info &info) {
            refineAsDerivedBase(info, multicolorColorName_);
            info.useAutovariable = false;
        },
        std::nullopt, DerivedSymbolIDs::encapsulatedSymbol);

    // The band and the bar follow the base's subpaths.
    const std::optional<SymbolPath> basePath = baseSymbol_->symbolPath(SymbolRenderingMetrics::defaultValue);
    // Counted on the default outline alone but used for all masters, so the masters must agree in
    // their number of subpaths. Without that outline the count is 0.
    const auto baseCount = basePath ? static_cast<std::int64_t>(subpaths(basePath->path().get()).size()) : 0;
    // Reads the new glyphs, not the base symbol, because only they contain the band and the bar.
    const SlashPathAtWeight pathAt = [&](MainWeight weight) {
        return symbolPath(glyphs, SymbolRenderingMetrics::drawConfig(weight));
    };

    UnifiedSymbolAnnotation result = UnifiedSymbolAnnotation::fromLegacyLayerSet({});
    // If the base yields no component, the result holds the slash group alone. Otherwise its ids
    // get a common prefix, which sets them apart from ids used elsewhere.
    AnnotationComponents parts;
    if (std::optional<AnnotationComponent> nested = readComponent(*base))
        parts.push_back(nested->mapIDs([](const std::string &id) { return DerivedSymbolIDs::enclosedPrefix + id; }));
    // The slash group goes after the base, matching SlashTagsAnnotationModifier, which takes the
    // last top-level node for the slash.
    parts.push_back(slashGroupComponent({baseCount}, {baseCount + 1}, multicolorColorName_, pathAt));
    append(result, std::nullopt, parts);
    if (wholeSymbolName_)
        appendTag(result, result.layerTree.rootID(), *wholeSymbolName_);
    return result;
}

std::shared_ptr<SVGSymbol> SlashedSymbolConstructor::makeSymbol() const
{
    std::optional<VexillaLib::SimpleSymbol> glyphs = slashedGlyphs();
    if (!glyphs)
        return nullptr;
    std::optional<UnifiedSymbolAnnotation> annotation = slashedAnnotation(*glyphs);
    if (!annotation)
        return nullptr;
    // The glyphs may be moved only now, since the annotation step above still had to measure them.
    return std::make_shared<SVGSymbol>(std::move(*glyphs), std::move(*annotation), SVGSymbol::DrawAttachments{},
                                       SVGSymbol::ClipStrokeIndices{}, SVGSymbol::EnableVariableDraw{});
}

} // namespace TessaryShared
