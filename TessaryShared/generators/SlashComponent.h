// A slash bar measured from its own outline: the middles of its two ends and
// its width, and the blend of two such measurements.
#pragma once

#include "platform/geometry/GkPath.h"

#include <optional>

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

} // namespace TessaryShared
