// The few geometry calls the stages make on a segment, one overload per
// segment kind, so the cutting code is written once for all three.
#pragma once

#include "VexillaLib/paths/stroke/PathConsumer.h"

namespace Qv::Path::segment {

// Cubics are measured and indexed with this flatness tolerance everywhere in the engine.
inline constexpr double kCubicTolerance = 0.5;

inline double index(const Gk::LineSegment &s, double d) { return s.index(d); }
inline double index(const Gk::Quadratic &s, double d) { return s.index(d); }
inline double index(const Gk::Cubic &s, double d) { return s.index(d, kCubicTolerance); }

inline double length(const Gk::LineSegment &s) { return s.length(); }
inline double length(const Gk::Quadratic &s) { return s.length(0); }
inline double length(const Gk::Cubic &s) { return s.length(kCubicTolerance); }

inline Vector start_tangent(const Gk::LineSegment &s) { return s.p1 - s.p0; }
inline Vector start_tangent(const Gk::Quadratic &s) { return s.derivative(0); }
inline Vector start_tangent(const Gk::Cubic &s) { return s.derivative(0); }

inline Vector end_tangent(const Gk::LineSegment &s) { return s.p1 - s.p0; }
inline Vector end_tangent(const Gk::Quadratic &s) { return s.derivative(1); }
inline Vector end_tangent(const Gk::Cubic &s) { return s.derivative(1); }

inline Point point_at(const Gk::LineSegment &s, double d)
{
    return s.evaluate(s.index(d));
}
inline Point point_at(const Gk::Quadratic &s, double d) { return s.evaluate(s.index(d)); }
inline Point point_at(const Gk::Cubic &s, double d) { return s.evaluate(s.index(d, kCubicTolerance)); }

// Every control leg at most 1e-4 long.
inline bool degenerate(const Gk::LineSegment &s) { return (s.p1 - s.p0).squared_length() <= 1e-8; }
inline bool degenerate(const Gk::Quadratic &s)
{
    return (s.p1 - s.p0).squared_length() <= 1e-8 && (s.p2 - s.p1).squared_length() <= 1e-8;
}
inline bool degenerate(const Gk::Cubic &s)
{
    return (s.p1 - s.p0).squared_length() <= 1e-8 && (s.p2 - s.p1).squared_length() <= 1e-8
        && (s.p3 - s.p2).squared_length() <= 1e-8;
}

// Sends the segment's points after its start.
inline void send(Consumer &c, const Gk::LineSegment &s) { c.lineto(s.p1); }
inline void send(Consumer &c, const Gk::Quadratic &s) { c.quadto(s.p1, s.p2); }
inline void send(Consumer &c, const Gk::Cubic &s) { c.cubeto(s.p1, s.p2, s.p3); }

} // namespace Qv::Path::segment
