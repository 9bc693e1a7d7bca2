// Mixing raw glyphs: the difference between two raw glyphs, adding scaled
// differences to a raw glyph, and the vertical scaling of the larger scales.
#pragma once

#include "VexillaLib/symbols/RawGlyph.h"

#include "VexillaLib/paths/stroke/CurveGeometry.h"

#include <optional>
#include <utility>
#include <vector>

namespace VexillaLib {

// x' = scaleFactor * x, y' = scaleFactor * y + shiftFactor * pointSize.
struct GlyphTransform {
    double scaleFactor = 1;
    double shiftFactor = 0;

    GkAffineTransform affineTransform(double pointSize) const
    {
        return GkAffineTransformMake(scaleFactor, 0, 0, scaleFactor, 0, shiftFactor * pointSize);
    }
};

// target - origin, field by field.
struct DeltaGlyph {
    std::vector<Gk::Vector> deltas; // one per path point
    std::vector<double> miscDeltas; // over miscValues()
    std::pair<Gk::Vector, Gk::Vector> slash; // a missing slash counts as two zero points
    double dxAdvance = 0;
    double dyAscender = 0;
    double dyDescender = 0;

    // None when the point counts differ, the composition anchor stores are
    // not compatible, or the misc lists differ in length.
    static std::optional<DeltaGlyph> make(const RawGlyph &origin, const RawGlyph &target);
};

// The numbers a delta moves besides the points, in this order: rotate anchor
// x, y; per draw attachment progress, start progress, anchor x, y; the
// composition anchors' points in delta order (an absent store counts as empty).
std::vector<double> miscValues(const RawGlyph &raw);

// Every moved value gets delta * scalar as one fused multiply-add; the point
// size does not change.
void apply(RawGlyph &raw, const DeltaGlyph &delta, double scalar);
// Walks the misc values in order, stopping at the first item the list has too
// few numbers for. Progress values are added in single precision.
void applyMiscDeltas(RawGlyph &raw, const std::vector<double> &miscDeltas, double scalar);
// Points, anchors, attachment anchors, composition anchors and slash through
// the transform; the advance scales; point size, ascender and descender stay.
void apply(RawGlyph &raw, const GlyphTransform &transform);

} // namespace VexillaLib
