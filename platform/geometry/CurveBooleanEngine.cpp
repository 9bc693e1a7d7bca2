// The boolean engine in use: curve-preserving, with the flattening engine as
// the fallback for inputs it refuses.
//
// Outline of one operation, in working units (operands moved near the origin
// when far from it, and scaled by a power of two to an extent W in
// [2048, 4096), so that every tolerance is a fixed fraction of W and the way
// back is exact):
//  1. Every contour of both operands, closed, is cut into pieces monotone in x
//     and y. A monotone piece cannot cross itself, its tight bounds are the box
//     of its ends, and a horizontal ray meets it at most once.
//  2. Pieces are cut where they cross or touch one another; where two pieces
//     run along each other, only at the ends of the shared stretch.
//  3. Cut points closer than kSnapRatio * W become one vertex, and pieces
//     smaller than kTinyRatio * W shrink to a point. Pieces that join the same
//     vertices along the same curve become one edge, which remembers how many
//     times each operand runs along it, and in which direction.
//  4. The edges divide the plane into faces. The winding numbers of both
//     operands in every face follow from those of the outer face of each
//     connected group of edges (read by a ray from just beside the group),
//     since across an edge they change by what the edge contributes. Faces
//     that disagree with each other make the input refused.
//  5. Edges with the result inside on one side only are kept, turned so that
//     the inside is on their left, and walked into contours, taking the
//     leftmost turn at every vertex. Pieces of one original segment that follow
//     each other are joined back into one segment, and lines that run straight
//     on into one line.
// Where the faces cannot be made out (curves that fold and graze at cusps, as
// stroked outlines do), the whole operation is tried again with coarser
// snapping, twice, before the input is refused.
#include "platform/geometry/CurveBooleanEngine.h"

#include "platform/geometry/GeometryDetail.h"
#include "platform/support/Log.h"

#include <2geom/bezier-curve.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::detail {

namespace {

// Tolerances, as fractions of the working extent W.
constexpr double kSnapRatio = 1e-7;          // points this close are one vertex
constexpr double kStraightRatio = 1e-9;      // a line bending less than this runs straight on
constexpr double kTinyRatio = 4e-6;          // pieces smaller than this shrink to a point
constexpr double kLeafRatio = 2e-4;          // the crossing search refines boxes this small
constexpr double kSliverAreaRatio = 1e-12;   // of W^2: contours below it are slivers

constexpr size_t kMaxPieces = 20000;         // monotone pieces of both operands together
constexpr int kMaxSearchNodes = 20000;       // boxes compared for one pair of pieces
constexpr size_t kMaxCandidatesPerPair = 256; // meeting points found before grazing ones are merged
constexpr size_t kMaxCrossingsPerPair = 16;   // two cubics cross at most 9 times

// ---- points and Béziers ------------------------------------------------------

struct Vec {
    double x = 0, y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
// Working coordinates stay far from overflow, so no hypot.
double length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double distance(Vec a, Vec b) { return length(a - b); }
Vec lerp(Vec a, Vec b, double t) { return a + t * (b - a); }
bool isFinite(Vec a) { return std::isfinite(a.x) && std::isfinite(a.y); }

struct Box {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(Vec p)
    {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    bool overlaps(const Box &o, double slack) const
    {
        return minX <= o.maxX + slack && o.minX <= maxX + slack && minY <= o.maxY + slack && o.minY <= maxY + slack;
    }
    bool contains(Vec p, double slack) const
    {
        return p.x >= minX - slack && p.x <= maxX + slack && p.y >= minY - slack && p.y <= maxY + slack;
    }
    double diagonal() const { return std::sqrt((maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY)); }
};

// A line, quadratic or cubic by its control points.
struct Bezier {
    int order = 1;
    Vec p[4];

    static Bezier line(Vec a, Vec b) { return {1, {a, b}}; }
    Vec start() const { return p[0]; }
    Vec end() const { return p[order]; }

    Vec at(double t) const
    {
        Vec q[4];
        std::copy(p, p + order + 1, q);
        for (int level = order; level > 0; --level)
            for (int i = 0; i < level; ++i)
                q[i] = lerp(q[i], q[i + 1], t);
        return q[0];
    }

    Vec derivative(double t) const
    {
        Vec d[3];
        for (int i = 0; i < order; ++i)
            d[i] = double(order) * (p[i + 1] - p[i]);
        for (int level = order - 1; level > 0; --level)
            for (int i = 0; i < level; ++i)
                d[i] = lerp(d[i], d[i + 1], t);
        return d[0];
    }

    // Both halves share the point at t exactly.
    std::pair<Bezier, Bezier> split(double t) const
    {
        Bezier left{order, {}}, right{order, {}};
        Vec q[4];
        std::copy(p, p + order + 1, q);
        left.p[0] = q[0];
        right.p[order] = q[order];
        for (int level = order; level > 0; --level) {
            for (int i = 0; i < level; ++i)
                q[i] = lerp(q[i], q[i + 1], t);
            left.p[order - level + 1] = q[0];
            right.p[level - 1] = q[level - 1];
        }
        return {left, right};
    }

    Bezier reversed() const
    {
        Bezier r{order, {}};
        for (int i = 0; i <= order; ++i)
            r.p[i] = p[order - i];
        return r;
    }

    // The curve between t0 and t1, reversed when t0 > t1.
    Bezier portion(double t0, double t1) const
    {
        if (t0 > t1)
            return portion(t1, t0).reversed();
        if (t0 <= 0 && t1 >= 1)
            return *this;
        Bezier r = t1 < 1 ? split(t1).first : *this;
        if (t0 > 0)
            r = r.split(t0 / t1).second;
        return r;
    }

    // The same curve with its ends moved (by at most a snapping distance);
    // control points next to an end move along with it.
    Bezier withEnds(Vec a, Vec b) const
    {
        Bezier r = *this;
        Vec da = a - p[0], db = b - p[order];
        r.p[0] = a;
        r.p[order] = b;
        if (order == 2)
            r.p[1] = p[1] + 0.5 * (da + db);
        if (order == 3) {
            r.p[1] = p[1] + da;
            r.p[2] = p[2] + db;
        }
        return r;
    }

    Box hull() const
    {
        Box b;
        for (int i = 0; i <= order; ++i)
            b.add(p[i]);
        return b;
    }

    // The integral of (x dy - y dx) / 2 along the curve: its share of a
    // contour's signed area. Three Gauss points are exact up to degree 5.
    double areaTerm() const
    {
        static const double nodes[3] = {0.5 - 0.5 * 0.7745966692414834, 0.5, 0.5 + 0.5 * 0.7745966692414834};
        static const double weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
        if (order == 1)
            return cross(p[0], p[1]) / 2;
        double sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += weights[i] * cross(at(nodes[i]), derivative(nodes[i]));
        return sum / 2;
    }
};

// Roots in (0, 1) of a t^2 + b t + c, found stably.
void quadraticRoots(double a, double b, double c, std::vector<double> &out)
{
    auto keep = [&](double t) {
        if (t > 1e-9 && t < 1 - 1e-9 && std::isfinite(t))
            out.push_back(t);
    };
    double scale = std::max({std::abs(a), std::abs(b), std::abs(c)});
    if (scale == 0)
        return;
    if (std::abs(a) <= 1e-12 * scale) {
        if (b != 0)
            keep(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    if (disc < 0)
        return;
    double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    if (q != 0) {
        keep(q / a);
        keep(c / q);
    } else {
        keep(-b / (2 * a));
    }
}

// Parameters where the curve turns in x or in y.
std::vector<double> turningParams(const Bezier &bez)
{
    std::vector<double> ts;
    for (int axis = 0; axis < 2; ++axis) {
        auto v = [&](int i) { return axis == 0 ? bez.p[i].x : bez.p[i].y; };
        if (bez.order == 2) {
            // B'(t) / 2 = (p1 - p0) (1 - t) + (p2 - p1) t
            double d0 = v(1) - v(0), d1 = v(2) - v(1);
            quadraticRoots(0, d1 - d0, d0, ts);
        } else if (bez.order == 3) {
            // B'(t) / 3 = d0 (1 - t)^2 + 2 d1 (1 - t) t + d2 t^2
            double d0 = v(1) - v(0), d1 = v(2) - v(1), d2 = v(3) - v(2);
            quadraticRoots(d0 - 2 * d1 + d2, 2 * (d1 - d0), d0, ts);
        }
    }
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end(), [](double a, double b) { return b - a < 1e-9; }), ts.end());
    return ts;
}

// The parameter of the point of bez nearest to p.
double nearestParam(const Bezier &bez, Vec p)
{
    Geom::Point q(p.x, p.y);
    auto pt = [&](int i) { return Geom::Point(bez.p[i].x, bez.p[i].y); };
    switch (bez.order) {
    case 1: {
        Vec d = bez.p[1] - bez.p[0];
        double len2 = dot(d, d);
        return len2 > 0 ? std::clamp(dot(p - bez.p[0], d) / len2, 0.0, 1.0) : 0.0;
    }
    case 2: return Geom::QuadraticBezier(pt(0), pt(1), pt(2)).nearestTime(q);
    default: return Geom::CubicBezier(pt(0), pt(1), pt(2), pt(3)).nearestTime(q);
    }
}

double distanceTo(const Bezier &bez, Vec p) { return distance(bez.at(nearestParam(bez, p)), p); }

// ---- the working frame -------------------------------------------------------

struct Frame : WorkingFrame {
    double size = 0; // W, the larger side of the operands' extent, in working units
    double snap = 0;
    double tiny = 0;
    double sliverArea = 0;
};

std::optional<Frame> frameFor(std::initializer_list<GkPathRef> paths)
{
    std::optional<WorkingFrame> working = workingFrameFor(paths);
    if (!working)
        return std::nullopt;
    Frame f;
    static_cast<WorkingFrame &>(f) = *working;
    f.size = f.halfSize * f.scale * 2; // halfSize * 2 may overflow
    f.snap = kSnapRatio * f.size;
    f.tiny = kTinyRatio * f.size;
    f.sliverArea = kSliverAreaRatio * f.size * f.size;
    return f;
}

// ---- the operands, cut into monotone pieces ----------------------------------

struct Segment {
    Bezier bez;
    int operand;
};

// A stretch of a segment, between parameters ta and tb of it, monotone in x and y.
struct Mono {
    Bezier bez;
    int segment;
    int operand;
    double ta, tb;
    Box box; // of the ends, which bound a monotone curve
};

// Every contour of path, closed by a line where it ends away from its start.
void readOperand(GkPathRef path, const Frame &frame, int operand, std::vector<Segment> &out)
{
    struct Sink {
        std::vector<Segment> &out;
        int operand;
        Vec start, current;
        bool open = false;
        void add(Bezier b)
        {
            bool degenerate = true;
            for (int i = 1; i <= b.order; ++i)
                degenerate = degenerate && b.p[i] == b.p[0];
            if (!degenerate)
                out.push_back({b, operand});
            current = b.end();
        }
        void finish()
        {
            if (open && !(current == start))
                add(Bezier::line(current, start));
            open = false;
        }
        static Vec v(GkPoint p) { return {p.x, p.y}; }
        void begin(GkPoint p)
        {
            finish();
            start = current = v(p);
            open = true;
        }
        void line(GkPoint p) { add(Bezier::line(current, v(p))); }
        void quad(GkPoint c, GkPoint p) { add({2, {current, v(c), v(p)}}); }
        void cubic(GkPoint c1, GkPoint c2, GkPoint p) { add({3, {current, v(c1), v(c2), v(p)}}); }
        void close() { finish(); }
    };
    GkAffineTransform t = frame.toWorking();
    Sink sink{out, operand, {}, {}};
    walkFiniteContours(path, &t, sink);
    sink.finish();
}

std::vector<Mono> monotonePieces(const std::vector<Segment> &segments)
{
    std::vector<Mono> out;
    for (size_t s = 0; s < segments.size(); ++s) {
        const Bezier &bez = segments[s].bez;
        std::vector<double> ts = turningParams(bez);
        ts.push_back(1);
        // Cutting the rest each time keeps the ends of neighbours identical.
        Bezier rest = bez;
        double t0 = 0;
        for (double t : ts) {
            Bezier piece = rest;
            if (t < 1) {
                auto halves = rest.split((t - t0) / (1 - t0));
                piece = halves.first;
                rest = halves.second;
            }
            Mono m{piece, int(s), segments[s].operand, t0, t, {}};
            m.box.add(piece.start());
            m.box.add(piece.end());
            out.push_back(m);
            t0 = t;
        }
    }
    return out;
}

// The winding number of one operand at p, from its monotone pieces: a ray
// from p towards +x, crossings counted +1 upwards and -1 downwards, each
// piece taken as half-open in y so that a ray through a vertex counts once.
int windingAt(const std::vector<Mono> &monos, int operand, Vec p)
{
    // Whether the piece, which spans p.y and is monotone both ways, meets
    // the horizontal through p to the right of p.
    auto crossesRightOf = [&p](const Bezier &b) {
        double x0 = b.start().x, x1 = b.end().x;
        if (p.x < std::min(x0, x1))
            return true;
        if (p.x >= std::max(x0, x1))
            return false;
        if (b.order == 1)
            return x0 + (p.y - b.start().y) / (b.end().y - b.start().y) * (x1 - x0) > p.x;
        bool rising = b.end().y > b.start().y;
        double lo = 0, hi = 1;
        Vec a = b.start(), c = b.end();
        for (int i = 0; i < 64; ++i) {
            if (std::min(a.x, c.x) > p.x)
                return true;
            if (std::max(a.x, c.x) <= p.x)
                return false;
            double mid = 0.5 * (lo + hi);
            Vec m = b.at(mid);
            if ((m.y <= p.y) == rising) {
                lo = mid;
                a = m;
            } else {
                hi = mid;
                c = m;
            }
        }
        return 0.5 * (a.x + c.x) > p.x;
    };
    int w = 0;
    for (const Mono &m : monos) {
        if (m.operand != operand)
            continue;
        double y0 = m.bez.start().y, y1 = m.bez.end().y;
        if (std::min(y0, y1) <= p.y && p.y < std::max(y0, y1) && crossesRightOf(m.bez))
            w += y1 > y0 ? 1 : -1;
    }
    return w;
}

// ---- vertices ----------------------------------------------------------------

// Points within the snapping distance of an earlier one become that one.
class VertexSet {
public:
    explicit VertexSet(double tolerance) : tolerance_(tolerance), cell_(2 * tolerance) {}

    int find(Vec p)
    {
        double fx = p.x / cell_, fy = p.y / cell_;
        double cx = std::floor(fx), cy = std::floor(fy);
        // Cells are twice the tolerance wide: only the neighbours on the
        // nearer side can hold a point close enough.
        int sx = fx - cx < 0.5 ? -1 : 1, sy = fy - cy < 0.5 ? -1 : 1;
        int best = -1;
        double bestDistance = tolerance_;
        for (int dx : {0, sx})
            for (int dy : {0, sy}) {
                auto it = first_.find(key(cx + dx, cy + dy));
                for (int v = it == first_.end() ? -1 : it->second; v >= 0; v = next_[size_t(v)]) {
                    double d = distance(points_[size_t(v)], p);
                    if (d <= bestDistance) {
                        best = v;
                        bestDistance = d;
                    }
                }
            }
        if (best >= 0)
            return best;
        int v = int(points_.size());
        points_.push_back(p);
        auto [it, added] = first_.try_emplace(key(cx, cy), v);
        next_.push_back(added ? -1 : it->second);
        it->second = v;
        return v;
    }

    Vec operator[](int v) const { return points_[size_t(v)]; }
    size_t size() const { return points_.size(); }

private:
    // Cells that share a key merely share a list; distances decide.
    static uint64_t key(double cx, double cy)
    {
        auto bits = [](double c) { return uint64_t(int64_t(std::clamp(c, -9e18, 9e18))); };
        return bits(cx) * 0x9E3779B97F4A7C15ull ^ (bits(cy) + 0x632BE59BD9B4E019ull + (bits(cx) << 6));
    }

    double tolerance_, cell_;
    std::unordered_map<uint64_t, int> first_; // the latest vertex in each cell
    std::vector<int> next_;                   // the one before it in its cell
    std::vector<Vec> points_;
};

// ---- crossings ---------------------------------------------------------------

struct Cut {
    double s; // parameter on the monotone piece
    Vec point;
};

struct Crossing {
    double s1, s2;
    Vec point;
    double gap = 0; // between the two curves there
};

class CrossingSearch {
public:
    CrossingSearch(const Bezier &b1, const Bezier &b2, const Frame &frame)
        : b1_(b1), b2_(b2), snap_(frame.snap), leaf_(kLeafRatio * frame.size)
    {
    }

    // False when the pieces run too close together to be told apart.
    bool run()
    {
        search(b1_, 0, 1, b2_, 0, 1, 0);
        return !exhausted_;
    }
    const std::vector<Crossing> &crossings() const { return found_; }

private:
    static Box endBox(const Bezier &b)
    {
        Box box;
        box.add(b.start());
        box.add(b.end());
        return box;
    }

    // Whether b's control points all lie beyond the band that a's control
    // points span across a's chord (a fat line), with some slack.
    bool separated(const Bezier &a, const Bezier &b) const
    {
        Vec chord = a.end() - a.start();
        double len = length(chord);
        if (!(len > snap_))
            return false;
        Vec n{-chord.y / len, chord.x / len};
        double lo1 = 0, hi1 = 0, lo2 = INFINITY, hi2 = -INFINITY;
        for (int i = 0; i <= a.order; ++i) {
            double d = dot(a.p[i] - a.start(), n);
            lo1 = std::min(lo1, d);
            hi1 = std::max(hi1, d);
        }
        for (int i = 0; i <= b.order; ++i) {
            double d = dot(b.p[i] - a.start(), n);
            lo2 = std::min(lo2, d);
            hi2 = std::max(hi2, d);
        }
        return hi2 < lo1 - snap_ || lo2 > hi1 + snap_;
    }

    void search(const Bezier &a, double a0, double a1, const Bezier &b, double c0, double c1, int depth)
    {
        if (exhausted_)
            return;
        if (++nodes_ > kMaxSearchNodes) {
            exhausted_ = true;
            return;
        }
        Box boxA = endBox(a), boxB = endBox(b);
        if (!boxA.overlaps(boxB, snap_) || separated(a, b) || separated(b, a))
            return;
        double sizeA = boxA.diagonal(), sizeB = boxB.diagonal();
        if (std::max(sizeA, sizeB) <= leaf_ || depth > 60) {
            refine(0.5 * (a0 + a1), 0.5 * (c0 + c1));
            return;
        }
        if (sizeA >= sizeB) {
            auto [l, r] = a.split(0.5);
            double m = 0.5 * (a0 + a1);
            search(l, a0, m, b, c0, c1, depth + 1);
            search(r, m, a1, b, c0, c1, depth + 1);
        } else {
            auto [l, r] = b.split(0.5);
            double m = 0.5 * (c0 + c1);
            search(a, a0, a1, l, c0, m, depth + 1);
            search(a, a0, a1, r, m, c1, depth + 1);
        }
    }

    // Newton's method on b1(s) = b2(u) from a small pair of boxes; kept when
    // the curves meet there within the snapping distance.
    void refine(double s, double u)
    {
        Vec f = b1_.at(s) - b2_.at(u);
        double best = length(f);
        double bestS = s, bestU = u;
        for (int i = 0; i < 12 && best > 0; ++i) {
            Vec d1 = b1_.derivative(s), d2 = b2_.derivative(u);
            double det = cross(d1, d2);
            if (!(std::abs(det) > 1e-14 * length(d1) * length(d2)))
                break;
            s = std::clamp(s - cross(f, d2) / det, 0.0, 1.0);
            u = std::clamp(u + cross(d1, f) / det, 0.0, 1.0);
            f = b1_.at(s) - b2_.at(u);
            double err = length(f);
            if (!(err < best))
                break;
            best = err;
            bestS = s;
            bestU = u;
        }
        if (!(best <= snap_))
            return;
        Vec point = lerp(b1_.at(bestS), b2_.at(bestU), 0.5);
        for (const Crossing &c : found_)
            if (distance(c.point, point) <= snap_)
                return;
        found_.push_back({bestS, bestU, point, best});
        if (found_.size() > kMaxCandidatesPerPair)
            exhausted_ = true;
    }

    const Bezier &b1_, &b2_;
    double snap_, leaf_;
    int nodes_ = 0;
    bool exhausted_ = false;
    std::vector<Crossing> found_;
};

// Where two lines cross, unless they run parallel (overlaps of collinear lines
// are found from their ends).
std::optional<Crossing> lineCrossing(const Bezier &l1, const Bezier &l2, double snap)
{
    Vec r = l1.end() - l1.start(), q = l2.end() - l2.start();
    double den = cross(r, q);
    double lr = length(r), lq = length(q);
    if (!(std::abs(den) > 1e-12 * lr * lq))
        return std::nullopt;
    Vec w = l2.start() - l1.start();
    double t = cross(w, q) / den, u = cross(w, r) / den;
    if (t < -snap / lr || t > 1 + snap / lr || u < -snap / lq || u > 1 + snap / lq)
        return std::nullopt;
    t = std::clamp(t, 0.0, 1.0);
    u = std::clamp(u, 0.0, 1.0);
    return Crossing{t, u, l1.at(t)};
}

// ---- the resolver ------------------------------------------------------------

constexpr const char *kTooManySegments = "too many segments";

struct Contour {
    std::vector<Bezier> segments; // each ends where the next begins; the last ends at the first's start
    double area = 0;
};

struct Outcome {
    std::vector<Contour> contours;
    const char *refusal = nullptr;
};

// A piece of a monotone piece between two vertices.
struct Piece {
    int mono;
    double s0, s1;
    int v0, v1;
    Bezier raw;  // as cut from the monotone piece
    Bezier geom; // ends moved onto the vertices
};

// One side of an edge (a piece standing for all that coincide with it),
// travelled so that the side it stands for is on its left.
struct HalfEdge {
    int piece;
    bool reversed; // against the piece's own direction
    int from, to;
    Bezier geom;   // in the direction of travel
    int twin = -1;
    int face = -1;
    bool kept = false, used = false;
};

// A stretch of one original segment, or a line, on its way into a contour.
struct Run {
    Bezier geom;
    int segment; // -1 once joined from pieces of different segments
    double t0, t1;
};

class Resolver {
public:
    Resolver(BooleanOperation op, FillRule rule, const Frame &frame) : op_(op), rule_(rule), frame_(frame), vertices_(frame.snap) {}

    Outcome run(GkPathRef a, GkPathRef b)
    {
        readOperand(a, frame_, 0, segments_);
        if (op_ != BooleanOperation::normalize)
            readOperand(b, frame_, 1, segments_);
        monos_ = monotonePieces(segments_);
        if (monos_.size() > kMaxPieces)
            return {{}, kTooManySegments};
        if (monos_.empty())
            return {};
        cuts_.resize(monos_.size());
        if (!findCuts())
            return {{}, "curves run too close together to separate"};
        buildPieces();
        mergeCoincidentPieces();
        buildHalfEdges();
        if (!traceFaces())
            return {{}, "the edges do not form faces"};
        if (!labelFaces())
            return {{}, "the winding numbers of the faces disagree"};
        Outcome out;
        if (!walk(out.contours))
            return {{}, "the boundary does not close"};
        return out;
    }

private:
    // ---- cutting

    double segmentParam(const Mono &m, double s) const
    {
        if (s <= 0)
            return m.ta;
        if (s >= 1)
            return m.tb;
        return m.ta + s * (m.tb - m.ta);
    }

    bool neighboursInSegment(const Mono &m1, const Mono &m2) const
    {
        return m1.segment == m2.segment && (m1.tb == m2.ta || m2.tb == m1.ta);
    }

    bool findCuts()
    {
        std::vector<int> order(monos_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int i, int j) { return monos_[size_t(i)].box.minX < monos_[size_t(j)].box.minX; });
        double snap = frame_.snap;
        for (size_t oi = 0; oi < order.size(); ++oi) {
            const Mono &m1 = monos_[size_t(order[oi])];
            for (size_t oj = oi + 1; oj < order.size(); ++oj) {
                const Mono &m2 = monos_[size_t(order[oj])];
                if (m2.box.minX > m1.box.maxX + snap)
                    break;
                if (!m1.box.overlaps(m2.box, snap))
                    continue;
                if (!cutPair(order[oi], order[oj]))
                    return false;
            }
        }
        return true;
    }

    struct Contact {
        double s1, s2;
        Vec point;
    };

    // Ends of either piece that lie on the other: both pieces are cut there.
    void endContacts(int i, int j, std::vector<Contact> &contacts, bool swapped)
    {
        const Mono &m1 = monos_[size_t(i)], &m2 = monos_[size_t(j)];
        double snap = frame_.snap;
        for (double s1 : {0.0, 1.0}) {
            Vec e = s1 == 0 ? m1.bez.start() : m1.bez.end();
            if (!m2.box.contains(e, snap))
                continue;
            double s2;
            if (distance(e, m2.bez.start()) <= snap) {
                s2 = 0;
            } else if (distance(e, m2.bez.end()) <= snap) {
                s2 = 1;
            } else {
                s2 = nearestParam(m2.bez, e);
                if (!(distance(m2.bez.at(s2), e) <= snap))
                    continue;
                cuts_[size_t(j)].push_back({s2, e});
            }
            bool known = false;
            for (const Contact &c : contacts)
                known = known || distance(c.point, e) <= snap;
            if (!known)
                contacts.push_back(swapped ? Contact{s2, s1, e} : Contact{s1, s2, e});
        }
    }

    // Whether the stretch of a between s0 and s1 lies along b.
    bool runsAlong(const Bezier &a, double s0, double s1, const Bezier &b) const
    {
        for (double f : {0.25, 0.5, 0.75})
            if (!(distanceTo(b, a.at(s0 + f * (s1 - s0))) <= 2 * frame_.snap))
                return false;
        return true;
    }

    bool cutPair(int i, int j)
    {
        const Mono &m1 = monos_[size_t(i)], &m2 = monos_[size_t(j)];
        std::vector<Contact> contacts;
        endContacts(i, j, contacts, false);
        endContacts(j, i, contacts, true);
        if (contacts.size() >= 2) {
            // Monotone pieces share at most one stretch, between the two
            // contacts farthest apart.
            size_t p = 0, q = 1;
            double best = -1;
            for (size_t x = 0; x < contacts.size(); ++x)
                for (size_t y = x + 1; y < contacts.size(); ++y)
                    if (double d = distance(contacts[x].point, contacts[y].point); d > best) {
                        best = d;
                        p = x;
                        q = y;
                    }
            if (runsAlong(m1.bez, contacts[p].s1, contacts[q].s1, m2.bez)
                && runsAlong(m2.bez, contacts[p].s2, contacts[q].s2, m1.bez))
                return true;
        }
        // Neighbours within one segment meet at their shared end only; so do
        // pieces that leave a shared end in directions apart (as at a smooth
        // joint of an outline).
        if (neighboursInSegment(m1, m2) || leaveApart(m1.bez, m2.bez))
            return true;
        std::vector<Crossing> crossings;
        if (m1.bez.order == 1 && m2.bez.order == 1) {
            if (auto c = lineCrossing(m1.bez, m2.bez, frame_.snap))
                crossings.push_back(*c);
        } else {
            CrossingSearch search(m1.bez, m2.bez, frame_);
            if (!search.run())
                return false;
            crossings = mergeGrazing(search.crossings(), m1.bez, m2.bez);
            if (crossings.size() > kMaxCrossingsPerPair)
                return false;
        }
        for (const Crossing &c : crossings) {
            cuts_[size_t(i)].push_back({c.s1, c.point});
            cuts_[size_t(j)].push_back({c.s2, c.point});
        }
        return true;
    }

    // Whether a and b share an end and their control points lie in cones from
    // it that do not overlap: then the curves, inside their control hulls,
    // meet at that end only.
    static bool leaveApart(const Bezier &a, const Bezier &b)
    {
        std::optional<Vec> shared;
        for (Vec p : {a.start(), a.end()})
            for (Vec q : {b.start(), b.end()})
                if (p == q)
                    shared = p;
        if (!shared)
            return false;
        // A cone by its axis and the cosine and sine of its half width.
        struct Cone {
            Vec axis;
            double cos = 1, sin = 0;
        };
        auto coneOf = [&](const Bezier &bez) -> std::optional<Cone> {
            Vec dirs[4], sum;
            int count = 0;
            for (int i = 0; i <= bez.order; ++i) {
                Vec d = bez.p[i] - *shared;
                double len = length(d);
                if (len > 0) {
                    dirs[count] = (1 / len) * d;
                    sum = sum + dirs[count++];
                }
            }
            double len = length(sum);
            if (count == 0 || !(len > 0))
                return std::nullopt;
            Cone c{(1 / len) * sum};
            for (int i = 0; i < count; ++i)
                c.cos = std::min(c.cos, dot(c.axis, dirs[i]));
            if (!(c.cos > 0))
                return std::nullopt; // as wide as a half-plane or more
            c.sin = std::sqrt(std::max(0.0, 1 - c.cos * c.cos));
            return c;
        };
        std::optional<Cone> ca = coneOf(a), cb = coneOf(b);
        if (!ca || !cb)
            return false;
        // The axes lie further apart than the two half widths together.
        double cosBoth = ca->cos * cb->cos - ca->sin * cb->sin;
        return dot(ca->axis, cb->axis) < cosBoth - 1e-12;
    }

    // Where two curves graze each other, the search finds a row of meeting
    // points along the stretch where they stay within the snapping distance;
    // one point (the closest) stands for the stretch. Cut there, the stretch
    // either shrinks to a point or becomes a shared edge.
    std::vector<Crossing> mergeGrazing(std::vector<Crossing> found, const Bezier &b1, const Bezier &b2) const
    {
        if (found.size() < 2)
            return found;
        std::sort(found.begin(), found.end(), [](const Crossing &x, const Crossing &y) { return x.s1 < y.s1; });
        auto along = [&](const Crossing &x, const Crossing &y) {
            for (double f : {0.25, 0.5, 0.75})
                if (!(distance(b1.at(x.s1 + f * (y.s1 - x.s1)), b2.at(x.s2 + f * (y.s2 - x.s2))) <= 2 * frame_.snap))
                    return false;
            return true;
        };
        std::vector<Crossing> out{found.front()};
        for (size_t k = 1; k < found.size(); ++k) {
            if (along(found[k - 1], found[k])) {
                if (found[k].gap < out.back().gap)
                    out.back() = found[k];
            } else {
                out.push_back(found[k]);
            }
        }
        return out;
    }

    // ---- pieces

    void buildPieces()
    {
        double snap = frame_.snap;
        std::vector<int> startVertex(monos_.size()), endVertex(monos_.size());
        pieces_.reserve(2 * monos_.size());
        for (size_t m = 0; m < monos_.size(); ++m) {
            // A piece mostly starts where the one before it ends.
            startVertex[m] = m > 0 && monos_[m].bez.start() == monos_[m - 1].bez.end()
                ? endVertex[m - 1]
                : vertices_.find(monos_[m].bez.start());
            endVertex[m] = vertices_.find(monos_[m].bez.end());
        }
        for (size_t m = 0; m < monos_.size(); ++m) {
            const Bezier &bez = monos_[m].bez;
            std::vector<Cut> &cuts = cuts_[m];
            std::sort(cuts.begin(), cuts.end(), [](const Cut &x, const Cut &y) { return x.s < y.s; });
            struct Entry {
                double s;
                int v;
            };
            std::vector<Entry> entries{{0, startVertex[m]}};
            for (const Cut &c : cuts) {
                int v;
                if (distance(c.point, bez.start()) <= snap)
                    v = startVertex[m];
                else if (distance(c.point, bez.end()) <= snap)
                    v = endVertex[m];
                else
                    v = vertices_.find(c.point);
                entries.push_back({std::clamp(c.s, 0.0, 1.0), v});
            }
            entries.push_back({1, endVertex[m]});

            // Stretches between cuts at one vertex are dropped unless they go
            // somewhere (a loop).
            auto tiny = [&](double s0, double s1, int v) {
                Vec at = vertices_[v];
                for (double f : {0.25, 0.5, 0.75})
                    if (distance(bez.at(s0 + f * (s1 - s0)), at) > 2 * snap)
                        return false;
                return true;
            };
            std::vector<Entry> kept{entries.front()};
            for (size_t e = 1; e < entries.size(); ++e) {
                Entry cur = entries[e];
                Entry &last = kept.back();
                if (cur.s <= last.s && e + 1 < entries.size())
                    continue;
                if (cur.v == last.v && tiny(last.s, cur.s, cur.v)) {
                    if (e + 1 == entries.size() && kept.size() > 1)
                        last.s = 1;
                    continue;
                }
                kept.push_back(cur);
            }
            for (size_t e = 1; e < kept.size(); ++e) {
                Bezier raw = bez.portion(kept[e - 1].s, kept[e].s);
                pieces_.push_back({int(m), kept[e - 1].s, kept[e].s, kept[e - 1].v, kept[e].v, raw, raw});
            }
        }
        contractTinyPieces();
    }

    // Pieces smaller than kTinyRatio * W (the hook at a cusp, a zigzag of a
    // few snapping distances) are too small to be put in order around their
    // vertices: their ends become one vertex, as long as what is joined stays
    // that small.
    void contractTinyPieces()
    {
        double tiny = frame_.tiny;
        std::vector<int> root(vertices_.size());
        std::iota(root.begin(), root.end(), 0);
        std::vector<Box> extent(vertices_.size());
        for (size_t v = 0; v < vertices_.size(); ++v)
            extent[v].add(vertices_[int(v)]);
        auto find = [&](int v) {
            while (root[size_t(v)] != v)
                v = root[size_t(v)] = root[size_t(root[size_t(v)])];
            return v;
        };
        for (const Piece &p : pieces_) {
            if (!(p.raw.hull().diagonal() < tiny))
                continue;
            int a = find(p.v0), b = find(p.v1);
            if (a == b)
                continue;
            Box joined = extent[size_t(a)];
            joined.add({extent[size_t(b)].minX, extent[size_t(b)].minY});
            joined.add({extent[size_t(b)].maxX, extent[size_t(b)].maxY});
            if (!(joined.diagonal() < tiny))
                continue;
            // The earlier vertex stays: outline points come before cuts.
            root[size_t(std::max(a, b))] = std::min(a, b);
            extent[size_t(std::min(a, b))] = joined;
        }
        std::vector<Piece> kept;
        kept.reserve(pieces_.size());
        for (Piece &p : pieces_) {
            p.v0 = find(p.v0);
            p.v1 = find(p.v1);
            if (p.v0 == p.v1 && p.raw.hull().diagonal() < tiny)
                continue;
            p.geom = p.raw.withEnds(vertices_[p.v0], vertices_[p.v1]);
            kept.push_back(p);
        }
        pieces_ = std::move(kept);
    }

    int operandOf(const Piece &p) const { return monos_[size_t(p.mono)].operand; }

    // Whether two pieces between the same vertices follow the same curve.
    bool samePlace(const Piece &p, const Piece &q) const
    {
        return runsAlong(p.geom, 0, 1, q.geom) && runsAlong(q.geom, 0, 1, p.geom);
    }

    bool sameDirection(const Piece &p, const Piece &rep) const
    {
        if (p.v0 != p.v1)
            return p.v0 == rep.v0;
        return nearestParam(rep.geom, p.geom.at(0.25)) < nearestParam(rep.geom, p.geom.at(0.75));
    }

    // Pieces that coincide become one edge: the first of them stands for the
    // rest and carries how often each operand runs along it (+1 in its
    // direction, -1 against it).
    void mergeCoincidentPieces()
    {
        std::vector<int> parent(pieces_.size());
        std::iota(parent.begin(), parent.end(), 0);
        auto root = [&](int x) {
            while (parent[size_t(x)] != x)
                x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
            return x;
        };
        std::unordered_map<uint64_t, std::vector<int>> byEnds;
        for (size_t i = 0; i < pieces_.size(); ++i) {
            auto [lo, hi] = std::minmax(pieces_[i].v0, pieces_[i].v1);
            byEnds[uint64_t(uint32_t(lo)) << 32 | uint32_t(hi)].push_back(int(i));
        }
        for (auto &[key, group] : byEnds)
            for (size_t x = 0; x < group.size(); ++x)
                for (size_t y = x + 1; y < group.size(); ++y) {
                    int rx = root(group[x]), ry = root(group[y]);
                    if (rx != ry && samePlace(pieces_[size_t(group[x])], pieces_[size_t(group[y])]))
                        parent[size_t(std::max(rx, ry))] = std::min(rx, ry);
                }
        delta_.assign(pieces_.size(), {0, 0});
        representative_.assign(pieces_.size(), false);
        for (size_t i = 0; i < pieces_.size(); ++i) {
            int r = root(int(i));
            representative_[size_t(r)] = true;
            bool along = int(i) == r || sameDirection(pieces_[i], pieces_[size_t(r)]);
            delta_[size_t(r)][size_t(operandOf(pieces_[i]))] += along ? 1 : -1;
        }
    }

    // ---- faces
    //
    // The edges that separate different winding numbers (pieces that some
    // operand runs along more often one way than the other) divide the plane
    // into faces. Around every vertex the edges are put in order; walking each
    // edge with a face on its left and turning as far left as possible at
    // every vertex traces that face. Across an edge the winding numbers of
    // its two faces differ by what the edge contributes, so the winding
    // numbers of all faces of a connected group of edges follow from those of
    // its outer face, which are read at a point just beside the group.

    // The first point of g at distance r from its start, relative to the
    // start; the farthest point if none is that far.
    static Vec probe(const Bezier &g, double r)
    {
        Vec origin = g.start();
        double lo = 0, hi = -1, farthest = 0, farthestAt = 1;
        for (int k = 1; k <= 8; ++k) {
            double f = k / 8.0, d = distance(g.at(f), origin);
            if (d >= r) {
                hi = f;
                break;
            }
            lo = f;
            if (d > farthest) {
                farthest = d;
                farthestAt = f;
            }
        }
        if (hi < 0)
            return g.at(farthestAt) - origin;
        for (int i = 0; i < 24; ++i) {
            double mid = 0.5 * (lo + hi);
            if (distance(g.at(mid), origin) < r)
                lo = mid;
            else
                hi = mid;
        }
        return g.at(hi) - origin;
    }

    // How far g reaches from its start.
    static double reach(const Bezier &g)
    {
        double best = 0;
        for (int k = 1; k <= 4; ++k)
            best = std::max(best, distance(g.at(k / 4.0), g.start()));
        return best;
    }

    void buildHalfEdges()
    {
        halves_.reserve(2 * pieces_.size());
        for (size_t i = 0; i < pieces_.size(); ++i) {
            if (!representative_[i] || (delta_[i][0] == 0 && delta_[i][1] == 0))
                continue; // stands for others, or runs back along itself
            const Piece &p = pieces_[i];
            int h = int(halves_.size());
            halves_.push_back({int(i), false, p.v0, p.v1, p.geom});
            halves_.push_back({int(i), true, p.v1, p.v0, p.geom.reversed()});
            halves_[size_t(h)].twin = h + 1;
            halves_[size_t(h) + 1].twin = h;
        }
        // The ways out of each vertex, one run per vertex.
        firstWay_.assign(vertices_.size() + 1, 0);
        for (const HalfEdge &e : halves_)
            ++firstWay_[size_t(e.from) + 1];
        std::partial_sum(firstWay_.begin(), firstWay_.end(), firstWay_.begin());
        ways_.resize(halves_.size());
        std::vector<size_t> fill(firstWay_.begin(), firstWay_.end() - 1);
        for (size_t h = 0; h < halves_.size(); ++h)
            ways_[fill[size_t(halves_[h].from)]++] = int(h);
        // Counter-clockwise; two ways out are in order either way round.
        for (size_t v = 0; v < vertices_.size(); ++v)
            if (firstWay_[v + 1] - firstWay_[v] > 2)
                sortWays(int(v));
        position_.assign(halves_.size(), 0);
        for (size_t v = 0; v < vertices_.size(); ++v)
            for (size_t k = firstWay_[v]; k < firstWay_[v + 1]; ++k)
                position_[size_t(ways_[k])] = k - firstWay_[v];
    }

    // The directions of the ways out of v, compared at points at one small
    // distance from it: edges do not cross away from vertices, so those points
    // keep the order of the edges even where curves leave along one tangent.
    std::vector<std::pair<double, int>> waysByAngle(int v) const
    {
        double radius = INFINITY;
        for (size_t k = firstWay_[size_t(v)]; k < firstWay_[size_t(v) + 1]; ++k)
            radius = std::min(radius, 0.5 * reach(halves_[size_t(ways_[k])].geom));
        std::vector<std::pair<double, int>> out;
        for (size_t k = firstWay_[size_t(v)]; k < firstWay_[size_t(v) + 1]; ++k) {
            Vec d = probe(halves_[size_t(ways_[k])].geom, radius);
            out.push_back({std::atan2(d.y, d.x), ways_[k]});
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    void sortWays(int v)
    {
        std::vector<std::pair<double, int>> sorted = waysByAngle(v);
        for (size_t k = 0; k < sorted.size(); ++k)
            ways_[firstWay_[size_t(v)] + k] = sorted[k].second;
    }

    // The way on from half-edge h, first clockwise from the way back.
    int turnLeftAfter(int h) const
    {
        const HalfEdge &e = halves_[size_t(h)];
        size_t first = firstWay_[size_t(e.to)], count = firstWay_[size_t(e.to) + 1] - first;
        size_t back = position_[size_t(e.twin)];
        return ways_[first + (back + count - 1) % count];
    }

    bool traceFaces()
    {
        for (size_t first = 0; first < halves_.size(); ++first) {
            if (halves_[first].face >= 0)
                continue;
            int face = int(faces_.size());
            faces_.push_back({});
            int h = int(first);
            do {
                if (halves_[size_t(h)].face >= 0)
                    return false; // a half-edge in two faces: the order around a vertex is off
                halves_[size_t(h)].face = face;
                faces_.back().halves.push_back(h);
                h = turnLeftAfter(h);
            } while (h != int(first));
        }
        return true;
    }

    bool inside(int w) const { return rule_ == FillRule::evenOdd ? (w & 1) != 0 : w != 0; }

    bool inResult(std::array<int, 2> w) const
    {
        bool a = inside(w[0]), b = inside(w[1]);
        switch (op_) {
        case BooleanOperation::unite: return a || b;
        case BooleanOperation::subtract: return a && !b;
        case BooleanOperation::intersect: return a && b;
        case BooleanOperation::normalize: return a;
        }
        return false;
    }

    bool labelFaces()
    {
        // Connected groups of edges, by their vertices.
        std::vector<int> group(vertices_.size());
        std::iota(group.begin(), group.end(), 0);
        auto find = [&](int v) {
            while (group[size_t(v)] != v)
                v = group[size_t(v)] = group[size_t(group[size_t(v)])];
            return v;
        };
        for (const HalfEdge &e : halves_)
            group[size_t(find(e.from))] = find(e.to);
        // Per group, its leftmost vertex. Every way out of it heads right, so
        // the face that reaches round it to the left, the group's outer face,
        // lies left of the last way out counter-clockwise.
        std::unordered_map<int, int> leftmost;
        for (const HalfEdge &e : halves_) {
            auto [it, added] = leftmost.try_emplace(find(e.from), e.from);
            Vec v = vertices_[e.from], l = vertices_[it->second];
            if (v.x < l.x || (v.x == l.x && v.y < l.y))
                it->second = e.from;
        }
        // Just left of the leftmost vertex nothing of the group lies (its
        // pieces are monotone, and moved by less than the tiny size at most),
        // so the winding numbers there are those of the group's outer face.
        double aside = 2 * frame_.tiny + 2 * frame_.snap;
        std::vector<std::optional<std::array<int, 2>>> winding(faces_.size());
        std::vector<int> queue;
        for (const auto &[root, v] : leftmost) {
            int outer = halves_[size_t(waysByAngle(v).back().second)].face;
            if (winding[size_t(outer)])
                return false; // two groups with one outer face
            Vec probe = vertices_[v] - Vec{aside, 0};
            winding[size_t(outer)] = std::array<int, 2>{windingAt(monos_, 0, probe), windingAt(monos_, 1, probe)};
            queue.push_back(outer);
        }
        while (!queue.empty()) {
            int f = queue.back();
            queue.pop_back();
            for (int h : faces_[size_t(f)].halves) {
                const HalfEdge &e = halves_[size_t(h)];
                int other = halves_[size_t(e.twin)].face;
                // This face is on the left of h: it has the piece's
                // contribution more than the other face when h runs along
                // the piece, less when against it.
                const std::array<int, 2> &delta = delta_[size_t(e.piece)];
                int sign = e.reversed ? 1 : -1;
                std::array<int, 2> w{(*winding[size_t(f)])[0] + sign * delta[0], (*winding[size_t(f)])[1] + sign * delta[1]};
                if (!winding[size_t(other)]) {
                    winding[size_t(other)] = w;
                    queue.push_back(other);
                } else if (*winding[size_t(other)] != w) {
                    return false;
                }
            }
        }
        for (HalfEdge &e : halves_)
            e.kept = inResult(*winding[size_t(e.face)]) && !inResult(*winding[size_t(halves_[size_t(e.twin)].face)]);
        return true;
    }

    // ---- contours

    // The result's boundary: kept half-edges, joined by turning as far left
    // as possible among them.
    bool walk(std::vector<Contour> &contours)
    {
        for (size_t first = 0; first < halves_.size(); ++first) {
            if (!halves_[first].kept || halves_[first].used)
                continue;
            std::vector<int> chain;
            int h = int(first);
            do {
                HalfEdge &e = halves_[size_t(h)];
                if (e.used || chain.size() > halves_.size())
                    return false;
                e.used = true;
                chain.push_back(h);
                int next = turnLeftAfter(h);
                while (!halves_[size_t(next)].kept) {
                    if (next == e.twin)
                        return false; // no way on
                    next = turnLeftAfter(halves_[size_t(next)].twin);
                }
                h = next;
            } while (h != int(first));
            Contour c = contourOf(chain);
            if (c.segments.empty())
                continue;
            for (const Bezier &seg : c.segments) {
                c.area += seg.areaTerm();
                for (int i = 0; i <= seg.order; ++i)
                    if (!isFinite(seg.p[i]))
                        return false;
            }
            // The closing line is implicit.
            Vec last = c.segments.back().end(), start = c.segments.front().start();
            c.area += cross(last, start) / 2;
            if (std::abs(c.area) > frame_.sliverArea)
                contours.push_back(std::move(c));
        }
        return true;
    }

    Run runOf(const HalfEdge &e) const
    {
        const Piece &p = pieces_[size_t(e.piece)];
        const Mono &m = monos_[size_t(p.mono)];
        double t0 = segmentParam(m, p.s0), t1 = segmentParam(m, p.s1);
        if (e.reversed)
            std::swap(t0, t1);
        return {e.geom, m.segment, t0, t1};
    }

    // The run that b continues a with, if it does: the next stretch of the same
    // segment, or a line running straight on.
    std::optional<Run> joined(const Run &a, const Run &b) const
    {
        if (a.segment >= 0 && a.segment == b.segment && a.t1 == b.t0 && (a.t1 - a.t0 > 0) == (b.t1 - b.t0 > 0)) {
            Bezier geom = segments_[size_t(a.segment)].bez.portion(a.t0, b.t1).withEnds(a.geom.start(), b.geom.end());
            return Run{geom, a.segment, a.t0, b.t1};
        }
        if (a.geom.order == 1 && b.geom.order == 1) {
            Vec from = a.geom.start(), via = a.geom.end(), to = b.geom.end();
            Vec d = to - from;
            double len = length(d);
            if (len > 0 && dot(via - from, d) > 0 && dot(to - via, d) > 0
                && std::abs(cross(via - from, d)) / len <= kStraightRatio * frame_.size)
                return Run{Bezier::line(from, to), -1, 0, 0};
        }
        return std::nullopt;
    }

    Contour contourOf(const std::vector<int> &chain) const
    {
        std::vector<Run> runs;
        for (int e : chain) {
            Run r = runOf(halves_[size_t(e)]);
            if (!runs.empty())
                if (std::optional<Run> j = joined(runs.back(), r)) {
                    runs.back() = *j;
                    continue;
                }
            runs.push_back(r);
        }
        while (runs.size() > 1)
            if (std::optional<Run> j = joined(runs.back(), runs.front())) {
                runs.front() = *j;
                runs.pop_back();
            } else {
                break;
            }
        Contour c;
        for (const Run &r : runs)
            c.segments.push_back(r.geom);
        // A line back to the start is what the close stands for.
        if (c.segments.size() > 1 && c.segments.back().order == 1)
            c.segments.pop_back();
        return c;
    }

    BooleanOperation op_;
    FillRule rule_;
    Frame frame_;
    std::vector<Segment> segments_;
    std::vector<Mono> monos_;
    std::vector<std::vector<Cut>> cuts_;
    VertexSet vertices_;
    std::vector<Piece> pieces_;
    std::vector<std::array<int, 2>> delta_;
    std::vector<bool> representative_;
    struct Face {
        std::vector<int> halves;
    };
    std::vector<HalfEdge> halves_;
    std::vector<int> ways_;        // half-edges by the vertex they leave, counter-clockwise
    std::vector<size_t> firstWay_; // where each vertex's run of ways_ begins
    std::vector<size_t> position_; // of each half-edge in its vertex's run
    std::vector<Face> faces_;
};

struct Resolved {
    std::optional<Frame> frame; // none: nothing has area
    Outcome outcome;
};

Resolved resolve(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule)
{
    Resolved r;
    r.frame = op == BooleanOperation::normalize ? frameFor({a}) : frameFor({a, b});
    if (!r.frame)
        return r;
    // Where curves meet in ways too fine to resolve (the cusps and folds of
    // stroked outlines), coarser snapping often settles them.
    for (double coarser : {1.0, 8.0, 64.0}) {
        Frame frame = *r.frame;
        frame.snap *= coarser;
        frame.tiny *= coarser / 2 + 0.5;
        try {
            r.outcome = Resolver(op, rule, frame).run(a, b);
        } catch (const std::exception &) {
            r.outcome = {{}, "the curve library failed on these curves"};
        }
        if (!r.outcome.refusal || r.outcome.refusal == kTooManySegments)
            break;
    }
    return r;
}

GkPathPtr toGkPath(const std::vector<Contour> &contours, const Frame &frame)
{
    // The scale is a power of two, so dividing by it is exact; so is adding
    // the origin back to points that came from the operands.
    GkMutablePathPtr out;
    auto x = [&frame](Vec p) { return p.x / frame.scale + frame.originX; };
    auto y = [&frame](Vec p) { return p.y / frame.scale + frame.originY; };
    for (const Contour &c : contours) {
        Vec start = c.segments.front().start();
        out.moveTo(x(start), y(start));
        for (const Bezier &s : c.segments) {
            switch (s.order) {
            case 1: out.lineTo(x(s.p[1]), y(s.p[1])); break;
            case 2: out.quadTo(x(s.p[1]), y(s.p[1]), x(s.p[2]), y(s.p[2])); break;
            default: out.cubicTo(x(s.p[1]), y(s.p[1]), x(s.p[2]), y(s.p[2]), x(s.p[3]), y(s.p[3])); break;
            }
        }
        out.close();
    }
    return GkPathPtr::adopt(out.release());
}

const Logger &logger()
{
    static const Logger logger("com.orthane.Tessary", "geometry");
    return logger;
}

const char *operationName(BooleanOperation op)
{
    switch (op) {
    case BooleanOperation::unite: return "union";
    case BooleanOperation::subtract: return "subtraction";
    case BooleanOperation::intersect: return "intersection";
    case BooleanOperation::normalize: return "normalisation";
    }
    return "";
}

bool boxesOverlap(const FiniteExtent &a, const FiniteExtent &b)
{
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

class CurveBooleanEngine final : public BooleanEngine {
public:
    GkPathPtr combine(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule) const override
    {
        CurveCombination c = combineKeepingCurves(op, a, b, rule);
        if (c.path)
            return c.path;
        logger().notice("Path %s falls back on flattened curves: %s", operationName(op), c.refusal);
        return flatteningBooleanEngine().combine(op, a, b, rule);
    }

    bool overlaps(GkPathRef a, GkPathRef b, FillRule rule) const override
    {
        std::optional<FiniteExtent> boxA = finiteExtent({a}), boxB = finiteExtent({b});
        if (!boxA || !boxB || !boxesOverlap(*boxA, *boxB))
            return false;
        Resolved r = resolve(BooleanOperation::intersect, a, b, rule);
        if (!r.frame)
            return false;
        if (r.outcome.refusal) {
            logger().notice("Path overlap test falls back on flattened curves: %s", r.outcome.refusal);
            return flatteningBooleanEngine().overlaps(a, b, rule);
        }
        double area = 0;
        for (const Contour &c : r.outcome.contours)
            area += c.area;
        return area > r.frame->sliverArea;
    }
};

} // namespace

CurveCombination combineKeepingCurves(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule)
{
    Resolved r = resolve(op, a, b, rule);
    if (!r.frame)
        return {GkPathPtr::adopt(GkPathCreateMutable()), nullptr};
    if (r.outcome.refusal)
        return {GkPathPtr(), r.outcome.refusal};
    return {toGkPath(r.outcome.contours, *r.frame), nullptr};
}

const BooleanEngine &booleanEngine()
{
    static const CurveBooleanEngine engine;
    return engine;
}

} // namespace Platform::detail
