// Renderings whose layers carry the tags the derived-symbol constructors give:
// each layer one outline of its own (a rectangle unless given), its tags, a
// motion group and a colour.
#pragma once

#include "TessaryShared/animation/MorphalReplaceAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace TessaryShared::Fixtures {

struct TaggedLayer {
    std::set<std::string> tags;
    std::vector<GkPoint> outline = {};
    std::int64_t motionGroup = 0;
    ColorName color = ColorName::labelColor;
    bool hasTies = false;
    // The first and third edges as (straight) curves: the ends of a bar.
    bool curvedEnds = false;
};

inline std::vector<GkPoint> box(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// A bar of half width r between two points of the down-right diagonal, as a
// slash is drawn: its end at `to`, a side, its end at `from`, the other side
// (draw it with curvedEnds).
inline std::vector<GkPoint> diagonalBar(GkPoint from, GkPoint to, double r = 4)
{
    const double a = r / std::sqrt(2.0);
    return {{to.x - a, to.y + a}, {to.x + a, to.y - a}, {from.x + a, from.y - a}, {from.x - a, from.y + a}};
}

inline SymbolRenderingInfo taggedSymbol(const std::vector<TaggedLayer> &specs)
{
    using Operation = SymbolRenderingInfo::Operation;
    Platform::GkMutablePathPtr path;
    std::vector<ConstructedLayer<Operation>> layers;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const TaggedLayer &spec = specs[i];
        const std::vector<GkPoint> outline =
            spec.outline.empty() ? box(4.0 * static_cast<double>(i), -70, 3, 70) : spec.outline;
        path.moveTo(outline[0].x, outline[0].y);
        for (std::size_t k = 1; k < outline.size(); ++k) {
            const GkPoint p = outline[k];
            if (spec.curvedEnds && k % 2 == 1)
                path.cubicTo(outline[k - 1].x, outline[k - 1].y, p.x, p.y, p.x, p.y);
            else
                path.lineTo(p.x, p.y);
        }
        path.close();
        std::optional<RailRoadTieStore> ties;
        if (spec.hasTies) {
            ties = RailRoadTieStore();
            ties->regular.ties.push_back(RailRoadTie({0, 0}, {1, 1}));
        }
        Operation operation(DrawMode::fill(ColorDescriptor(spec.color)), spec.motionGroup, false, false, spec.tags,
                            ties, false, false, GradientInfo());
        layers.emplace_back(operation, ConstructedShape::subpathIndices({SubpathIndex(static_cast<int>(i))}));
    }
    const SymbolRenderingMetrics metrics(HaldenWeight::regular, 100, HaldenScale::small);
    return SymbolRenderingInfo(UnifiedSymbolAnnotation(), SymbolPath(metrics, path, 80, 70), std::nullopt,
                               SymbolRenderingInfo::LayerSet(std::move(layers)), std::nullopt);
}

// Plain layers that all carry one name.
inline SymbolRenderingInfo plainSymbol(const std::string &name, std::size_t count)
{
    return taggedSymbol(std::vector<TaggedLayer>(count, TaggedLayer{.tags = {name}}));
}

} // namespace TessaryShared::Fixtures
