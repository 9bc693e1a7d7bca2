/*
 * Joins two symbols by moving the badge and leaving the base in place, once for the outlines and
 * once for the layer tree. makeSymbol runs both halves and stops at the first that yields none.
 * The halves do not call each other but rely on one shared order: the badge's subpaths precede the
 * base's in each master, so the annotation raises the base's indices by the badge's subpath count.
 * The annotation grows out of the badge's own, into which the refined base tree is copied before
 * the root is rearranged.
 */
#include "TessaryShared/generators/BadgedSymbolConstructor.h"

#include "TessaryShared/generators/Badge.h"
#include "TessaryShared/generators/DerivedLayers.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include "platform/geometry/GkPathPtr.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Node = LayerTree<Info>::Node;

constexpr const char *badgeGroupID = "badge-group";
constexpr const char *badgeTag = "_badge";

} // namespace

// Null symbols are accepted here, and the setters can store them later too, so both build methods
// test the two pointers before use.
BadgedSymbolConstructor::BadgedSymbolConstructor(std::shared_ptr<const RenderableSymbol> baseSymbol,
                                                 std::string badgeName, bool useBadgeVariableColor,
                                                 std::shared_ptr<const RenderableSymbol> badgeSymbol,
                                                 MainWeightMap<GkPoint> anchorPoints, ColorName multicolorColorName,
                                                 std::optional<std::string> wholeSymbolName)
    : baseSymbol_(std::move(baseSymbol)), badgeName_(std::move(badgeName)),
      useBadgeVariableColor_(useBadgeVariableColor), badgeSymbol_(std::move(badgeSymbol)),
      anchorPoints_(std::move(anchorPoints)), multicolorColorName_(std::move(multicolorColorName)),
      wholeSymbolName_(std::move(wholeSymbolName))
{
}

std::optional<VexillaLib::SimpleSymbol> BadgedSymbolConstructor::badgedGlyphs() const
{
    if (!baseSymbol_ || !badgeSymbol_)
        return std::nullopt;
    VexillaLib::SimpleSymbol result("");
    for (MainWeight weight : MainWeight::allCases()) {
        const SymbolRenderingMetrics metrics = SymbolRenderingMetrics::templateDefault(weight);
        const std::optional<SymbolPath> base = baseSymbol_->symbolPath(metrics);
        const std::optional<SymbolPath> badge = badgeSymbol_->symbolPath(metrics);
        if (!base || !badge)
            return std::nullopt;
        // The centre of the badge's box goes onto the anchor.
        const GkRect box = GkPathGetBoundingBox(badge->path().get());
        const GkPoint anchor = anchorPoints_[weight];
        // The target is in path coordinates with y growing downwards: the cap line lies at minus
        // the cap height, the baseline at 0. With an advance of 100, a cap height of 70, the
        // anchor (1, 0.5) and a badge box centred on (20, -30), dx is 80 and dy is 35 - 70 + 30 =
        // -5, which puts the centre on (100, -35).
        const double dx = anchor.x * base->advance() - (box.origin.x + box.size.width / 2);
        const double dy = anchor.y * base->capHeight() - base->capHeight() - (box.origin.y + box.size.height / 2);
        if (!std::isfinite(dx) || !std::isfinite(dy))
            return std::nullopt;
        const GkAffineTransform move = GkAffineTransformMakeTranslation(dx, dy);
        Platform::GkMutablePathPtr path;
        // The badge goes in first to match the renumbering in badgedAnnotation; with these two
        // calls swapped, layers would point at the wrong subpaths.
        GkPathAddPath(path.get(), &move, badge->path().get());
        GkPathAddPath(path.get(), nullptr, base->path().get());
        // Advance and cap height are the base's alone, so a badge that reaches past the edge does
        // not widen the symbol.
        std::optional<VexillaLib::Glyph> glyph =
            vxlGlyph(SymbolPath(metrics, path.get(), base->advance(), base->capHeight()), derivedSymbolPointSize);
        // A master left out would leave a symbol that cannot be drawn.
        if (!glyph)
            return std::nullopt;
        result.setRepresentation(std::move(glyph),
                                 VexillaLib::Symbol::Configuration(metrics.scale.vxlScale(), metrics.weight.vxlWeight()));
    }
    return result;
}

std::optional<UnifiedSymbolAnnotation> BadgedSymbolConstructor::badgedAnnotation() const
{
    if (!baseSymbol_ || !badgeSymbol_)
        return std::nullopt;
    // One count, taken at the default metrics, serves all three masters, so the badge needs the
    // same number of subpaths at each weight.
    const std::optional<SymbolPath> badgePath = badgeSymbol_->symbolPath(SymbolRenderingMetrics::defaultValue);
    if (!badgePath)
        return std::nullopt;
    // In the glyphs the badge's subpaths come first.
    const auto badgeCount = static_cast<std::int64_t>(subpaths(badgePath->path().get()).size());

    std::optional<UnifiedSymbolAnnotation> base = baseSymbol_->renderingAnnotation();
    if (!base)
        return std::nullopt;
    const std::string baseRoot = base->layerTree.rootID();
    base->nestChildren(
        baseRoot,
        [&](Info &info) {
            refineAsDerivedBase(info, multicolorColorName_);
            // Only one side takes part in variable colour: when the badge does, the base's layers
            // give it up here.
            if (useBadgeVariableColor_)
                info.useAutovariable = false;
        },
        std::nullopt, DerivedSymbolIDs::encapsulatedSymbol);
    // With a badge of two subpaths, the base's index 0 becomes 2 and its index 3 becomes 5.
    offsetSubpathIndices(*base, baseRoot, badgeCount);

    std::optional<UnifiedSymbolAnnotation> result = badgeSymbol_->renderingAnnotation();
    if (!result)
        return std::nullopt;
    auto &tree = result->layerTree.tree;
    const std::string root = result->layerTree.rootID();
    const std::vector<std::string> badgeTags{badgeTag, Badge::Key(badgeName_).nameComponent()};
    // This has to run before the base is joined to the root, or the base's layers would be tagged
    // as badge layers too. The badge layers' own tags are replaced, not extended.
    result->layerTree.modifyInfoOfDescendantsOf(root, [&](const std::string &, const Info &info) {
        Info changed = info;
        changed.tags = badgeTags;
        if (useBadgeVariableColor_ && changed.monochrome == Info::MonochromeMode::draw)
            changed.useAutovariable = true;
        return changed;
    });

    // The prefix keeps ids of the base apart from equal ids in the badge's tree, as both end up in
    // one tree.
    tree.copy(base->layerTree.tree, DerivedSymbolIDs::encapsulatedSymbol, DerivedSymbolIDs::enclosedShape,
              [](const std::string &id) { return DerivedSymbolIDs::enclosedPrefix + id; });
    // The badge's top-level nodes are read before the root's children are replaced; afterwards the
    // root no longer lists them and they could not be moved into the group.
    const std::vector<std::string> badgeChildren = tree.children(root).value_or(std::vector<std::string>{});
    tree.setChildren({DerivedSymbolIDs::enclosedShape, badgeGroupID}, root);
    tree.setContent(Node(LayerGroup{badgeName_, true}), badgeGroupID);
    tree.setChildren(badgeChildren, badgeGroupID);
    // Every badge layer can pulse but those that erase in multicolour.
    result->layerTree.modifyInfoOfDescendantsOf(badgeGroupID, [](const std::string &, const Info &info) {
        if (info.multicolor && info.multicolor->colorName == ColorName::unifiedErase)
            return info;
        Info changed = info;
        changed.canPulse = true;
        return changed;
    });

    // The result started as the badge's annotation and so carries the badge's order, which is
    // right only when the badge supplies the variable colour.
    if (!useBadgeVariableColor_)
        result->variableColorOrder = base->variableColorOrder;
    // This comes last so that the tag reaches the base's layers as well and is not overwritten by
    // the badge tags assigned above.
    if (wholeSymbolName_)
        appendTag(*result, root, *wholeSymbolName_);
    return result;
}

std::shared_ptr<SVGSymbol> BadgedSymbolConstructor::makeSymbol() const
{
    std::optional<VexillaLib::SimpleSymbol> glyphs = badgedGlyphs();
    if (!glyphs)
        return nullptr;
    std::optional<UnifiedSymbolAnnotation> annotation = badgedAnnotation();
    if (!annotation)
        return nullptr;
    return std::make_shared<SVGSymbol>(std::move(*glyphs), std::move(*annotation), SVGSymbol::DrawAttachments{},
                                       SVGSymbol::ClipStrokeIndices{}, SVGSymbol::EnableVariableDraw{});
}

} // namespace TessaryShared
