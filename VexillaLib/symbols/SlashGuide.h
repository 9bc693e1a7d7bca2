// The centre line of a slashed symbol's bar, and the capsule outlines drawn
// around it: a wide one for bar plus gap, a narrow one for the bar.
#pragma once

#include "VexillaLib/paths/SymbolCoding.h"
#include "VexillaLib/symbols/Symbol.h"

#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "platform/geometry/GkPathPtr.h"

namespace VexillaLib {

struct SlashGuide {
    Gk::Point p0;
    Gk::Point p1;

    // The wide and the narrow capsule at the configuration's interpolation
    // scalars, for a glyph drawn at pointSize. A mini configuration stops the process.
    Platform::GkPathPtr gkPath(const Symbol::Configuration &config, double pointSize) const;

    // {"p0": [x, y], "p1": [x, y]}
    Coding::Json encode() const;
    static SlashGuide decode(const Coding::Json &json);

    friend bool operator==(const SlashGuide &, const SlashGuide &) = default;
};

// A new path holding the closed capsule of wideWidth around p0-p1, then the one
// of narrowWidth. Each runs counter-clockwise (y up) as move, cubic, cubic, line,
// cubic, cubic, close. Equal points give circles: the bar then runs along x.
Platform::GkPathPtr capsulePath(Gk::Point p0, Gk::Point p1, double narrowWidth, double wideWidth);

} // namespace VexillaLib
