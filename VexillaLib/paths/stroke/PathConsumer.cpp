/*
 * Walks a platform path and turns each element into the matching consumer call, with the consumer
 * passed through the callback's untyped info pointer.
 */
#include "VexillaLib/paths/stroke/PathConsumer.h"

namespace Qv::Path {

void apply_path(GkPathRef path, Consumer &consumer)
{
    GkPathApply(path, &consumer, [](void *info, const GkPathElement *e) {
        auto &c = *static_cast<Consumer *>(info);
        // A close element has no points, so its case must not read p.
        const GkPoint *p = e->points;
        switch (e->type) {
        case kGkPathElementMoveToPoint: c.moveto(p[0]); break;
        case kGkPathElementAddLineToPoint: c.lineto(p[0]); break;
        case kGkPathElementAddQuadCurveToPoint: c.quadto(p[0], p[1]); break;
        case kGkPathElementAddCurveToPoint: c.cubeto(p[0], p[1], p[2]); break;
        case kGkPathElementCloseSubpath: c.closepath(); break;
        default: break;
        }
    });
}

} // namespace Qv::Path
