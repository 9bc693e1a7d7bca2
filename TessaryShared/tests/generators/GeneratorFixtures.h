// Small symbols for the generator tests: outlines made of rectangles and rings
// (two circles) in glyph coordinates (y up, point size 100), three masters
// that differ by a stroke width, and renderable symbols over them with or
// without an annotation.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/tests/PathTestSupport.h"
#include "platform/support/Uuid.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GeneratorTesting {

using namespace TessaryShared;

// A closed rectangle of lines.
inline void addRect(Platform::GkMutablePathPtr &path, double x, double y, double w, double h)
{
    path.moveTo(x, y);
    path.lineTo(x + w, y);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.close();
}

// A closed circle of four cubic curves.
using PathTestSupport::addCircle;

// A stroked ring: outer circle, then inner circle.
inline void addRing(Platform::GkMutablePathPtr &path, double cx, double cy, double r, double width)
{
    addCircle(path, cx, cy, r);
    addCircle(path, cx, cy, r - width);
}

inline double strokeWidth(MainWeight weight)
{
    switch (weight) {
    case MainWeight::ultralight: return 2;
    case MainWeight::black: return 10;
    default: return 6;
    }
}

// The three small masters, each glyph made from the outline of its weight
// with margins of 5 on both sides.
inline VexillaLib::SimpleSymbol masters(const std::string &name,
                                        const std::function<void(Platform::GkMutablePathPtr &, double)> &draw)
{
    VexillaLib::SimpleSymbol symbol(name);
    for (MainWeight weight : MainWeight::allCases()) {
        Platform::GkMutablePathPtr path;
        draw(path, strokeWidth(weight));
        const SymbolRenderingMetrics metrics = SymbolRenderingMetrics::templateDefault(weight);
        auto glyph = VexillaLib::Glyph::make(path, 5.0, 5.0, VexillaLib::CompositionAnchorStore::empty, 100);
        symbol.setRepresentation(glyph, {metrics.scale.vxlScale(), metrics.weight.vxlWeight()});
    }
    return symbol;
}

inline std::shared_ptr<const RenderableSymbol> renderable(VexillaLib::SimpleSymbol symbol,
                                                          std::optional<UnifiedSymbolAnnotation> annotation)
{
    return std::make_shared<RenderableSymbolSnapshot>(
        SymbolOutlines::fromSVGSymbol(Platform::Uuid::random(), std::move(symbol)), std::move(annotation),
        std::nullopt, std::make_shared<DrawCache>());
}

// A ring of radius 45 around (50, 35): two subpaths.
inline VexillaLib::SimpleSymbol ringSymbol()
{
    return masters("ring", [](Platform::GkMutablePathPtr &p, double w) { addRing(p, 50, 35, 45, w); });
}

// A filled disc of radius 45 around (50, 35): one subpath.
inline VexillaLib::SimpleSymbol discSymbol()
{
    return masters("disc", [](Platform::GkMutablePathPtr &p, double) { addCircle(p, 50, 35, 45); });
}

// Three bars side by side: three subpaths.
inline VexillaLib::SimpleSymbol barsSymbol()
{
    return masters("bars", [](Platform::GkMutablePathPtr &p, double w) {
        for (int i = 0; i < 3; ++i)
            addRect(p, 20.0 * i, 0, w, 60);
    });
}

// Three upright bars inside the ring's area.
inline void addBars(Platform::GkMutablePathPtr &p, double w)
{
    for (int i = 0; i < 3; ++i)
        addRect(p, 30.0 + 15.0 * i, 10, w, 50);
}

// The ring, then three bars inside it: five subpaths, the ring's first.
inline VexillaLib::SimpleSymbol ringAroundBars()
{
    return masters("ring.bars", [](Platform::GkMutablePathPtr &p, double w) {
        addRing(p, 50, 35, 45, w);
        addBars(p, w);
    });
}

// The same drawn bars first: the ring's subpaths are 3 and 4.
inline VexillaLib::SimpleSymbol barsInsideRing()
{
    return masters("bars.ring", [](Platform::GkMutablePathPtr &p, double w) {
        addBars(p, w);
        addRing(p, 50, 35, 45, w);
    });
}

// A bar of half width r with round ends around the centre line from `from`
// to `to`, drawn as a slash bar is: an end of two quarter cubics, a side, the
// other end, and the close as the second side.
inline void addCapsule(Platform::GkMutablePathPtr &path, GkPoint from, GkPoint to, double r)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const GkPoint u{(to.x - from.x) / length * r, (to.y - from.y) / length * r};
    const GkPoint n{-u.y, u.x};
    const double k = 0.5523;
    auto at = [](GkPoint p, GkPoint a, double s, GkPoint b, double t) {
        return GkPoint{p.x + a.x * s + b.x * t, p.y + a.y * s + b.y * t};
    };
    auto cubic = [&path](GkPoint c1, GkPoint c2, GkPoint end) { path.cubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y); };
    const GkPoint start = at(from, n, 1, u, 0);
    path.moveTo(start.x, start.y);
    cubic(at(from, n, 1, u, -k), at(from, u, -1, n, k), at(from, u, -1, n, 0));
    cubic(at(from, u, -1, n, -k), at(from, n, -1, u, -k), at(from, n, -1, u, 0));
    const GkPoint side = at(to, n, -1, u, 0);
    path.lineTo(side.x, side.y);
    cubic(at(to, n, -1, u, k), at(to, u, 1, n, -k), at(to, u, 1, n, 0));
    cubic(at(to, u, 1, n, k), at(to, n, 1, u, k), at(to, n, 1, u, 0));
    path.close();
}

// A badge of three subpaths around (20, 20): an eraser disc of radius 20, a
// platter disc of radius 16 and an upright bar on the platter.
inline VexillaLib::SimpleSymbol badgeSymbol()
{
    return masters("badge.plus", [](Platform::GkMutablePathPtr &p, double w) {
        addCircle(p, 20, 20, 20);
        addCircle(p, 20, 20, 16);
        addRect(p, 20 - w / 2, 10, w, 20);
    });
}

// The badge's annotation: L0 the eraser, L1 the platter, and a shape group S2
// holding L3, the content cut out of the platter (white in multicolour).
inline UnifiedSymbolAnnotation badgeLayers()
{
    using UnifiedTreeTesting::drawing;
    UnifiedTreeTesting::TreeBuilder b;
    b.layer("root", drawing().erasing(), {0});
    b.layer("root", drawing().withMulticolorName(ColorName::systemGreenColor), {1});
    const std::string shapes = b.shapeGroup("root", drawing());
    b.layer(shapes, drawing().erasing().withMulticolorName(ColorName::white), {2});
    return b.annotation(UnifiedSymbolAnnotation::VariableColorOrder::backToFront);
}

} // namespace GeneratorTesting
