/*
 * Cuts a Bézier segment in two at a parameter by repeated linear interpolation between
 * neighbouring points.
 */
#include "VexillaLib/symbols/PathUtils.h"

#include "platform/support/Fatal.h"

namespace VexillaLib {

std::pair<std::vector<Gk::Point>, std::vector<Gk::Point>> split(std::span<const Gk::Point> p, double t)
{
    auto m = [t](Gk::Point a, Gk::Point b) { return Gk::Point((b.x - a.x) * t + a.x, (b.y - a.y) * t + a.y); };
    switch (p.size()) {
    case 2: {
        const Gk::Point q0 = m(p[0], p[1]);
        return {{p[0], q0}, {q0, p[1]}};
    }
    case 3: {
        // Both halves contain r0, so they join exactly. With x values 0, 4, 4 and t = 0.5, q0 is
        // 2, q1 is 4 and r0 is 3, giving 0, 2, 3 and 3, 4, 4.
        const Gk::Point q0 = m(p[0], p[1]), q1 = m(p[1], p[2]), r0 = m(q0, q1);
        return {{p[0], q0, r0}, {r0, q1, p[2]}};
    }
    case 4: {
        const Gk::Point q0 = m(p[0], p[1]), q1 = m(p[1], p[2]), q2 = m(p[2], p[3]);
        const Gk::Point r0 = m(q0, q1), r1 = m(q1, q2), s0 = m(r0, r1);
        return {{p[0], q0, r0, s0}, {s0, r1, q2, p[3]}};
    }
    default:
        TESSARY_FATAL("Fatal error");
    }
}

} // namespace VexillaLib
