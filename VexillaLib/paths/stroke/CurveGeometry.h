// Segment geometry shared by the path value and the stroke engine: lines,
// quadratics and cubics with evaluation, tangents, splitting, arc length and
// the parameter at an arc length. Cubic lengths walk a forward-differenced
// polyline; quadratic lengths subdivide. Both must stay exactly as they are:
// keyframe ends measured here and in the engine have to land on the same spot.
#pragma once

#include "platform/geometry/GkPath.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Gk {

struct Vector {
    double x = 0;
    double y = 0;

    constexpr Vector() = default;
    constexpr Vector(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vector operator+(Vector o) const { return {x + o.x, y + o.y}; }
    constexpr Vector operator-(Vector o) const { return {x - o.x, y - o.y}; }
    constexpr Vector operator-() const { return {-x, -y}; }
    constexpr Vector operator*(double s) const { return {x * s, y * s}; }
    constexpr Vector operator/(double s) const { return {x / s, y / s}; }
    constexpr Vector &operator+=(Vector o) { x += o.x; y += o.y; return *this; }
    constexpr Vector &operator-=(Vector o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector &) const = default;

    constexpr double squared_length() const { return x * x + y * y; }
    double length() const { return std::sqrt(x * x + y * y); }
};

constexpr Vector operator*(double s, Vector v) { return {s * v.x, s * v.y}; }
constexpr double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y; }
constexpr double cross(Vector a, Vector b) { return a.x * b.y - a.y * b.x; }

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    constexpr Point(GkPoint p) : x(p.x), y(p.y) {}
    constexpr operator GkPoint() const { return {x, y}; }

    constexpr Point operator+(Vector v) const { return {x + v.x, y + v.y}; }
    constexpr Point operator-(Vector v) const { return {x - v.x, y - v.y}; }
    constexpr Vector operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point &operator+=(Vector v) { x += v.x; y += v.y; return *this; }
    constexpr bool operator==(const Point &) const = default;

    // The point as a vector from the origin.
    constexpr Vector vector() const { return {x, y}; }
};

// a + (b - a) * t, per coordinate.
constexpr Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline double distance(Point a, Point b) { return (b - a).length(); }

struct LineSegment {
    Point p0;
    Point p1;

    constexpr LineSegment() = default;
    constexpr LineSegment(Point a, Point b) : p0(a), p1(b) {}

    constexpr Point start_point() const { return p0; }
    constexpr Point end_point() const { return p1; }
    double length() const { return distance(p0, p1); }
    constexpr Point evaluate(double t) const { return lerp(p0, p1, t); }
    constexpr Vector derivative(double) const { return p1 - p0; }
    // Parameter at arc length d: 0 for d <= 0, 1 at or past the end.
    double index(double d) const;
    std::pair<LineSegment, LineSegment> split(double t) const;
};

struct Quadratic {
    Point p0, p1, p2;
    Vector b; // 2·(p1 − p0)
    Vector a; // p2 − 2·p1 + p0; the curve is a·t² + b·t + p0

    Quadratic() = default;
    Quadratic(Point q0, Point q1, Point q2);

    Point start_point() const { return p0; }
    Point end_point() const { return p2; }
    // Rectangle of the control points.
    GkRect bounds() const;
    Point evaluate(double t) const;
    Vector derivative(double t) const;
    bool is_flat_(double tolerance) const;
    // Arc length by subdivision; callers start at depth 0.
    double length(int depth = 0) const;
    std::pair<Quadratic, Quadratic> split(double t) const;
    // Parameter at arc length d, by bisection to 1e-4.
    double index(double d) const;
};

struct Cubic {
    Point p0, p1, p2, p3;
    Vector c1; // 3·(p1 − p0)
    Vector c2; // 3·(p2 − 2·p1 + p0)
    Vector c3; // p3 − 3·p2 + 3·p1 − p0; the curve is c3·t³ + c2·t² + c1·t + p0

    Cubic() = default;
    Cubic(Point q0, Point q1, Point q2, Point q3);

    Point start_point() const { return p0; }
    Point end_point() const { return p3; }
    GkRect bounds() const;
    Point evaluate(double t) const;
    // The end tangents at exactly 0 and 1, so degenerate handles still give a direction.
    Vector derivative(double t) const;
    Vector tangent_at_0() const;
    Vector tangent_at_1() const;
    Vector second_derivative(double t) const;
    double curvature(double t) const;
    bool is_flat_(double tolerance) const;
    double length(double tolerance) const;
    double index(double d, double tolerance) const;
    std::pair<Cubic, Cubic> split(double t) const;
    // For one coordinate's c3 and c2: (found, t) with t in (0, 1), else (false, -1).
    static std::pair<bool, double> get_inflection_point(double k3, double k2);
    // Parameters in (0, 1) where a coordinate's second derivative vanishes; -1 for none.
    std::pair<double, double> inflection_points_classic() const;
    double squared_distance(double t) const;
    // Whether the curve passes within tolerance of point; t is a first guess.
    bool is_near(Point point, double t, double tolerance) const;
};

} // namespace Gk

namespace Qv {

// Forward differencing over a cubic in n equal parameter steps.
class CubicIterator {
public:
    CubicIterator(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, int n);

    // Steps for the given flatness tolerance (Wang's bound), 0 when none are
    // needed or the bound is not finite, at most 1024.
    static int segment_count(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, double tolerance);

    Gk::Point point() const { return point_; }
    // Moves one step along and returns the new point.
    Gk::Point next();

private:
    Gk::Point point_;
    Gk::Vector first_, second_, third_;
};

double cubic_length(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, double tolerance);
double cubic_index(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, double d, double tolerance);

} // namespace Qv
