#include "platform/geometry/PathOps.h"

#include "platform/geometry/BooleanEngine.h"
#include "platform/geometry/GeometryDetail.h"
#include "platform/geometry/QtPath.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform {

using detail::BooleanOperation;
using detail::booleanEngine;

namespace {

GkPathPtr emptyPath() { return GkPathPtr::adopt(GkPathCreateMutable()); }

Qt::FillRule qtRule(FillRule rule) { return rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill; }

// Offset curves are approximated to this threshold of Qt's stroker. Once set,
// it does not depend on the size of the coordinates (left unset, accuracy
// does): a circle of radius 100 stroked 10 wide stays within 0.007 of the true
// offset, against 0.37 at a threshold of 0.25.
constexpr double kStrokeCurveThreshold = 0.01;
constexpr double kDefaultMiterLimit = 10;

} // namespace

bool containsPoint(GkPathRef path, GkPoint point, FillRule rule)
{
    if (!detail::isFinite(point))
        return false;
    std::optional<detail::FiniteExtent> extent = detail::finiteExtent({path});
    if (!extent || !extent->contains(point))
        return false;
    double scale = detail::workingScale(extent->halfSize()) / 2;
    GkAffineTransform t = GkAffineTransformMakeScale(scale, scale);
    QPainterPath q = toQPainterPath(path, &t);
    q.setFillRule(qtRule(rule));
    return q.contains(QPointF(point.x * scale, point.y * scale));
}

bool intersectsRect(GkPathRef path, GkRect rect, FillRule rule)
{
    const GkPoint far{rect.origin.x + rect.size.width, rect.origin.y + rect.size.height};
    if (!detail::isFinite(rect.origin) || !detail::isFinite(far))
        return false;
    std::optional<detail::FiniteExtent> extent = detail::finiteExtent({path});
    if (!extent)
        return false;
    double scale = detail::workingScale(extent->halfSize()) / 2;
    GkAffineTransform t = GkAffineTransformMakeScale(scale, scale);
    QPainterPath q = toQPainterPath(path, &t);
    q.setFillRule(qtRule(rule));
    const QRectF r = QRectF(QPointF(rect.origin.x * scale, rect.origin.y * scale), QPointF(far.x * scale, far.y * scale))
                         .normalized();
    return q.intersects(r);
}

GkPathPtr unionOf(GkPathRef a, GkPathRef b, FillRule rule)
{
    return booleanEngine().combine(BooleanOperation::unite, a, b, rule);
}

GkPathPtr subtracting(GkPathRef a, GkPathRef b, FillRule rule)
{
    return booleanEngine().combine(BooleanOperation::subtract, a, b, rule);
}

GkPathPtr intersection(GkPathRef a, GkPathRef b, FillRule rule)
{
    return booleanEngine().combine(BooleanOperation::intersect, a, b, rule);
}

GkPathPtr normalized(GkPathRef path, FillRule rule)
{
    return booleanEngine().combine(BooleanOperation::normalize, path, nullptr, rule);
}

bool intersects(GkPathRef a, GkPathRef b, FillRule rule) { return booleanEngine().overlaps(a, b, rule); }

// The stroker's own outline, not normalised: its contours overlap where the
// pen crosses itself, and are meant to be filled with the non-zero rule.
// Callers that need disjoint contours pass it through normalized().
GkPathPtr strokedPath(GkPathRef path, double width, LineCap cap, LineJoin join, double miterLimit)
{
    // Qt would stroke a width of 0 or less as 1.
    if (!(width > 0) || !std::isfinite(width))
        return emptyPath();
    std::optional<detail::FiniteExtent> extent = detail::finiteExtent({path});
    if (!extent)
        return emptyPath();
    double scale = detail::workingScale(std::max(extent->halfSize(), width / 2)) / 2;
    if (!std::isfinite(width * scale))
        return emptyPath();
    GkAffineTransform up = GkAffineTransformMakeScale(scale, scale);
    GkAffineTransform down = GkAffineTransformMakeScale(1 / scale, 1 / scale);

    QPainterPathStroker stroker;
    stroker.setWidth(width * scale);
    stroker.setCurveThreshold(kStrokeCurveThreshold);
    switch (cap) {
    case LineCap::butt: stroker.setCapStyle(Qt::FlatCap); break;
    case LineCap::round: stroker.setCapStyle(Qt::RoundCap); break;
    case LineCap::square: stroker.setCapStyle(Qt::SquareCap); break;
    }
    switch (join) {
    // Qt::MiterJoin ignores the limit and cuts long miters short; the SVG
    // flavour bevels a join whose miter length exceeds limit x width, which is
    // the ratio the limit is given as. A right angle has exactly the ratio
    // sqrt(2), a common limit, so the comparison gets a hair of slack against
    // rounding in the stroker's intersection.
    case LineJoin::miter: stroker.setJoinStyle(Qt::SvgMiterJoin); break;
    case LineJoin::round: stroker.setJoinStyle(Qt::RoundJoin); break;
    case LineJoin::bevel: stroker.setJoinStyle(Qt::BevelJoin); break;
    }
    double limit = std::isnan(miterLimit) ? kDefaultMiterLimit : std::clamp(miterLimit, 0.0, 1e9);
    stroker.setMiterLimit(limit * (1 + 1e-9));

    QPainterPath outline = stroker.createStroke(toQPainterPath(path, &up));
    return fromQPainterPath(outline, &down, ContourClosing::everyContour);
}

} // namespace Platform
