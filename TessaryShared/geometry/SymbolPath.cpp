/*
 * Keeps symbol outlines as immutable platform paths and does the arithmetic that places, scales,
 * compares, hashes and prints them. A subpath's number is the count of moves before its own, so
 * subpaths() and the compoundPath() overload that takes a single path agree on the indices. New
 * paths are built as mutable ones and pass through freeze(), which hands their ownership to a
 * GkPathPtr. No function changes a path it was given, so copies of a SymbolPath can share one
 * outline.
 */
#include "TessaryShared/geometry/SymbolPath.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace TessaryShared {

SubpathIndex SubpathIndex::decode(const MetricsJson &json)
{
    if (json.is_number_integer()) {
        // The signed read below would turn 9223372036854775808 into a negative index, so unsigned
        // values past the int64 range are refused first.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throw MetricsDecodingError::dataCorrupted("Subpath index out of range");
        return SubpathIndex(json.get<std::int64_t>());
    }
    if (json.is_number_float()) {
        // 3.0 is taken as 3, while 2.5 throws. The range has to be tested before the cast, because
        // converting a double that does not fit in int64 is undefined behaviour.
        double value = json.get<double>();
        // 2^63 is the first double past the int64 range.
        if (std::isfinite(value) && value == std::trunc(value) && value >= -9223372036854775808.0 &&
            value < 9223372036854775808.0)
            return SubpathIndex(static_cast<std::int64_t>(value));
        throw MetricsDecodingError::dataCorrupted("Subpath index is not a whole number");
    }
    throw MetricsDecodingError::typeMismatch("a subpath index");
}

// MARK: - SymbolPath

namespace {

Platform::GkPathPtr immutableCopy(GkPathRef path)
{
    // GkPathCreateCopy returns a reference the caller owns, and adopt() takes it over. The copy
    // cuts the tie to the caller's path, which may be mutable and change later.
    return Platform::GkPathPtr::adopt(GkPathCreateCopy(path));
}

} // namespace

SymbolPath::SymbolPath(const SymbolRenderingMetrics &metrics, GkPathRef path, double advance, double capHeight)
    : metrics_(metrics), path_(immutableCopy(path)), advance_(advance), capHeight_(capHeight)
{
}

SymbolPath::SymbolPath(const SymbolRenderingMetrics &metrics, const SendablePath &path, double advance,
                       double capHeight)
    : metrics_(metrics), path_(path.gkPath()), advance_(advance), capHeight_(capHeight)
{
}

std::vector<ConstructedPath> SymbolPath::constructedSubpaths(const SubpathIndexSet &including) const
{
    std::vector<ConstructedPath> result;
    if (including.empty())
        return result;
    std::int64_t index = 0;
    for (const auto &subpath : subpaths(path_.get())) {
        if (including.contains(SubpathIndex(index)))
            result.emplace_back(subpath.get());
        // Skipped subpaths are counted too, so index stays the position in the whole outline: for
        // {0, 2} on three subpaths the second entry returned is subpath 2.
        ++index;
    }
    return result;
}

GkRect SymbolPath::metricsRect() const
{
    return GkRect{{0, -capHeight_}, {advance_, capHeight_}};
}

GkPoint SymbolPath::metricsCenter() const
{
    return {advance_ * 0.5, capHeight_ * -0.5};
}

std::optional<GkPoint> SymbolPath::normalize(GkPoint point) const
{
    GkRect r = metricsRect();
    // With an advance of 20 and a cap height of 14, (10, -7) becomes 10 / 20 and (-7 + 14) / 14,
    // so (0.5, 0.5). A zero width or height divides to an infinity or NaN, which the next test
    // turns into no value.
    GkPoint p{(point.x - r.origin.x) / r.size.width, (point.y - r.origin.y) / r.size.height};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return std::nullopt;
    return p;
}

// The inverse of normalize(): (0.5, 0.5) in a 20 by 14 rectangle goes back to (10, -7). It only
// multiplies and adds, so a zero-sized rectangle needs no special case.
GkPoint SymbolPath::unnormalize(GkPoint point) const
{
    GkRect r = metricsRect();
    double minX = r.origin.x, minY = r.origin.y;
    double maxX = minX + r.size.width, maxY = minY + r.size.height;
    return {minX + point.x * (maxX - minX), minY + point.y * (maxY - minY)};
}

SymbolPath SymbolPath::scaledToPointSize(double pointSize) const
{
    if (pointSize == metrics_.pointSize)
        return *this;
    // Going from 17 to 34 points gives 2, so an advance of 20 becomes 40. An old size of 0 gives
    // an infinity or NaN and ends at the test below.
    double factor = pointSize / metrics_.pointSize;
    if (!std::isfinite(factor))
        return *this;
    // Scaling about (0, 0) leaves the baseline at y = 0, so the scaled cap height still fits the
    // scaled outline.
    GkAffineTransform t = GkAffineTransformMakeScale(factor, factor);
    GkPathRef scaled = GkPathCreateCopyByTransformingPath(path_.get(), &t);
    SymbolRenderingMetrics metrics{metrics_.weight, pointSize, metrics_.scale};
    SymbolPath result(*this);
    result.metrics_ = metrics;
    if (scaled)
        result.path_ = Platform::GkPathPtr::adopt(scaled);
    result.advance_ = advance_ * factor;
    result.capHeight_ = capHeight_ * factor;
    return result;
}

bool operator==(const SymbolPath &a, const SymbolPath &b)
{
    return a.metrics_ == b.metrics_ && GkPathEqualToPath(a.path_.get(), b.path_.get()) && a.advance_ == b.advance_ &&
           a.capHeight_ == b.capHeight_;
}

std::size_t SymbolPath::hashValue() const
{
    using MetricsHashing::combine;
    using MetricsHashing::hashDouble;
    // Takes in the same members that operator== compares. A member hashed here but not compared
    // there could make equal values hash apart.
    std::size_t seed = std::hash<HaldenWeight>{}(metrics_.weight);
    combine(seed, hashDouble(metrics_.pointSize));
    combine(seed, std::hash<HaldenScale>{}(metrics_.scale));
    combine(seed, pathHash(path_.get()));
    combine(seed, hashDouble(advance_));
    combine(seed, hashDouble(capHeight_));
    return seed;
}

// MARK: - Path utilities

namespace {

void appendElement(GkMutablePathRef path, const GkPathElement &e)
{
    // How many entries of p are valid depends on the type: one for a move or line, control and end
    // for a quadratic, two controls and end for a cubic, none for a close.
    const GkPoint *p = e.points;
    switch (e.type) {
    case kGkPathElementMoveToPoint: GkPathMoveToPoint(path, nullptr, p[0].x, p[0].y); break;
    case kGkPathElementAddLineToPoint: GkPathAddLineToPoint(path, nullptr, p[0].x, p[0].y); break;
    case kGkPathElementAddQuadCurveToPoint: GkPathAddQuadCurveToPoint(path, nullptr, p[0].x, p[0].y, p[1].x, p[1].y); break;
    case kGkPathElementAddCurveToPoint:
        GkPathAddCurveToPoint(path, nullptr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
    case kGkPathElementCloseSubpath: GkPathCloseSubpath(path); break;
    default: break;
    }
}

Platform::GkPathPtr freeze(GkMutablePathRef path)
{
    // No copy is made: the pointer takes over the caller's reference, so the caller must neither
    // release the path nor add to it afterwards.
    return Platform::GkPathPtr::adopt(path);
}

} // namespace

std::vector<Platform::GkPathPtr> subpaths(GkPathRef path)
{
    std::vector<GkMutablePathRef> building;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        // M L L Z L M L gives two subpaths of five and two elements: the line after the close
        // still joins the first, as only a move opens a new one.
        if (e.type == kGkPathElementMoveToPoint)
            building.push_back(GkPathCreateMutable());
        else if (building.empty())
            return; // nothing to join before the first move
        appendElement(building.back(), e);
    });
    std::vector<Platform::GkPathPtr> result;
    result.reserve(building.size());
    for (GkMutablePathRef p : building)
        result.push_back(freeze(p));
    return result;
}

std::map<SubpathIndex, Platform::GkPathPtr> subpathsByIndex(GkPathRef path)
{
    std::map<SubpathIndex, Platform::GkPathPtr> result;
    std::int64_t i = 0;
    for (auto &p : subpaths(path))
        result.emplace(SubpathIndex(i++), std::move(p));
    return result;
}

Platform::GkPathPtr compoundPath(GkPathRef path, const SubpathIndexSet &including)
{
    GkMutablePathRef result = GkPathCreateMutable();
    if (including.empty())
        return freeze(result);
    // One pass: copy the elements of the chosen subpaths, in path order (= ascending index).
    std::int64_t index = -1;
    // index starts at -1 so that the first move makes it 0, as in subpaths(). With taking false at
    // the start, elements before the first move are dropped here as well.
    bool taking = false;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        if (e.type == kGkPathElementMoveToPoint) {
            ++index;
            taking = including.contains(SubpathIndex(index));
        }
        if (taking)
            appendElement(result, e);
    });
    return freeze(result);
}

std::vector<GkPoint> vertices(GkPathRef path)
{
    std::vector<GkPoint> result;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        int n = Platform::pointCount(e.type);
        // The end point is the last of an element's points. A close has none, and without the test
        // it would read at index -1.
        if (n > 0)
            result.push_back(e.points[n - 1]);
    });
    return result;
}

std::vector<GkPoint> points(GkPathRef path)
{
    std::vector<GkPoint> result;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        int n = Platform::pointCount(e.type);
        result.insert(result.end(), e.points, e.points + n);
    });
    return result;
}

std::string_view pathDString(GkPathElementType type)
{
    switch (type) {
    case kGkPathElementMoveToPoint: return "M";
    case kGkPathElementAddLineToPoint: return "L";
    case kGkPathElementAddQuadCurveToPoint: return "Q";
    case kGkPathElementAddCurveToPoint: return "C";
    case kGkPathElementCloseSubpath: return "Z";
    default: return "";
    }
}

std::size_t pathHash(GkPathRef path)
{
    using MetricsHashing::combine;
    using MetricsHashing::hashDouble;
    std::size_t seed = GkPathGetElementCount(path);
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        combine(seed, static_cast<std::size_t>(e.type));
        for (int i = 0; i < Platform::pointCount(e.type); ++i) {
            combine(seed, hashDouble(e.points[i].x));
            combine(seed, hashDouble(e.points[i].y));
        }
    });
    return seed;
}

namespace {

bool rectContains(const GkRect &outer, const GkRect &inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

} // namespace

bool boundingBoxesNest(GkPathRef a, GkPathRef b)
{
    const GkRect ra = GkPathGetBoundingBox(a), rb = GkPathGetBoundingBox(b);
    // An empty path has a null rectangle, which has no position to compare. The order of the
    // arguments does not matter, as containment is tried both ways.
    if (GkRectIsNull(ra) || GkRectIsNull(rb))
        return false;
    return rectContains(ra, rb) || rectContains(rb, ra);
}

namespace {

// Fixed notation, two decimals, a full stop and a minus sign whatever the
// user's locale: -0.004 is "-0.00" as with "%.2f".
void appendCoordinate(std::string &out, double value)
{
    // Hundredths counted in the wider type, where value * 100 is exact (53
    // bits and 7): rounded to an integer, ties to even, they are the digits
    // to_chars writes, without its general formatting. Every drawn symbol's
    // outline is written this way to tag it.
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        // Below 1e15 the hundredths stay within 1e17, which fits 64 bits. NaN and the infinities
        // fail this comparison and go on to to_chars.
        if (std::fabs(value) < 1e15) {
            const long double scaled = std::fabs(static_cast<long double>(value)) * 100.0L;
            // In the default rounding mode 0.125 gives 12.5 and then 12, written "0.12", while
            // 0.375 gives 37.5 and then 38.
            auto hundredths = static_cast<unsigned long long>(std::nearbyint(scaled));
            char digits[32];
            // The digits are written backwards from the buffer's end: 2.5 is 250 hundredths,
            // giving 0, 5, the stop, then 2. The loop for the whole part runs at least once, so
            // 0.05 keeps its leading zero.
            char *at = digits + sizeof digits;
            *--at = char('0' + hundredths % 10);
            hundredths /= 10;
            *--at = char('0' + hundredths % 10);
            hundredths /= 10;
            *--at = '.';
            do {
                *--at = char('0' + hundredths % 10);
                hundredths /= 10;
            } while (hundredths != 0);
            if (std::signbit(value))
                *--at = '-';
            out.append(at, digits + sizeof digits);
            return;
        }
    }
    // Reached by magnitudes of 1e15 and up, by NaN and the infinities, and by every value where
    // long double has fewer than 64 digits of precision.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (ec != std::errc()) {
        out += std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
        return;
    }
    out.append(buffer, end);
}

} // namespace

std::string roundedPathDString(GkPathRef path)
{
    // Rounding makes 1.001 and 1.002 the same text, so equal strings do not prove equal paths.
    std::string out;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        if (!out.empty())
            out += ' ';
        out += pathDString(e.type);
        for (int i = 0; i < Platform::pointCount(e.type); ++i) {
            out += ' ';
            appendCoordinate(out, e.points[i].x);
            out += ' ';
            appendCoordinate(out, e.points[i].y);
        }
    });
    return out;
}

Platform::GkPathPtr compoundPath(std::span<const Platform::GkPathPtr> paths)
{
    GkMutablePathRef result = GkPathCreateMutable();
    for (const auto &p : paths)
        GkPathAddPath(result, nullptr, p.get());
    return freeze(result);
}

Platform::GkPathPtr compoundPath(std::span<const Platform::GkPathPtr> paths, const SubpathIndexSet &including)
{
    GkMutablePathRef result = GkPathCreateMutable();
    // The set refers to positions in the span: a path that itself holds three subpaths still
    // counts as one.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (including.contains(SubpathIndex(static_cast<std::int64_t>(i))))
            GkPathAddPath(result, nullptr, paths[i].get());
    return freeze(result);
}

Platform::GkPathPtr compoundPath(const std::map<SubpathIndex, Platform::GkPathPtr> &paths)
{
    // The result numbers its subpaths anew: with one subpath under each of the keys 2 and 5, they
    // become 0 and 1.
    GkMutablePathRef result = GkPathCreateMutable();
    for (const auto &[index, p] : paths)
        GkPathAddPath(result, nullptr, p.get());
    return freeze(result);
}

Platform::GkPathPtr compoundPath(const std::map<SubpathIndex, Platform::GkPathPtr> &paths,
                                 const SubpathIndexSet &including)
{
    GkMutablePathRef result = GkPathCreateMutable();
    // Here the set is matched against the keys, not positions: keys 2 and 5 with the set {0, 5}
    // add one path.
    for (const auto &[index, p] : paths)
        if (including.contains(index))
            GkPathAddPath(result, nullptr, p.get());
    return freeze(result);
}

} // namespace TessaryShared
