// Exact-area scanline coverage.
//
// The path is flattened into line segments ("edges") in pixel coordinates and
// clipped to the grid: parts above or below it are dropped, and parts left or
// right of it become vertical edges on its left or right side. One on the
// left keeps the winding of every pixel to its right; one on the right
// changes no pixel inside, but keeps the running sums of its rows balanced
// (so that coverage is known to end where the last edge of a row is). Every
// edge that survives lies inside [0, width] × [0, height], so nothing later
// sees a far-off coordinate.
//
// Each edge then adds, to the cells of every row it crosses, the signed area
// it covers to its right within that row: a cell receives the change of
// coverage from the pixel before it, so that a running sum along the row
// gives each pixel's winding-weighted area (the "cover" a pixel inherits from
// edges to its left plus the part of its own area an edge inside it covers).
// The non-zero rule takes min(1, |sum|), the even-odd rule the triangle wave
// of |sum| with period 2.
//
// Rows are done in bands of kBandRows. The cells of one band are kept column
// by column (the kBandRows values of one column side by side), so the running
// sums of all rows of a band advance together, a column at a time: a loop the
// compiler turns into vector additions. Edges are sorted into the band they
// start in; a band works through the edges it starts plus those still open
// from earlier bands.
#include "platform/raster/Rasterizer.h"

#include "platform/geometry/GeometryDetail.h"
#include "platform/raster/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Platform::Raster::detail {

namespace {

constexpr int kBandRows = 16;
// The farthest a flattened curve strays from the curve, in pixels.
constexpr double kFlatness = 1.0 / 128;
// A curve that needs more segments than this is halved first, so that the
// halves wholly off the grid are dropped instead of flattened.
constexpr double kSegmentsBeforeHalving = 64;
// Halvings are at most this deep: a curve 1e300 wide halved this often is
// still finite, and its pieces are then taken as their chords.
constexpr int kMaxDepth = 60;

// y0 < y1, both in [0, height]; x0 and x1 in [0, width]. dir is +1 for an
// edge that runs down (increasing y) in the path, -1 for one that runs up.
struct Edge {
    float x0, y0, x1, y1;
    float dir;
};

// (a + b) / 2, with no overflow on the way.
double mid(double a, double b) { return a / 2 + b / 2; }
GkPoint mid(GkPoint a, GkPoint b) { return {mid(a.x, b.x), mid(a.y, b.y)}; }
// a + (b - a) × t for t in [0, 1], with no overflow on the way.
double lerp(double a, double b, double t) { return a * (1 - t) + b * t; }
// Where v lies between a and b, a ≠ b, from 0 to 1.
double fraction(double a, double b, double v)
{
    double t = (v / 2 - a / 2) / (b / 2 - a / 2);
    return t > 0 ? (t < 1 ? t : 1) : 0;
}

// Flattens and clips into edges.
class EdgeBuilder {
public:
    EdgeBuilder(int width, int height) : w_(width), h_(height) {}

    std::vector<Edge> edges;
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    float minY = minX, maxY = -minX;

    void line(GkPoint a, GkPoint b)
    {
        // Only curves flattened at coordinates near the largest doubles can
        // overflow; their pieces cannot be placed, so they are left out.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            return;
        if (a.y == b.y)
            return; // horizontal: covers no height, changes no coverage
        float dir = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            dir = -1;
        }
        if (b.y <= 0 || a.y >= h_)
            return;
        GkPoint top = a, bottom = b;
        if (a.y < 0)
            top = {lerp(a.x, b.x, fraction(a.y, b.y, 0)), 0};
        if (b.y > h_)
            bottom = {lerp(a.x, b.x, fraction(a.y, b.y, h_)), double(h_)};
        clipX(top, bottom, dir);
    }

    void quad(GkPoint p0, GkPoint p1, GkPoint p2, int depth = 0)
    {
        if (offGrid({p0, p1, p2})) {
            line(p0, p2);
            return;
        }
        // A quadratic strays at most |p0 - 2 p1 + p2| / (4 n²) from n
        // chords of equal steps in t.
        double ddx = 2 * (p0.x / 2 - p1.x + p2.x / 2), ddy = 2 * (p0.y / 2 - p1.y + p2.y / 2);
        // An overflow makes n infinite, and the curve is halved.
        double n = std::ceil(std::sqrt(std::sqrt(ddx * ddx + ddy * ddy) / (4 * kFlatness)));
        if (!(n <= kSegmentsBeforeHalving)) {
            if (depth < kMaxDepth) {
                GkPoint a = mid(p0, p1), b = mid(p1, p2), m = mid(a, b);
                quad(p0, a, m, depth + 1);
                quad(m, b, p2, depth + 1);
            } else {
                line(p0, p2);
            }
            return;
        }
        int steps = std::max(1, int(n));
        GkPoint previous = p0;
        for (int i = 1; i < steps; ++i) {
            double t = double(i) / steps, u = 1 - t;
            GkPoint p{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
            line(previous, p);
            previous = p;
        }
        line(previous, p2);
    }

    void cubic(GkPoint p0, GkPoint p1, GkPoint p2, GkPoint p3, int depth = 0)
    {
        if (offGrid({p0, p1, p2, p3})) {
            line(p0, p3);
            return;
        }
        // A cubic strays at most 3/4 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|) / n²
        // from n chords of equal steps in t.
        double ax = 2 * (p0.x / 2 - p1.x + p2.x / 2), ay = 2 * (p0.y / 2 - p1.y + p2.y / 2);
        double bx = 2 * (p1.x / 2 - p2.x + p3.x / 2), by = 2 * (p1.y / 2 - p2.y + p3.y / 2);
        // An overflow makes n infinite, and the curve is halved.
        double dd = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
        double n = std::ceil(std::sqrt(0.75 * dd / kFlatness));
        if (!(n <= kSegmentsBeforeHalving)) {
            if (depth < kMaxDepth) {
                GkPoint a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
                GkPoint ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
                cubic(p0, a, ab, m, depth + 1);
                cubic(m, bc, c, p3, depth + 1);
            } else {
                line(p0, p3);
            }
            return;
        }
        int steps = std::max(1, int(n));
        GkPoint previous = p0;
        for (int i = 1; i < steps; ++i) {
            double t = double(i) / steps, u = 1 - t;
            double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            GkPoint p{b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
            line(previous, p);
            previous = p;
        }
        line(previous, p3);
    }

    // Ends a run of vertical edges on a side (at the end of a contour).
    void flushSide()
    {
        if (sideOpen_ && sideFrom_ != sideTo_) {
            if (sideFrom_ < sideTo_)
                store(sideX_, sideFrom_, sideX_, sideTo_, 1);
            else
                store(sideX_, sideTo_, sideX_, sideFrom_, -1);
        }
        sideOpen_ = false;
    }

private:
    // Whether a curve's control points lie wholly on one side of the grid.
    // Such a curve changes the coverage inside exactly as its chord does: off
    // above, below or to the right it changes nothing, and off to the left
    // only the winding of each row, which depends on its ends alone.
    bool offGrid(std::initializer_list<GkPoint> points) const
    {
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (GkPoint p : points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return y1 <= 0 || y0 >= h_ || x0 >= w_ || x1 <= 0;
    }

    // top.y < bottom.y, both within [0, h].
    void clipX(GkPoint top, GkPoint bottom, float dir)
    {
        double lo = std::min(top.x, bottom.x), hi = std::max(top.x, bottom.x);
        if (lo >= w_) {
            side(w_, top.y, bottom.y, dir);
            return;
        }
        if (hi <= 0) {
            side(0, top.y, bottom.y, dir);
            return;
        }
        if (lo >= 0 && hi <= w_) {
            inside(top.x, top.y, bottom.x, bottom.y, dir);
            return;
        }
        // Cut where the edge crosses x = 0 and x = w; the pieces are then
        // left of, inside or right of the grid, in order along the edge.
        double cuts[4] = {0, 1, 1, 1};
        int count = 1;
        if (lo < 0)
            cuts[count++] = fraction(top.x, bottom.x, 0);
        if (hi > w_)
            cuts[count++] = fraction(top.x, bottom.x, w_);
        cuts[count++] = 1;
        std::sort(cuts, cuts + count);
        for (int i = 0; i + 1 < count; ++i) {
            double t0 = cuts[i], t1 = cuts[i + 1];
            if (!(t1 > t0))
                continue;
            double ya = lerp(top.y, bottom.y, t0), yb = lerp(top.y, bottom.y, t1);
            double xm = lerp(top.x, bottom.x, (t0 + t1) / 2);
            if (xm >= w_ || xm <= 0) {
                side(xm <= 0 ? 0 : w_, ya, yb, dir);
                continue;
            }
            double xa = std::clamp(lerp(top.x, bottom.x, t0), 0.0, double(w_));
            double xb = std::clamp(lerp(top.x, bottom.x, t1), 0.0, double(w_));
            inside(xa, ya, xb, yb, dir);
        }
    }

    // A piece of edge left or right of the grid, from y0 to y1 (y0 < y1): a
    // vertical edge at x = 0 or x = w. Runs of them, as a contour wanders
    // about off to one side, join into one, since vertical edges on one line
    // add up by their signed heights alone.
    void side(int x, double y0, double y1, float dir)
    {
        double from = dir > 0 ? y0 : y1, to = dir > 0 ? y1 : y0;
        if (sideOpen_ && sideX_ == x && sideTo_ == from) {
            sideTo_ = to;
            return;
        }
        flushSide();
        sideOpen_ = true;
        sideX_ = x;
        sideFrom_ = from;
        sideTo_ = to;
    }

    void inside(double x0, double y0, double x1, double y1, float dir)
    {
        flushSide();
        store(x0, y0, x1, y1, dir);
    }

    void store(double x0, double y0, double x1, double y1, float dir)
    {
        float fw = float(w_), fh = float(h_);
        Edge e{std::clamp(float(x0), 0.0f, fw), std::clamp(float(y0), 0.0f, fh), std::clamp(float(x1), 0.0f, fw),
               std::clamp(float(y1), 0.0f, fh), dir};
        if (!(e.y0 < e.y1))
            return;
        edges.push_back(e);
        minX = std::min({minX, e.x0, e.x1});
        maxX = std::max({maxX, e.x0, e.x1});
        minY = std::min(minY, e.y0);
        maxY = std::max(maxY, e.y1);
    }

    int w_, h_;
    bool sideOpen_ = false;
    int sideX_ = 0;
    double sideFrom_ = 0, sideTo_ = 0;
};

// Walks the contours of a path into an EdgeBuilder, closing each.
struct ContourSink {
    EdgeBuilder &edges;
    GkPoint start{0, 0}, current{0, 0};
    bool open = false;

    void begin(GkPoint p)
    {
        finish();
        start = current = p;
        open = true;
    }
    void line(GkPoint p)
    {
        edges.line(current, p);
        current = p;
    }
    void quad(GkPoint c, GkPoint p)
    {
        edges.quad(current, c, p);
        current = p;
    }
    void cubic(GkPoint c1, GkPoint c2, GkPoint p)
    {
        edges.cubic(current, c1, c2, p);
        current = p;
    }
    void close() { finish(); }
    void finish()
    {
        if (!open)
            return;
        edges.line(current, start);
        current = start;
        edges.flushSide();
        open = false;
    }
};

// The running sums of the cells of one band's columns [low, end), a column
// at a time for all its rows at once, as coverage; the cells are cleared.
template <FillRule rule>
TESSARY_ROW_LOOP_BODY void accumulateColumns(float *cells, std::uint8_t *cov, int low, int end)
{
    float sum[kBandRows] = {};
    for (int x = low; x < end; ++x) {
        float *c = cells + std::size_t(x) * kBandRows;
        std::uint8_t *out = cov + std::size_t(x) * kBandRows;
        for (int r = 0; r < kBandRows; ++r) {
            sum[r] += c[r];
            c[r] = 0;
        }
        // Without branches, so that the compiler keeps it in vectors.
        for (int r = 0; r < kBandRows; ++r) {
            float a = std::fabs(sum[r]);
            if constexpr (rule == FillRule::evenOdd) {
                a -= 2 * float(int(a * 0.5f)); // a ≥ 0: truncation is floor
                float b = 2 - a;
                a = a < b ? a : b;
            } else {
                a = a < 1 ? a : 1;
            }
            out[r] = std::uint8_t(int(a * 255 + 0.5f));
        }
    }
}

TESSARY_ROW_LOOP_BODY void accumulateNonZeroBody(float *cells, std::uint8_t *cov, int low, int end)
{
    accumulateColumns<FillRule::nonZero>(cells, cov, low, end);
}
TESSARY_ROW_LOOP(accumulateNonZero, (float *cells, std::uint8_t *cov, int low, int end), (cells, cov, low, end))

TESSARY_ROW_LOOP_BODY void accumulateEvenOddBody(float *cells, std::uint8_t *cov, int low, int end)
{
    accumulateColumns<FillRule::evenOdd>(cells, cov, low, end);
}
TESSARY_ROW_LOOP(accumulateEvenOdd, (float *cells, std::uint8_t *cov, int low, int end), (cells, cov, low, end))

// The cells of one band, kBandRows values per column.
class Band {
public:
    explicit Band(int width) : cells_(std::size_t(width + 2) * kBandRows, 0.0f) {}

    // Column range touched since the last accumulation.
    int low = std::numeric_limits<int>::max();
    int high = 0; // one past the last column touched

    // Adds the part of e in rows [top, top + kBandRows) of the band, the
    // grid's column x0 being the band's column 0.
    void add(const Edge &e, int top, int x0)
    {
        float ya = std::max(e.y0, float(top)), yz = std::min(e.y1, float(top + kBandRows));
        if (!(ya < yz))
            return;
        float fx0 = float(x0);
        int rowEnd = int(std::ceil(yz));
        for (int r = int(ya); r < rowEnd; ++r) {
            float y0 = std::max(ya, float(r)), y1 = std::min(yz, float(r + 1));
            if (!(y0 < y1))
                continue;
            addPiece(r - top, xAt(e, y0) - fx0, xAt(e, y1) - fx0, (y1 - y0) * e.dir);
        }
    }

    // Turns the cells into 8-bit coverage, cov[x * kBandRows + r] for the
    // columns [low, min(high, width)), and clears them for the next band.
    void accumulate(FillRule rule, int width, std::uint8_t *cov)
    {
        int end = std::min(high, width);
        if (rule == FillRule::evenOdd)
            accumulateEvenOdd(cells_.data(), cov, low, end);
        else
            accumulateNonZero(cells_.data(), cov, low, end);
        if (high > end)
            std::memset(&cells_[std::size_t(end) * kBandRows], 0, std::size_t(high - end) * kBandRows * sizeof(float));
        low = std::numeric_limits<int>::max();
        high = 0;
    }

private:
    static float xAt(const Edge &e, float y)
    {
        if (y <= e.y0)
            return e.x0;
        if (y >= e.y1)
            return e.x1;
        float x = e.x0 + (e.x1 - e.x0) * ((y - e.y0) / (e.y1 - e.y0));
        return std::clamp(x, std::min(e.x0, e.x1), std::max(e.x0, e.x1));
    }

    // A piece of edge inside row r from x a to x b (band columns, at least
    // 0), of signed height d.
    void addPiece(int r, float a, float b, float d)
    {
        auto cell = [&](int x) -> float & { return cells_[std::size_t(x) * kBandRows + std::size_t(r)]; };
        float x0 = std::min(a, b), x1 = std::max(a, b);
        int x0i = int(x0);
        int x1i = int(std::ceil(x1));
        low = std::min(low, x0i);
        if (x1i <= x0i + 1) {
            // Within one column: the part of that pixel right of the piece's
            // middle, the rest to the next.
            float xm = 0.5f * (a + b) - float(x0i);
            cell(x0i) += d - d * xm;
            cell(x0i + 1) += d * xm;
            high = std::max(high, x0i + 2);
            return;
        }
        // Across columns: a triangle in the first, trapezoids in between, the
        // rest of the last, and what is left carried to the one after.
        float s = 1 / (x1 - x0);
        float x0f = x0 - float(x0i);
        float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
        float x1f = x1 - float(x1i) + 1;
        float am = 0.5f * s * x1f * x1f;
        cell(x0i) += d * a0;
        if (x1i == x0i + 2) {
            cell(x0i + 1) += d * (1 - a0 - am);
        } else {
            float a1 = s * (1.5f - x0f);
            cell(x0i + 1) += d * (a1 - a0);
            float ds = d * s;
            for (int x = x0i + 2; x < x1i - 1; ++x)
                cell(x) += ds;
            float a2 = a1 + float(x1i - x0i - 3) * s;
            cell(x1i - 1) += d * (1 - a2 - am);
        }
        cell(x1i) += d * am;
        high = std::max(high, x1i + 1);
    }

    std::vector<float> cells_;
};

} // namespace

void rasterize(GkPathRef path, const GkAffineTransform &toPixels, int width, int height, FillRule rule,
               CoverageSink &sink)
{
    if (width <= 0 || height <= 0 || GkPathIsEmpty(path))
        return;
    EdgeBuilder builder(width, height);
    ContourSink contours{builder};
    Platform::detail::walkFiniteContours(path, &toPixels, contours);
    contours.finish();
    std::vector<Edge> &edges = builder.edges;
    if (edges.empty())
        return;

    // The columns and rows the edges reach: coverage is 0 right of the last
    // edge of a row, where the closed contours' windings cancel.
    int x0 = std::clamp(int(std::floor(builder.minX)), 0, width);
    int x1 = std::clamp(int(std::ceil(builder.maxX)), 0, width);
    int y0 = std::clamp(int(std::floor(builder.minY)), 0, height);
    int y1 = std::clamp(int(std::ceil(builder.maxY)), 0, height);
    if (x0 >= x1 || y0 >= y1)
        return;
    int spanWidth = x1 - x0;
    int bands = (y1 - y0 + kBandRows - 1) / kBandRows;

    // Edges in the order of the band they start in (a counting sort).
    std::vector<std::uint32_t> firstOfBand(std::size_t(bands) + 1, 0);
    auto bandOf = [&](const Edge &e) { return std::min(bands - 1, (int(e.y0) - y0) / kBandRows); };
    for (const Edge &e : edges)
        ++firstOfBand[std::size_t(bandOf(e)) + 1];
    for (int b = 0; b < bands; ++b)
        firstOfBand[std::size_t(b) + 1] += firstOfBand[std::size_t(b)];
    std::vector<std::uint32_t> order(edges.size());
    {
        std::vector<std::uint32_t> next(firstOfBand.begin(), firstOfBand.end() - 1);
        for (std::size_t i = 0; i < edges.size(); ++i)
            order[next[std::size_t(bandOf(edges[i]))]++] = std::uint32_t(i);
    }

    Band band(spanWidth);
    std::vector<std::uint8_t> coverage(std::size_t(spanWidth) * kBandRows);
    std::vector<std::uint32_t> active;
    for (int b = 0; b < bands; ++b) {
        int top = y0 + b * kBandRows;
        int rows = std::min(kBandRows, y1 - top);
        std::erase_if(active, [&](std::uint32_t i) { return edges[i].y1 <= float(top); });
        active.insert(active.end(), order.begin() + firstOfBand[std::size_t(b)],
                      order.begin() + firstOfBand[std::size_t(b) + 1]);
        for (std::uint32_t i : active)
            band.add(edges[i], top, x0);
        if (band.low >= band.high)
            continue;
        int low = band.low, high = std::min(band.high, spanWidth);
        band.accumulate(rule, spanWidth, coverage.data());
        if (low >= high)
            continue;
        for (int r = 0; r < rows; ++r)
            sink.row(top + r, x0 + low, x0 + high, coverage.data() + std::size_t(low) * kBandRows + std::size_t(r),
                     kBandRows);
    }
}

} // namespace Platform::Raster::detail
