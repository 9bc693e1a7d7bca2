/*
 * Gives capsule-shaped contours their clip-stroke keyframes and builds the widened outline that
 * erases around a glyph. For each requested contour a fresh scanner walks the elements once, stops
 * at the first one out of order, and turns the arc lengths it gathered into two keyframes; all
 * contours are then joined again. The eraser is a separate job: the contours are united, stroked
 * and united with that stroke, and the glyph's own contours go behind the result, told apart by
 * the returned count.
 */
#include "VexillaLib/symbols/Glyph.h"

#include "platform/geometry/PathOps.h"

#include <array>

namespace VexillaLib {

namespace {

using Keyframe = Path::RawClipStrokeKeyframe;

// Walks one contour and measures it, accepting only capsule-like element
// sequences of seven or eight elements (M, C and L in the orders the
// transition rule allows, with an optional close), and notes the arc lengths
// at the left and right ends of its two straight sides.
struct CapsuleScan {
    double total = 0;
    // Elements accepted so far, so during transition it is the zero-based position of the element
    // being judged.
    std::int64_t count = 0;
    std::optional<GkPathElementType> previous;
    std::uint8_t allowed = bit(kGkPathElementMoveToPoint);
    std::optional<std::pair<double, double>> firstSide;
    std::optional<std::pair<double, double>> secondSide;

    static constexpr std::uint8_t bit(GkPathElementType type) { return static_cast<std::uint8_t>(1u << type); }

    struct Step {
        bool ok = false;
        std::uint8_t allowed = 0;
        bool side = false;
    };

    // Judges an element by its predecessor and position and returns what may follow. The same
    // capsule may be drawn as M L C C L C C, M C L C C L C or M C C L C C L, each with or without
    // a close; in the third, the close may also stand in for the last line.
    Step transition(GkPathElementType type, double length) const
    {
        const std::uint8_t line = bit(kGkPathElementAddLineToPoint), cubic = bit(kGkPathElementAddCurveToPoint),
                           close = bit(kGkPathElementCloseSubpath);
        const bool afterMove = previous == kGkPathElementMoveToPoint;
        const bool afterLine = previous == kGkPathElementAddLineToPoint;
        const bool afterCubic = previous == kGkPathElementAddCurveToPoint;
        switch (type) {
        case kGkPathElementMoveToPoint:
            if (!previous)
                return {true, static_cast<std::uint8_t>(line | cubic), false};
            return {};
        case kGkPathElementAddLineToPoint:
            if (afterMove)
                return {true, cubic, true};
            if (afterCubic)
                return {true, count < 6 ? cubic : close, true};
            return {};
        case kGkPathElementAddCurveToPoint:
            if (afterMove)
                return {true, static_cast<std::uint8_t>(line | cubic), false};
            if (afterLine)
                return {true, count < 6 ? cubic : close, false};
            if (afterCubic) {
                if (count < 5)
                    return {true, line, false};
                // At position 5 the second side is still missing and comes as a line or as the
                // close itself.
                if (count == 5)
                    return {true, static_cast<std::uint8_t>(line | close), false};
                return {true, close, false};
            }
            return {};
        case kGkPathElementCloseSubpath:
            // The close is a side only at position 6 and if it covers a distance; at position 7
            // both sides are already noted.
            return {true, 0, afterCubic && count == 6 && length > 0};
        default:
            return {};
        }
    }

    // Must run once on a new object, since the totals and sides build up in the fields.
    bool scan(const std::vector<Gk::Point> &points, const std::vector<GkPathElementType> &elements)
    {
        std::size_t next = 0;
        Gk::Point current, start;
        for (GkPathElementType type : elements) {
            const int n = Platform::pointCount(type);
            if (points.size() - next < static_cast<std::size_t>(n))
                return false;
            double length = 0;
            Gk::Point from = current, to = current;
            if (type == kGkPathElementMoveToPoint) {
                current = start = to = points[next];
            } else if (type == kGkPathElementCloseSubpath) {
                to = start;
                if (current.x != start.x || current.y != start.y) {
                    const GkPoint segment[2] = {current, start};
                    length = GkSegmentLength(segment, 2, 0.5);
                }
                current = start;
            } else {
                GkPoint segment[4] = {current};
                for (int i = 0; i < n; ++i)
                    segment[i + 1] = points[next + static_cast<std::size_t>(i)];
                length = GkSegmentLength(segment, static_cast<std::uint64_t>(n + 1), 0.5);
                current = to = points[next + static_cast<std::size_t>(n - 1)];
            }
            next += static_cast<std::size_t>(n);

            if ((allowed & bit(type)) == 0)
                return false;
            const Step step = transition(type, length);
            if (!step.ok)
                return false;
            allowed = step.allowed;
            if (step.side) {
                const double s = total, e = total + length;
                // A leftward side ends at its left, so its arc lengths are swapped: one running
                // from 40 to 70 along the contour is stored as (70, 40). A vertical side keeps the
                // drawing order.
                const std::pair<double, double> side = to.x < from.x ? std::pair(e, s) : std::pair(s, e);
                if (!firstSide)
                    firstSide = side;
                else if (!secondSide)
                    secondSide = side;
            }
            total += length;
            previous = type;
            ++count;
        }
        return true;
    }

    // Drawn from the left ends of the two sides (progress 0) to their right ends
    // (progress 1); an end at the full length wraps to the subpath's start.
    std::vector<Keyframe> keyframes(std::int64_t subpathIndex) const
    {
        // A capsule whose close has no length can pass the scan with only one side, and then
        // yields no keyframes.
        if (!firstSide || !secondSide)
            return {};
        auto distance = [&](double arc) {
            float v = static_cast<float>(arc / total);
            // Also catches NaN from a total of 0, and an arc at the full length: 200 / 200 is 1,
            // which would name the next subpath.
            if (!(v >= 0 && v < 1))
                v = 0;
            Path::KeyframeDistance d;
            // The whole part is the subpath and the rest the fraction along it: a quarter of the
            // way round subpath 2 is 2.25.
            d.rawValue = v + static_cast<float>(subpathIndex);
            return d;
        };
        Keyframe start, end;
        start.progress = 0;
        start.distance0 = distance(firstSide->first);
        start.distance1 = distance(secondSide->first);
        end.progress = 1;
        end.distance0 = distance(firstSide->second);
        end.distance1 = distance(secondSide->second);
        return {start, end};
    }
};

// Eraser stroke widths at point size 100, by weight.
constexpr std::array<double, 9> eraserWidths = {8, 10, 12, 14, 15, 16, 16, 17, 17};

Path pathOf(const Platform::GkPathPtr &p) { return Path::copying(p.get(), {}); }

} // namespace

void Glyph::synthesizeSlashKeyframes(const std::set<std::int64_t> &indices)
{
    if (indices.empty())
        return;
    std::vector<Path> updated;
    updated.reserve(contours_.size());
    // Indices that name no contour are passed over, and contours that fail the scan keep the
    // keyframes they had.
    for (std::int64_t i = 0; i < numContours(); ++i) {
        Path c = contours_[static_cast<std::size_t>(i)];
        if (indices.contains(i)) {
            const RawPath raw(c.path(), c.clipStrokeKeyframes());
            CapsuleScan scan;
            // The element count is checked here because scan also accepts a capsule that breaks
            // off early. The contour is a path of its own, hence subpath 0 whatever i is.
            if ((raw.elements.size() == 7 || raw.elements.size() == 8) && scan.scan(raw.points, raw.elements))
                c.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore(
                    std::vector<Path::ClipStrokeKeyframeStore::Set>{scan.keyframes(0)}));
        }
        updated.push_back(std::move(c));
    }
    setPath(Path::joining(updated));
}

std::pair<std::int64_t, Glyph> Glyph::eraserStroke(Symbol::Weight weight) const
{
    const std::optional<Bounds> b = bounds();
    const double left = leftMargin_.value_or(0), right = rightMargin_.value_or(0);
    const double advance = left + (b ? b->width() : 0) + right;

    Path united;
    for (const Path &c : contours_)
        united = pathOf(Platform::unionOf(c.path(), united.path()));
    // The stroke is centred on the outline, so a width of 8 widens the shape by 4 on each side.
    // The weight's raw value must lie in 0 to 8, as the array lookup isn't checked.
    const Platform::GkPathPtr stroke = Platform::strokedPath(united.path(), eraserWidths[weight.rawValue()],
                                                             Platform::LineCap::round, Platform::LineJoin::round, 5);
    const Path eraser = pathOf(Platform::unionOf(stroke.get(), united.path()));
    const std::vector<Path> eraserContours = eraser.subpaths();

    std::vector<Path> parts = eraserContours;
    Glyph result;
    result.setMetrics(100);
    // Without an outline there is nothing to erase around: only the glyph's own
    // margins are kept.
    if (std::optional<Glyph> base = make(std::span<const Path>(&path_, 1), leftMargin_, rightMargin_,
                                         CompositionAnchorStore::empty, 100)) {
        parts.insert(parts.end(), base->contours_.begin(), base->contours_.end());
        result.setMetrics(base->pointSize_);
    }
    result.setPath(Path::joining(parts));
    if (const std::optional<Bounds> nb = result.bounds()) {
        // Keeps the advance: an outline from 10 to 90 with margins of 10 has an advance of 100,
        // and an eraser reaching from 6 to 94 gets margins of 6 and 6, which with its width of 88
        // make 100 again.
        result.leftMargin_ = nb->minX;
        result.rightMargin_ = advance - nb->maxX;
    } else {
        result.leftMargin_ = leftMargin_;
        result.rightMargin_ = rightMargin_;
    }
    return {static_cast<std::int64_t>(eraserContours.size()), std::move(result)};
}

} // namespace VexillaLib
