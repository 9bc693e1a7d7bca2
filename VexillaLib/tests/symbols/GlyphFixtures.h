// Small outlines for the glyph tests.
#pragma once

#include "VexillaLib/symbols/Glyph.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace VexillaLib::PathTypes {
// Readable failure messages for keyframe stores.
inline void PrintTo(const ClipStrokeKeyframeStore &store, std::ostream *os)
{
    os->precision(9);
    *os << "[";
    for (const auto &set : store.backing()) {
        *os << "[";
        for (const auto &k : set)
            *os << "(" << k.flags.rawValue << " " << k.progress << " " << k.distance0.rawValue << " "
                << k.distance1.rawValue << ")";
        *os << "]";
    }
    *os << "]";
}
} // namespace VexillaLib::PathTypes

namespace GlyphFixtures {

using VexillaLib::Glyph;
using VexillaLib::Path;

// Axis-aligned rectangle; counter-clockwise (positive area, y up) unless clockwise.
inline void addRect(Path &p, double x0, double y0, double x1, double y1, bool clockwise = false)
{
    p.move({x0, y0});
    if (clockwise) {
        p.addLine({x0, y1});
        p.addLine({x1, y1});
        p.addLine({x1, y0});
    } else {
        p.addLine({x1, y0});
        p.addLine({x1, y1});
        p.addLine({x0, y1});
    }
    p.closeSubpath();
}

inline Path rect(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    Path p;
    addRect(p, x0, y0, x1, y1, clockwise);
    return p;
}

// A keyframe on subpath `subpath` from 0.1 to 0.6 of its length at progress p.
inline VexillaLib::Path::RawClipStrokeKeyframe keyframe(std::int64_t subpath, float progress)
{
    VexillaLib::Path::RawClipStrokeKeyframe k;
    k.progress = progress;
    k.distance0 = VexillaLib::Path::KeyframeDistance(subpath, 0.1);
    k.distance1 = VexillaLib::Path::KeyframeDistance(subpath, 0.6);
    return k;
}

inline Glyph glyphOf(const Path &p, std::optional<double> left, std::optional<double> right, double pointSize = 100)
{
    // The list form, so that the path's keyframes come along.
    const std::vector<Path> parts{p};
    std::optional<Glyph> g = Glyph::make(parts, left, right, VexillaLib::CompositionAnchorStore::empty, pointSize);
    EXPECT_TRUE(g.has_value());
    return *g;
}

inline void expectBounds(const Glyph &g, double minX, double minY, double maxX, double maxY)
{
    auto b = g.bounds();
    ASSERT_TRUE(b.has_value());
    EXPECT_DOUBLE_EQ(b->minX, minX);
    EXPECT_DOUBLE_EQ(b->minY, minY);
    EXPECT_DOUBLE_EQ(b->maxX, maxX);
    EXPECT_DOUBLE_EQ(b->maxY, maxY);
}

} // namespace GlyphFixtures
