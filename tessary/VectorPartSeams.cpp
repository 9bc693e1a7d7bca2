// Built into the export part alone: the geometry services of PathOps.h and
// the PDF writer, served by the vector part (see VectorPart.h). Defined
// here, the linker takes no object of the path library's or the painting
// library's users into the export part; a second definition would fail its
// link.
#include "tessary/VectorPart.h"

namespace Platform {

using tessary::VectorPart::entries;

bool containsPoint(GkPathRef path, GkPoint point, FillRule rule) { return entries().containsPoint(path, point, rule); }

GkPathPtr unionOf(GkPathRef a, GkPathRef b, FillRule rule) { return entries().unionOf(a, b, rule); }

GkPathPtr subtracting(GkPathRef a, GkPathRef b, FillRule rule) { return entries().subtracting(a, b, rule); }

GkPathPtr intersection(GkPathRef a, GkPathRef b, FillRule rule) { return entries().intersection(a, b, rule); }

GkPathPtr normalized(GkPathRef path, FillRule rule) { return entries().normalized(path, rule); }

bool intersects(GkPathRef a, GkPathRef b, FillRule rule) { return entries().intersects(a, b, rule); }

bool intersectsRect(GkPathRef path, GkRect rect, FillRule rule) { return entries().intersectsRect(path, rect, rule); }

GkPathPtr strokedPath(GkPathRef path, double width, LineCap cap, LineJoin join, double miterLimit)
{
    return entries().strokedPath(path, width, cap, join, miterLimit);
}

} // namespace Platform

namespace tessary {

std::optional<QByteArray> writePDF(const TessaryShared::SymbolImages::PDFPage &page)
{
    return VectorPart::entries().writePDF(page);
}

} // namespace tessary
