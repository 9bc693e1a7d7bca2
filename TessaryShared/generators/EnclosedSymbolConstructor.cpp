/*
 * Places a scaled base symbol inside an enclosure symbol and merges their layer trees to match.
 * For each master the base glyph is scaled and weight-adjusted first, then only shifted onto its
 * anchor and appended behind the enclosure's subpaths. The annotation follows the same order: the
 * base's indices are raised by the enclosure's subpath count before its tree is copied into the
 * enclosure's. makeSymbol needs both results and builds the annotation only once the glyphs exist.
 */
#include "TessaryShared/generators/EnclosedSymbolConstructor.h"

#include "TessaryShared/generators/DerivedLayers.h"
#include "TessaryShared/generators/EnclosureAnnotations.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include "platform/geometry/GkPathPtr.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Node = LayerTree<Info>::Node;

constexpr double pointSize = derivedSymbolPointSize;
constexpr double capHeightFraction = 0.7;

using DerivedSymbolIDs::enclosedPrefix;
constexpr const char *encapsulatedSymbolID = DerivedSymbolIDs::encapsulatedSymbol;
constexpr const char *enclosedShapeID = DerivedSymbolIDs::enclosedShape;
// Id of the extra group that a stack-like enclosure gets around its top shape and the enclosed
// symbol.
constexpr const char *topMotionGroupID = "__top-motion-group";

// One master: the enclosure glyph's subpaths, then the base glyph's moved so
// that the centre of its box lands on the anchor.
std::optional<VexillaLib::Glyph> enclosedGlyph(const VexillaLib::Glyph &enclosure, const VexillaLib::Glyph &base,
                                               GkPoint anchor)
{
    // Both boxes come from advance and point size, not from the drawn outline, so a lopsided
    // drawing is centred by its metrics.
    const GkRect e = symbolBoundsRect(enclosure);
    const GkRect b = symbolBoundsRect(base);
    const double dx = e.size.width * anchor.x - (b.origin.x + b.size.width / 2);
    // Glyph coordinates have y growing upwards while the anchor counts down from the top, hence
    // the subtraction from the height. For an enclosure box of 120 by 70, the anchor (0.5, 0.4)
    // and a base box of 80 by 70, dx is 60 - 40 = 20 and dy is 70 - 28 - 35 = 7.
    const double dy = e.size.height - e.size.height * anchor.y - (b.origin.y + b.size.height / 2);
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    const GkAffineTransform move = GkAffineTransformMakeTranslation(dx, dy);
    Platform::GkMutablePathPtr path;
    // The enclosure has to be added first, since enclosedAnnotation numbers the base's subpaths
    // after the enclosure's.
    GkPathAddPath(path.get(), nullptr, enclosure.gkPath().get());
    GkPathAddPath(path.get(), &move, base.gkPath().get());
    const GkRect bounds = GkPathGetBoundingBox(path);
    // A null box means that neither glyph contributed any outline, so there is nothing to measure
    // the side distances from.
    if (GkRectIsNull(bounds))
        return std::nullopt;
    const double left = bounds.origin.x;
    // Left distance, outline width and right distance add up to the enclosure's advance. With an
    // advance of 120 and an outline from 10 to 115, left is 10, right is 5 and the width is 105.
    // The right value turns negative if the outline passes the advance.
    const double right = enclosure.xAdvance() - (bounds.origin.x + bounds.size.width);
    return VexillaLib::Glyph::make(path, left, right, VexillaLib::CompositionAnchorStore::empty, pointSize);
}

} // namespace

GkRect symbolBoundsRect(const VexillaLib::Glyph &glyph)
{
    // An empty outline still gets a box, because only the metrics count: at point size 100 the
    // height is 70.
    return {{0, 0}, {glyph.xAdvance(), capHeightFraction * glyph.pointSize()}};
}

EnclosedSymbolConstructor::EnclosedSymbolConstructor(std::shared_ptr<const RenderableSymbol> baseSymbol,
                                                     Enclosure enclosure, bool isEnclosureFilled,
                                                     std::shared_ptr<const RenderableSymbol> enclosureSymbol,
                                                     MainWeightMap<GkPoint> anchorPoints, MainWeightMap<double> scales,
                                                     MainWeightMap<double> weightCompensationOffsets,
                                                     ColorName multicolorColorName)
    : baseSymbol_(std::move(baseSymbol)), enclosure_(std::move(enclosure)), isEnclosureFilled_(isEnclosureFilled),
      enclosureSymbol_(std::move(enclosureSymbol)), anchorPoints_(std::move(anchorPoints)), scales_(std::move(scales)),
      weightCompensationOffsets_(std::move(weightCompensationOffsets)),
      multicolorColorName_(std::move(multicolorColorName))
{
}

std::optional<VexillaLib::SimpleSymbol> EnclosedSymbolConstructor::enclosedGlyphs() const
{
    if (!baseSymbol_ || !enclosureSymbol_)
        return std::nullopt;
    // The outlines are kept in a local that lives through the loop, because base is bound to what
    // they return.
    const SymbolOutlines baseOutlines = baseSymbol_->outlines();
    const VexillaLib::SimpleSymbol &base = baseOutlines.vxlSymbol();
    VexillaLib::SimpleSymbol result("");
    for (MainWeight weight : MainWeight::allCases()) {
        const SymbolRenderingMetrics metrics = SymbolRenderingMetrics::templateDefault(weight);
        const std::optional<SymbolPath> enclosurePath = enclosureSymbol_->symbolPath(metrics);
        if (!enclosurePath)
            return std::nullopt;
        const std::optional<VexillaLib::Glyph> enclosureGlyph = vxlGlyph(*enclosurePath, pointSize);
        if (!enclosureGlyph)
            return std::nullopt;
        const VexillaLib::Symbol::Configuration configuration(metrics.scale.vxlScale(), metrics.weight.vxlWeight());
        // Scale and weight adjustment are applied here, before placement, so that enclosedGlyph
        // centres the box of the final glyph and has only a translation left to do.
        const std::optional<VexillaLib::Glyph> baseGlyph =
            base.representation(configuration, false, scales_[weight], weightCompensationOffsets_[weight]);
        if (!baseGlyph)
            return std::nullopt;
        std::optional<VexillaLib::Glyph> glyph = enclosedGlyph(*enclosureGlyph, *baseGlyph, anchorPoints_[weight]);
        // A master left out would leave a symbol that cannot be drawn.
        if (!glyph)
            return std::nullopt;
        result.setRepresentation(std::move(glyph), configuration);
    }
    return result;
}

std::optional<UnifiedSymbolAnnotation> EnclosedSymbolConstructor::enclosedAnnotation() const
{
    if (!baseSymbol_ || !enclosureSymbol_)
        return std::nullopt;
    // The count is taken once, at the default metrics, and used for all masters, so the enclosure
    // needs equally many subpaths at each weight.
    const std::optional<SymbolPath> enclosurePath = enclosureSymbol_->symbolPath(SymbolRenderingMetrics::defaultValue);
    if (!enclosurePath)
        return std::nullopt;
    // In the glyphs the enclosure's subpaths come first.
    const auto subpathCount = static_cast<std::int64_t>(subpaths(enclosurePath->path().get()).size());

    std::optional<UnifiedSymbolAnnotation> base = baseSymbol_->renderingAnnotation();
    if (!base)
        return std::nullopt;
    const std::string baseRoot = base->layerTree.rootID();
    base->nestChildren(
        baseRoot,
        [&](Info &info) { info = enclosable(isEnclosureFilled_, multicolorColorName_, info); },
        enclosable(isEnclosureFilled_, multicolorColorName_, std::nullopt), encapsulatedSymbolID);
    // Behind an enclosure of one subpath, the base's index 0 becomes 1.
    offsetSubpathIndices(*base, baseRoot, subpathCount);

    std::optional<UnifiedSymbolAnnotation> result = enclosureSymbol_->renderingAnnotation();
    if (!result)
        return std::nullopt;
    auto &tree = result->layerTree.tree;
    const std::string root = result->layerTree.rootID();
    // The enclosure's layers are restyled while they are still alone in this tree; after the join
    // the same call would also reach the base's layers, which enclosable has already prepared.
    result->layerTree.modifyInfoOfDescendantsOf(root, [&](const std::string &, const Info &info) {
        return enclosing(enclosure_, isEnclosureFilled_, multicolorColorName_, info);
    });
    // The copy starts at the base's root, so the encapsulated-symbol node comes along beneath
    // enclosed-shape. Prefixed ids cannot replace equally named nodes of the enclosure.
    tree.copy(base->layerTree.tree, baseRoot, enclosedShapeID,
              [](const std::string &id) { return enclosedPrefix + id; });

    std::vector<std::string> rootChildren = tree.children(root).value_or(std::vector<std::string>{});
    if (enclosure_.isStacklike()) {
        // The stack's top shape and the symbol inside move as one; without a
        // top-level node there is no top shape to join.
        if (rootChildren.empty())
            return std::nullopt;
        // The last child of the root counts as the top shape. Root children a, b, c become a, b
        // and the motion group, which holds c and enclosed-shape.
        const std::string top = rootChildren.back();
        rootChildren.pop_back();
        // The top shape leaves the root's list before it enters the group, so it is not listed
        // under two parents at once.
        tree.setChildren(rootChildren, root);
        tree.setContent(Node(LayerGroup{"", true}), topMotionGroupID);
        tree.setChildren({top, enclosedShapeID}, topMotionGroupID);
        rootChildren.push_back(topMotionGroupID);
    } else {
        rootChildren.push_back(enclosedShapeID);
    }
    // The local list takes effect only here; without this call the root would not lead to the
    // enclosed symbol.
    tree.setChildren(std::move(rootChildren), root);
    return result;
}

std::shared_ptr<SVGSymbol> EnclosedSymbolConstructor::makeSymbol() const
{
    std::optional<VexillaLib::SimpleSymbol> glyphs = enclosedGlyphs();
    if (!glyphs)
        return nullptr;
    std::optional<UnifiedSymbolAnnotation> annotation = enclosedAnnotation();
    if (!annotation)
        return nullptr;
    return std::make_shared<SVGSymbol>(std::move(*glyphs), std::move(*annotation), SVGSymbol::DrawAttachments{},
                                       SVGSymbol::ClipStrokeIndices{}, SVGSymbol::EnableVariableDraw{});
}

} // namespace TessaryShared
