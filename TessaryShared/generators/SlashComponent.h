// A slash bar measured from its own outline: the middles of its two ends and
// its width, and the blend of two such measurements.
#pragma once

#include "platform/geometry/GkPath.h"

#include <optional>
#include <vector>

namespace TessaryShared {

struct SlashComponent {
    struct Metrics {
        // The middle of the end at which both coordinates are smaller.
        GkPoint startPoint{0, 0};
        GkPoint endPoint{0, 0};
        // The width of the bar across its centre line.
        double thickness = 0;

        // Each of the five numbers: self + (other - self) * amount.
        Metrics mixed(const Metrics &other, double amount) const;

        friend bool operator==(const Metrics &a, const Metrics &b)
        {
            return a.startPoint.x == b.startPoint.x && a.startPoint.y == b.startPoint.y
                && a.endPoint.x == b.endPoint.x && a.endPoint.y == b.endPoint.y && a.thickness == b.thickness;
        }
    };

    SlashComponent() = delete;

    // The metrics of a closed outline made of one bar running from smaller to
    // larger x and y (top left to bottom right, y pointing down), read from
    // the ends of its straight sides. None for anything else: no four corners,
    // a subpath left open, or a bar along the other diagonal or an axis.
    static std::optional<Metrics> metrics(GkPathRef slashPath);

    // a + (b - a) * amount, coordinate by coordinate.
    static GkPoint interpolate(GkPoint a, GkPoint towards, double amount);
};

// The ends of a path's straight segments in drawing order: a line adds the
// point it starts from and its end, a close the point it starts from and the
// subpath's start. A move or a curve's end is where the next one starts from;
// when lineEndsMoveOn, so is a line's end and, after a close, the subpath's
// start (otherwise a line starts from the last move or curve end).
std::vector<GkPoint> straightSegmentEnds(GkPathRef path, bool lineEndsMoveOn);
// The points without repeats (exact coordinates), in the order first met.
std::vector<GkPoint> distinctPoints(const std::vector<GkPoint> &points);

} // namespace TessaryShared
