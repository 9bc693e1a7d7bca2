#include "platform/raster/Raster.h"

#include "platform/raster/PixelMath.h"
#include "platform/raster/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::Raster {

using namespace detail;

bool detail::rowLoopsUseAvx2()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#else
    return false;
#endif
}

namespace {

// Transform from the target's logical units to its pixels, after t.
GkAffineTransform toPixels(const GkAffineTransform *t, double ratio)
{
    GkAffineTransform m = t ? *t : GkAffineTransformIdentity;
    return {m.a * ratio, m.b * ratio, m.c * ratio, m.d * ratio, m.tx * ratio, m.ty * ratio};
}

// The inverse of m, or none when m has no inverse or a part that is not finite.
std::optional<GkAffineTransform> inverse(const GkAffineTransform &m)
{
    double det = m.a * m.d - m.b * m.c;
    if (!(det != 0) || !std::isfinite(det))
        return std::nullopt;
    GkAffineTransform inv{m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
                          (m.b * m.tx - m.a * m.ty) / det};
    for (double v : {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty})
        if (!std::isfinite(v))
            return std::nullopt;
    return inv;
}

// t then u.
GkAffineTransform concat(const GkAffineTransform &t, const GkAffineTransform &u)
{
    return {t.a * u.a + t.b * u.c, t.a * u.b + t.b * u.d, t.c * u.a + t.d * u.c, t.c * u.b + t.d * u.d,
            t.tx * u.a + t.ty * u.c + u.tx, t.tx * u.b + t.ty * u.d + u.ty};
}

// 0...1 to 0...255, rounded; NaN is 0.
std::uint32_t unitByte(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return std::uint32_t(v * 255 + 0.5);
}

// ---- row loops -----------------------------------------------------------------

// a + (b − a) × w / 256 in every channel, rounded; w in 0...256.
constexpr PremultipliedPixel lerp256(PremultipliedPixel a, PremultipliedPixel b, std::uint32_t w)
{
    std::uint32_t iw = 256 - w;
    std::uint32_t rb = ((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w + 0x00800080u) >> 8;
    std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w + 0x00800080u) >> 8;
    return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}

// out = a + (b − a) × w / 256, pixel by pixel.
TESSARY_ROW_LOOP_BODY void lerpRowBody(PremultipliedPixel *__restrict out, const PremultipliedPixel *a,
                                       const PremultipliedPixel *b, int n, std::uint32_t w)
{
    for (int i = 0; i < n; ++i)
        out[i] = lerp256(a[i], b[i], w);
}
TESSARY_ROW_LOOP(lerpRow, (PremultipliedPixel *__restrict out, const PremultipliedPixel *a, const PremultipliedPixel *b,
                          int n, std::uint32_t w),
                 (out, a, b, n, w))

// d = s + d × (1 − sα) over a run of pixels, sα < 255.
TESSARY_ROW_LOOP_BODY void colorOverRowBody(PremultipliedPixel *d, int n, PremultipliedPixel s)
{
    const std::uint32_t inverseAlpha = 255 - (s >> 24);
    for (int i = 0; i < n; ++i)
        d[i] = s + multiplyPixel(d[i], inverseAlpha);
}
TESSARY_ROW_LOOP(colorOverRow, (PremultipliedPixel *d, int n, PremultipliedPixel s), (d, n, s))

// d and s never overlap: an image drawn onto itself is drawn from a copy.
TESSARY_ROW_LOOP_BODY void drawRowBody(PremultipliedPixel *__restrict d, const PremultipliedPixel *__restrict s, int n,
                                       Blend blend, std::uint32_t opacity)
{
    switch (blend) {
    case Blend::sourceOver:
        if (opacity == 255) {
            // No branches for opaque or transparent pixels: the sum is exact
            // for them too, and the loop stays in vectors.
            for (int i = 0; i < n; ++i)
                d[i] = sourceOver(s[i], d[i]);
        } else {
            for (int i = 0; i < n; ++i)
                d[i] = sourceOver(multiplyPixel(s[i], opacity), d[i]);
        }
        break;
    case Blend::destinationOut:
        for (int i = 0; i < n; ++i)
            d[i] = multiplyPixel(d[i], 255 - multiplyChannel(s[i] >> 24, opacity));
        break;
    case Blend::plus:
        if (opacity == 255) {
            for (int i = 0; i < n; ++i)
                d[i] = addSaturated(s[i], d[i]);
        } else {
            for (int i = 0; i < n; ++i)
                d[i] = addSaturated(multiplyPixel(s[i], opacity), d[i]);
        }
        break;
    }
}
TESSARY_ROW_LOOP(drawRow, (PremultipliedPixel *__restrict d, const PremultipliedPixel *__restrict s, int n,
                          Blend blend, std::uint32_t opacity),
                 (d, s, n, blend, opacity))

// d = s over d, s the pixels between left and right at weight (of right, out
// of 256), times coverage (out of 255).
TESSARY_ROW_LOOP_BODY void sampledOverRowBody(PremultipliedPixel *__restrict d,
                                              const PremultipliedPixel *__restrict left,
                                              const PremultipliedPixel *__restrict right,
                                              const std::uint32_t *__restrict weight,
                                              const std::uint32_t *__restrict coverage, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = sourceOver(multiplyPixel(lerp256(left[i], right[i], weight[i]), coverage[i]), d[i]);
}
TESSARY_ROW_LOOP(sampledOverRow, (PremultipliedPixel *__restrict d, const PremultipliedPixel *__restrict left,
                                 const PremultipliedPixel *__restrict right, const std::uint32_t *__restrict weight,
                                 const std::uint32_t *__restrict coverage, int n),
                 (d, left, right, weight, coverage, n))

// Source-in of one colour: d = colour × dα.
TESSARY_ROW_LOOP_BODY void colorInRowBody(PremultipliedPixel *d, std::size_t n, PremultipliedPixel color)
{
    for (std::size_t i = 0; i < n; ++i)
        d[i] = multiplyPixel(color, d[i] >> 24);
}
TESSARY_ROW_LOOP(colorInRow, (PremultipliedPixel *d, std::size_t n, PremultipliedPixel color), (d, n, color))

// Source-in of a row of paint: d = paint × dα.
TESSARY_ROW_LOOP_BODY void paintInRowBody(PremultipliedPixel *__restrict d, const PremultipliedPixel *__restrict paint,
                                          int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = multiplyPixel(paint[i], d[i] >> 24);
}
TESSARY_ROW_LOOP(paintInRow, (PremultipliedPixel *__restrict d, const PremultipliedPixel *__restrict paint, int n),
                 (d, paint, n))

// ---- filling -----------------------------------------------------------------

// Blends one colour into the pixels the coverage reaches. The target's
// pixels are made its own only once a row with coverage comes.
class FillSink final : public CoverageSink {
public:
    FillSink(RasterImage &target, PremultipliedPixel color, Blend blend)
        : target_(target), color_(color), blend_(blend)
    {
    }

    void row(int y, int x0, int x1, const std::uint8_t *cov, std::ptrdiff_t stride) override
    {
        // Rows of edges that cancel out (a contour of no area) change nothing
        // and copy nothing.
        int first = 0;
        while (x0 + first < x1 && cov[first * stride] == 0)
            ++first;
        if (x0 + first == x1)
            return;
        if (!pixels_)
            pixels_ = target_.mutablePixels();
        cov += first * stride;
        x0 += first;
        PremultipliedPixel *d = pixels_ + std::size_t(y) * std::size_t(target_.width()) + x0;
        int n = x1 - x0;
        switch (blend_) {
        case Blend::sourceOver: sourceOverRow(d, n, cov, stride); break;
        case Blend::destinationOut: destinationOutRow(d, n, cov, stride); break;
        case Blend::plus: plusRow(d, n, cov, stride); break;
        }
    }

private:
    // c × (s + d × (1 − sα)) + (1 − c) × d is s × c + d × (1 − (s × c)α).
    void sourceOverRow(PremultipliedPixel *d, int n, const std::uint8_t *cov, std::ptrdiff_t stride) const
    {
        const PremultipliedPixel s = color_;
        const bool opaque = (s >> 24) == 255;
        for (int i = 0; i < n;) {
            std::uint32_t c = cov[i * stride];
            if (c == 255) {
                // A run of full coverage: the colour itself when opaque.
                int end = i + 1;
                while (end < n && cov[end * stride] == 255)
                    ++end;
                if (opaque)
                    std::fill(d + i, d + end, s);
                else
                    colorOverRow(d + i, end - i, s);
                i = end;
                continue;
            }
            if (c != 0)
                d[i] = sourceOver(multiplyPixel(s, c), d[i]);
            ++i;
        }
    }

    // c × d × (1 − sα) + (1 − c) × d is d × (1 − c × sα).
    void destinationOutRow(PremultipliedPixel *d, int n, const std::uint8_t *cov, std::ptrdiff_t stride) const
    {
        const std::uint32_t alpha = color_ >> 24;
        if (alpha == 0)
            return;
        for (int i = 0; i < n; ++i) {
            std::uint32_t c = cov[i * stride];
            if (c == 255 && alpha == 255)
                d[i] = 0;
            else if (c != 0)
                d[i] = multiplyPixel(d[i], 255 - multiplyChannel(alpha, c));
        }
    }

    void plusRow(PremultipliedPixel *d, int n, const std::uint8_t *cov, std::ptrdiff_t stride) const
    {
        const PremultipliedPixel s = color_;
        for (int i = 0; i < n; ++i) {
            std::uint32_t c = cov[i * stride];
            if (c == 255)
                d[i] = addSaturated(s, d[i]);
            else if (c != 0)
                d[i] = interpolatePixel(addSaturated(s, d[i]), d[i], c);
        }
    }

    RasterImage &target_;
    PremultipliedPixel *pixels_ = nullptr;
    PremultipliedPixel color_;
    Blend blend_;
};

// Multiplies the pixels by the coverage, clearing those it does not reach.
class MaskSink final : public CoverageSink {
public:
    explicit MaskSink(RasterImage &target) : pixels_(target.mutablePixels()), w_(target.width()), h_(target.height())
    {
    }

    void row(int y, int x0, int x1, const std::uint8_t *cov, std::ptrdiff_t stride) override
    {
        clearRowsTo(y);
        PremultipliedPixel *d = pixels_ + std::size_t(y) * std::size_t(w_);
        std::fill(d, d + x0, 0u);
        for (int x = x0; x < x1; ++x) {
            std::uint32_t c = cov[(x - x0) * stride];
            if (c != 255)
                d[x] = multiplyPixel(d[x], c);
        }
        std::fill(d + x1, d + w_, 0u);
        next_ = y + 1;
    }

    void finish() { clearRowsTo(h_); }

private:
    void clearRowsTo(int y)
    {
        if (y > next_)
            std::fill(pixels_ + std::size_t(next_) * std::size_t(w_), pixels_ + std::size_t(y) * std::size_t(w_), 0u);
    }

    PremultipliedPixel *pixels_;
    int w_, h_;
    int next_ = 0;
};

// ---- images onto images ----------------------------------------------------

// Where one axis of a scaled image samples its source, for one target pixel.
struct Sample {
    int first, second;     // the source pixels on either side of the sample point
    std::uint32_t weight;  // of the second, 0...256
    double coverage;       // of the target pixel by the rect along this axis
};

// The target pixels along one axis that the rect from lo to hi (pixels)
// reaches, from *begin on, and their samples of a source size pixels long.
std::vector<Sample> samplesAlong(double lo, double hi, int size, int targetSize, int *begin)
{
    std::vector<Sample> out;
    double first = std::max(0.0, std::floor(lo)), last = std::min(double(targetSize), std::ceil(hi));
    if (!(first < last))
        return out;
    *begin = int(first);
    out.reserve(std::size_t(last - first));
    double scale = double(size) / (hi - lo);
    for (int p = int(first); p < int(last); ++p) {
        double coverage = std::min(double(p + 1), hi) - std::max(double(p), lo);
        // Source coordinates of the pixel's centre; the sample points of the
        // source are its pixels' centres, and beyond the outer ones the edge
        // pixels extend.
        double u = (p + 0.5 - lo) * scale - 0.5;
        u = std::clamp(u, 0.0, double(size - 1));
        int i = std::min(int(u), size - 1);
        std::uint32_t w = std::uint32_t(std::lround((u - i) * 256));
        out.push_back({i, std::min(i + 1, size - 1), w, std::clamp(coverage, 0.0, 1.0)});
    }
    return out;
}

// ---- shading ---------------------------------------------------------------

void shadeSolid(RasterImage &target, PremultipliedPixel color)
{
    colorInRow(target.mutablePixels(), std::size_t(target.width()) * std::size_t(target.height()), color);
}

// The stops with their offsets in 0...1 (a NaN offset leaves its stop out),
// in order of offset, stops of equal offset in the order given, colours
// premultiplied.
std::vector<std::pair<double, PremultipliedPixel>> sortedStops(const LinearGradient &g)
{
    std::vector<std::pair<double, PremultipliedPixel>> stops;
    stops.reserve(g.stops.size());
    for (const auto &[offset, color] : g.stops)
        if (!std::isnan(offset))
            stops.emplace_back(std::clamp(offset, 0.0, 1.0), color.premultiplied());
    std::stable_sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return stops;
}

// The gradient's colours at n evenly spaced offsets from 0 to 1.
std::vector<PremultipliedPixel> gradientTable(const std::vector<std::pair<double, PremultipliedPixel>> &stops, int n)
{
    std::vector<PremultipliedPixel> table(static_cast<std::size_t>(n));
    std::size_t next = 0; // the first stop beyond the offset
    for (int k = 0; k < n; ++k) {
        double t = double(k) / (n - 1);
        while (next < stops.size() && stops[next].first <= t)
            ++next;
        if (next == 0) {
            table[std::size_t(k)] = stops.front().second;
        } else if (next == stops.size()) {
            table[std::size_t(k)] = stops.back().second;
        } else {
            const auto &[t0, c0] = stops[next - 1];
            const auto &[t1, c1] = stops[next];
            float f = float((t - t0) / (t1 - t0));
            PremultipliedPixel out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                float a = float((c0 >> shift) & 0xff), b = float((c1 >> shift) & 0xff);
                out |= std::uint32_t(int(a + (b - a) * f + 0.5f)) << shift;
            }
            table[std::size_t(k)] = out;
        }
    }
    return table;
}

void shadeGradient(RasterImage &target, const LinearGradient &g, const GkAffineTransform &fromPixels)
{
    auto stops = sortedStops(g);
    if (stops.empty()) {
        target.fill(0);
        return;
    }
    // t = (p − start) · e / |e|², with p the paint's point at a pixel; e is
    // scaled first so that its square cannot overflow.
    double ex = g.end.x - g.start.x, ey = g.end.y - g.start.y;
    double size = std::max(std::fabs(ex), std::fabs(ey));
    if (!(size > 0) || !std::isfinite(size)) {
        shadeSolid(target, stops.back().second);
        return;
    }
    ex /= size;
    ey /= size;
    double length2 = (ex * ex + ey * ey) * size;
    // t is affine in pixel coordinates: t = tx × x + ty × y + t0 at the
    // centre of pixel (x, y).
    const GkAffineTransform &m = fromPixels;
    double tx = (m.a * ex + m.b * ey) / length2, ty = (m.c * ex + m.d * ey) / length2;
    double t0 = ((0.5 * m.a + 0.5 * m.c + m.tx - g.start.x) * ex + (0.5 * m.b + 0.5 * m.d + m.ty - g.start.y) * ey)
        / length2;
    if (!std::isfinite(tx) || !std::isfinite(ty) || !std::isfinite(t0)) {
        shadeSolid(target, stops.back().second);
        return;
    }
    // Entries a pixel apart at most along gradients longer than the short
    // table, and colour steps of at most one level between neighbours.
    double pixelsAlong = 1 / std::hypot(tx, ty);
    int entries = pixelsAlong > 255 ? 1024 : 256;
    std::vector<PremultipliedPixel> table = gradientTable(stops, entries);
    const double scale = entries - 1;

    PremultipliedPixel *d = target.mutablePixels();
    const int w = target.width(), h = target.height();
    std::vector<std::int32_t> index(static_cast<std::size_t>(w));
    std::vector<PremultipliedPixel> paint(static_cast<std::size_t>(w));
    const float fx = float(tx), fscale = float(scale);
    for (int y = 0; y < h; ++y, d += w) {
        // The table's entries along the row, their look-ups, and the
        // blend, each in a loop of its own so that the first and the last
        // stay in vectors.
        const float rowStart = float(t0 + ty * y);
        for (int x = 0; x < w; ++x) {
            float t = rowStart + fx * float(x);
            t = t > 0 ? t : 0; // pad; NaN to 0
            t = t < 1 ? t : 1;
            index[std::size_t(x)] = std::int32_t(t * fscale + 0.5f);
        }
        for (std::size_t x = 0; x < std::size_t(w); ++x)
            paint[x] = table[std::size_t(index[x])];
        paintInRow(d, paint.data(), w);
    }
}

void shadePattern(RasterImage &target, const ImagePattern &pattern, const GkAffineTransform &toPixels)
{
    const RasterImage &image = pattern.image;
    std::optional<GkAffineTransform> m =
        image.isNull() ? std::nullopt : inverse(concat(pattern.transform, toPixels));
    if (!m) {
        target.fill(0);
        return;
    }
    const int pw = image.width(), ph = image.height();
    const PremultipliedPixel *src = image.pixels();
    // The pattern's pixel at (u, v), repeated.
    auto wrap = [](double u, int size) {
        double r = u - size * std::floor(u / size);
        // Outside [0, size) only by rounding at an edge, or for a u so large
        // that it has no fraction left: either pixel will do.
        return r >= 0 && r < size ? int(r) : 0;
    };
    PremultipliedPixel *d = target.mutablePixels();
    const int w = target.width(), h = target.height();
    std::vector<PremultipliedPixel> paint(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y, d += w) {
        double cy = y + 0.5;
        double u0 = m->a * 0.5 + m->c * cy + m->tx, v0 = m->b * 0.5 + m->d * cy + m->ty;
        for (int x = 0; x < w; ++x) {
            int i = wrap(u0 + m->a * x, pw), j = wrap(v0 + m->b * x, ph);
            paint[std::size_t(x)] = src[std::size_t(j) * std::size_t(pw) + std::size_t(i)];
        }
        paintInRow(d, paint.data(), w);
    }
}

} // namespace

void fillPath(RasterImage &target, GkPathRef path, const GkAffineTransform *transform, FillRule rule,
              PremultipliedPixel color, Blend blend)
{
    if (target.isNull() || GkPathIsEmpty(path))
        return;
    // A transparent colour changes nothing in any of the blends.
    if (color == 0)
        return;
    FillSink sink(target, color, blend);
    rasterize(path, toPixels(transform, target.pixelRatio()), target.width(), target.height(), rule, sink);
}

// An empty path covers nothing, so it clears the whole image.
void maskWithPath(RasterImage &target, GkPathRef path, const GkAffineTransform *transform, FillRule rule)
{
    if (target.isNull())
        return;
    MaskSink sink(target);
    rasterize(path, toPixels(transform, target.pixelRatio()), target.width(), target.height(), rule, sink);
    sink.finish();
}

void drawImage(RasterImage &target, const RasterImage &source, int x, int y, Blend blend, double opacity)
{
    if (target.isNull() || source.isNull())
        return;
    std::uint32_t o = unitByte(opacity);
    if (o == 0)
        return;
    std::int64_t left = std::max<std::int64_t>(0, x), top = std::max<std::int64_t>(0, y);
    std::int64_t right = std::min<std::int64_t>(target.width(), std::int64_t(x) + source.width());
    std::int64_t bottom = std::min<std::int64_t>(target.height(), std::int64_t(y) + source.height());
    if (left >= right || top >= bottom)
        return;
    // Holding the source's pixels makes a target that shares them (the same
    // image drawn onto itself) write into a copy.
    RasterImage src = source;
    PremultipliedPixel *pixels = target.mutablePixels();
    int n = int(right - left);
    for (std::int64_t ty = top; ty < bottom; ++ty) {
        PremultipliedPixel *d = pixels + std::size_t(ty) * std::size_t(target.width()) + std::size_t(left);
        const PremultipliedPixel *s = src.row(int(ty - y)) + (left - x);
        drawRow(d, s, n, blend, o);
    }
}

// A rect of negative width or height stands for the same rect the other way
// round, as rects do for the path operations; the image is not flipped. (The
// window toolkit's painter takes a negative size as "the image's own", a
// quirk not worth copying.)
void drawImageScaled(RasterImage &target, const RasterImage &source, GkRect rect)
{
    if (target.isNull() || source.isNull())
        return;
    double r = target.pixelRatio();
    double ax = rect.origin.x * r, ay = rect.origin.y * r;
    double bx = (rect.origin.x + rect.size.width) * r, by = (rect.origin.y + rect.size.height) * r;
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) || ax == bx || ay == by)
        return;
    if (ax > bx)
        std::swap(ax, bx);
    if (ay > by)
        std::swap(ay, by);
    int x0 = 0, y0 = 0;
    std::vector<Sample> columns = samplesAlong(ax, bx, source.width(), target.width(), &x0);
    std::vector<Sample> rows = samplesAlong(ay, by, source.height(), target.height(), &y0);
    if (columns.empty() || rows.empty())
        return;
    RasterImage src = source;
    PremultipliedPixel *pixels = target.mutablePixels();
    const std::size_t n = columns.size();
    std::vector<std::uint32_t> weights(n), columnCoverage(n), coverage(n);
    for (std::size_t i = 0; i < n; ++i) {
        weights[i] = columns[i].weight;
        columnCoverage[i] = unitByte(columns[i].coverage);
    }
    // The source columns the samples read; a row of them is mixed between
    // its two source rows first, then the pixels either side of each sample
    // are gathered, and the row is blended in a loop the compiler keeps in
    // vectors.
    const int firstColumn = columns.front().first, lastColumn = columns.back().second;
    std::vector<PremultipliedPixel> mixed(std::size_t(lastColumn - firstColumn + 1)), left(n), right(n);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const Sample &row = rows[j];
        const PremultipliedPixel *line = src.row(row.first) + firstColumn;
        if (row.weight != 0) {
            lerpRow(mixed.data(), line, src.row(row.second) + firstColumn, int(mixed.size()), row.weight);
            line = mixed.data();
        }
        for (std::size_t i = 0; i < n; ++i) {
            left[i] = line[columns[i].first - firstColumn];
            right[i] = line[columns[i].second - firstColumn];
        }
        const std::uint32_t *rowCoverage = columnCoverage.data();
        if (row.coverage < 1) {
            for (std::size_t i = 0; i < n; ++i)
                coverage[i] = unitByte(columns[i].coverage * row.coverage);
            rowCoverage = coverage.data();
        }
        PremultipliedPixel *d = pixels + std::size_t(y0 + int(j)) * std::size_t(target.width()) + std::size_t(x0);
        sampledOverRow(d, left.data(), right.data(), weights.data(), rowCoverage, int(n));
    }
}

void shade(RasterImage &target, const Paint &paint, const GkAffineTransform &toTarget)
{
    if (target.isNull())
        return;
    GkAffineTransform toPixelsMatrix = toPixels(&toTarget, target.pixelRatio());
    std::optional<GkAffineTransform> fromPixels = inverse(toPixelsMatrix);
    if (!fromPixels) {
        // The paint is nowhere: source-in leaves nothing.
        target.fill(0);
        return;
    }
    if (const auto *color = std::get_if<PremultipliedPixel>(&paint))
        shadeSolid(target, *color);
    else if (const auto *gradient = std::get_if<LinearGradient>(&paint))
        shadeGradient(target, *gradient, *fromPixels);
    else if (const auto *pattern = std::get_if<ImagePattern>(&paint))
        shadePattern(target, *pattern, toPixelsMatrix);
}

} // namespace Platform::Raster
