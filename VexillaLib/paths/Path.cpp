/*
 * Builds outline values one element at a time and derives other forms from them: reversed, scaled,
 * split into subpaths, or listed as segments. Building goes through addElement, which advances the
 * platform path, the signed area and the last start point together. Mutators call makeUnique first
 * because copies share storage, while builders that begin with a fresh Path may add to it
 * directly. Keyframes are attached once the elements are in place, since their limit depends on
 * the number of closes.
 */
#include "VexillaLib/paths/Path.h"

#include "platform/geometry/GkPathCounts.h"
#include "platform/support/Fatal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace VexillaLib {

namespace {

Gk::Point roundedPoint(Gk::Point p) { return {std::round(p.x), std::round(p.y)}; }

// Visits every element of a path; an element type outside 0-4 cannot be stored
// in a platform path, so meeting one means memory is corrupt.
template <class F>
void walk(GkPathRef path, F &&f)
{
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        if (e.type < kGkPathElementMoveToPoint || e.type > kGkPathElementCloseSubpath)
            TESSARY_FATAL("Fatal error");
        f(e);
    });
}

std::string pointListDescription(const std::vector<Gk::Point> &points)
{
    // Coordinates go through doubleDescription, so (1, 2.5) reads "(1.0, 2.5)"; an empty list
    // gives "[]".
    std::string text = "[";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += "(" + doubleDescription(points[i].x) + ", " + doubleDescription(points[i].y) + ")";
    }
    return text + "]";
}

} // namespace

// Formats in scientific form first, just to learn the decimal exponent, and then chooses the final
// form. 0.0001 has exponent -4 and stays "0.0001", while 0.00001 has -5 and becomes "1e-05". NaN
// and infinities must leave early, because their text has no exponent to find.
std::string doubleDescription(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Both zeros compare equal to 0, so the sign bit has to tell them apart.
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";
    char buffer[64];
    auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string s(buffer, sci.ptr);
    size_t e = s.find('e');
    // Parsing starts just after the 'e', and atoi accepts the sign: "-05" gives -5 and "+20" gives
    // 20.
    int exponent = std::atoi(s.c_str() + e + 1);
    // Small and very large magnitudes in exponent form, like "1e-05" and "1e+20".
    if (exponent < -4 || std::fabs(value) >= 0x1p54) {
        std::string mantissa = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        char sign = exp[0] == '-' ? '-' : '+';
        std::string digits = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
        // Leaves at least two exponent digits: "05" is stripped to "5" and padded back to "05",
        // while "100" passes unchanged.
        while (digits.size() > 1 && digits[0] == '0')
            digits.erase(0, 1);
        if (digits.size() < 2)
            digits.insert(0, "0");
        return mantissa + "e" + sign + digits;
    }
    // Values reaching this point are below 2^54 in magnitude and have an exponent of at least -4,
    // so the fixed form is short enough for the buffer.
    auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string f(buffer, fixed.ptr);
    // Shortest fixed output of an integral value has no point, so 3 is written "3" and completed
    // to "3.0".
    if (f.find('.') == std::string::npos)
        f += ".0";
    return f;
}

// Kept by the path as it grows: appending to a long path must not walk it.
int64_t closedSubpathCount(GkPathRef path) { return static_cast<int64_t>(GkPathGetClosedSubpathCount(path)); }

// MARK: Building

Path::Path() : storage_(std::make_shared<Storage>()) {}

// Detaches this value from copies that share its platform path. It has to run before any change to
// the path, or those copies would change too. Area, start point and keyframes are held per value
// and need no such step. A path() reference taken earlier may no longer be this value's path
// afterwards.
void Path::makeUnique()
{
    if (storage_.use_count() != 1)
        storage_ = std::make_shared<Storage>(Storage{Platform::GkMutablePathPtr::copyOf(storage_->path)});
}

// Appends one element and adds its share of the area integral of -y dx. It does not detach shared
// storage, so the caller must own the path alone. A straight edge contributes a trapezoid: the
// rectangle (0, 0), (4, 0), (4, 2), (0, 2) gets 8 from its top edge, (2 + 2) * (0 - 4) * -0.5, and
// 0 from the others. The opposite direction gives -8.
void Path::addElement(const GkPathElement &element, bool rounded)
{
    GkMutablePathRef p = storage_->path.get();
    auto pt = [&](int i) { return rounded ? roundedPoint(element.points[i]) : Gk::Point(element.points[i]); };
    // Read before anything is appended: this is where the new segment starts, and the platform
    // calls below move it.
    const GkPoint current = GkPathGetCurrentPoint(p);
    const double x0 = current.x, y0 = current.y;

    // The first sum is the area between the curve and its chord, and the second is the chord's own
    // trapezoid. From (0, 0) with controls (0, 1) and (1, 1) to (1, 0), they are -0.6 and 0. When
    // the controls lie on the chord, the first vanishes and the result matches a straight line.
    auto addCubicArea = [&](Gk::Point c1, Gk::Point c2, Gk::Point end) {
        const double x1 = c1.x, y1 = c1.y, x2 = c2.x, y2 = c2.y, x3 = end.x, y3 = end.y;
        signedArea_ += (-0.15) * ((3 * y3 - 2 * y1 - y2) * x0 + (2 * y0 - y2 - y3) * x1 + (y0 + y1 - 2 * y3) * x2
                                  + (2 * y2 + y1 - 3 * y0) * x3);
        signedArea_ += (y0 + y3) * (x3 - x0) * (-0.5);
    };

    switch (element.type) {
    case kGkPathElementMoveToPoint: {
        Gk::Point to = pt(0);
        // Remembered for the close, which has to add the area of the edge leading back here.
        lastStartPoint_ = to;
        GkPathMoveToPoint(p, nullptr, to.x, to.y);
        break;
    }
    case kGkPathElementAddLineToPoint: {
        Gk::Point to = pt(0);
        signedArea_ += (y0 + to.y) * (to.x - x0) * (-0.5);
        GkPathAddLineToPoint(p, nullptr, to.x, to.y);
        break;
    }
    case kGkPathElementAddQuadCurveToPoint: {
        Gk::Point c = pt(0), to = pt(1);
        // The area of the cubic with the same curve.
        Gk::Point c1{x0 * 0.3333333333333333 + c.x * 0.6666666666666666, y0 * 0.3333333333333333 + c.y * 0.6666666666666666};
        Gk::Point c2{to.x * 0.3333333333333333 + c.x * 0.6666666666666666,
                     to.y * 0.3333333333333333 + c.y * 0.6666666666666666};
        addCubicArea(c1, c2, to);
        // The raised cubic serves the area alone; the path keeps the quadratic, so its element
        // type and points survive.
        GkPathAddQuadCurveToPoint(p, nullptr, c.x, c.y, to.x, to.y);
        break;
    }
    case kGkPathElementAddCurveToPoint: {
        Gk::Point c1 = pt(0), c2 = pt(1), to = pt(2);
        addCubicArea(c1, c2, to);
        GkPathAddCurveToPoint(p, nullptr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
        break;
    }
    case kGkPathElementCloseSubpath:
        // A close draws an edge without carrying points, so its trapezoid is added here. Once the
        // start point is reset, a second close in a row adds no area.
        if (lastStartPoint_ && (lastStartPoint_->x != x0 || lastStartPoint_->y != y0))
            signedArea_ += (lastStartPoint_->y + y0) * (lastStartPoint_->x - x0) * (-0.5);
        lastStartPoint_.reset();
        GkPathCloseSubpath(p);
        break;
    default:
        TESSARY_FATAL("Fatal error");
    }
}

// Run this after the last element is in place. The limit is the current number of closes, so an
// earlier call would drop keyframes of subpaths still to come.
void Path::applyKeyframeInvariant()
{
    clipStrokeKeyframes_ = ClipStrokeKeyframeStore(
        clipStrokeKeyframes_.wellFormed().keyframes(0, closedSubpathCount(path())).backing());
}

// This and the other single-element mutators leave the keyframes alone. Adding elements never
// lowers the number of closed subpaths, so a store already limited to them stays within range.
void Path::move(Gk::Point to)
{
    makeUnique();
    GkPoint p = to;
    GkPathElement e{kGkPathElementMoveToPoint, &p};
    addElement(e, false);
}

void Path::addLine(Gk::Point to)
{
    makeUnique();
    GkPoint p = to;
    GkPathElement e{kGkPathElementAddLineToPoint, &p};
    addElement(e, false);
}

void Path::addQuadCurve(Gk::Point to, Gk::Point control)
{
    makeUnique();
    // The parameters name the end point first, but a platform element holds its controls first and
    // its end last.
    GkPoint p[2] = {control, to};
    GkPathElement e{kGkPathElementAddQuadCurveToPoint, p};
    addElement(e, false);
}

void Path::addCurve(Gk::Point to, Gk::Point control1, Gk::Point control2)
{
    makeUnique();
    GkPoint p[3] = {control1, control2, to};
    GkPathElement e{kGkPathElementAddCurveToPoint, p};
    addElement(e, false);
}

void Path::closeSubpath()
{
    makeUnique();
    // Null points are fine here because addElement reads no point for a close.
    GkPathElement e{kGkPathElementCloseSubpath, nullptr};
    addElement(e, false);
}

void Path::append(const Path &other) { appendPath(other.path(), other.clipStrokeKeyframes()); }

void Path::appendPath(GkPathRef other, const ClipStrokeKeyframeStore &keyframes)
{
    // Either argument may belong to this value: never walk a path while adding to it.
    Platform::GkPathPtr source = other == path() ? Platform::GkPathPtr::adopt(GkPathCreateCopy(other))
                                                 : Platform::GkPathPtr::retain(other);
    // Copied for the same reason: keyframes may be this value's own store, which changes below.
    ClipStrokeKeyframeStore incoming = keyframes;
    makeUnique();
    // Must be counted before the walk, since it is the offset for the incoming subpath numbers. If
    // this path has 2 closed subpaths, incoming subpath 0 becomes 2; counting afterwards would
    // include the new closes as well.
    const int64_t n = closedSubpathCount(path());
    walk(source.get(), [&](const GkPathElement &e) { addElement(e, false); });
    // Without keyframes on either side there is nothing to renumber or limit.
    if (incoming.count() == 0 && clipStrokeKeyframes_.count() == 0)
        return;
    clipStrokeKeyframes_.append(incoming, n);
    applyKeyframeInvariant();
}

Path Path::from(GkPathRef path, const ClipStrokeKeyframeStore &keyframes) { return copying(path, keyframes); }

// Unlike joining, this applies no offset, because one store already covers the whole result. With
// paths of 2 and 1 closed subpaths, index 2 addresses the second path's.
Path Path::from(std::span<const GkPathRef> paths, const ClipStrokeKeyframeStore &keyframes)
{
    Path result;
    for (GkPathRef p : paths)
        walk(p, [&](const GkPathElement &e) { result.addElement(e, false); });
    result.clipStrokeKeyframes_ = keyframes;
    result.applyKeyframeInvariant();
    return result;
}

// Replays the elements instead of duplicating the platform path, because the area and last start
// point are accumulated by addElement and cannot be read from the path.
Path Path::copying(GkPathRef path, const ClipStrokeKeyframeStore &keyframes)
{
    Path result;
    walk(path, [&](const GkPathElement &e) { result.addElement(e, false); });
    result.clipStrokeKeyframes_ = keyframes;
    result.applyKeyframeInvariant();
    return result;
}

Path Path::joining(std::span<const Path> paths)
{
    Path result;
    // Each append offsets by the closes gathered so far: after paths with 2 and 3 closed subpaths,
    // the third path's subpath 0 becomes 5.
    for (const Path &p : paths)
        result.appendPath(p.path(), p.clipStrokeKeyframes());
    return result;
}

Path Path::rounding(GkPathRef path, const ClipStrokeKeyframeStore &keyframes)
{
    Path result;
    // The current point is itself already rounded, so the signed area belongs to the rounded
    // outline, not to the one passed in.
    walk(path, [&](const GkPathElement &e) { result.addElement(e, true); });
    result.clipStrokeKeyframes_ = keyframes;
    return result;
}

Path Path::fromRaw(const RawPath &raw) { return fromRawPoints(raw.points, raw.elements, raw.clipStrokeKeyframes); }

Path Path::fromRawPoints(std::span<const Gk::Point> points, std::span<const GkPathElementType> elements,
                         const ClipStrokeKeyframeStore &keyframes)
{
    // The whole element list is checked before any point is read. A move, a cubic and a close need
    // 1 + 3 + 0 = 4 points, so 3 points throw. Surplus points are accepted and ignored.
    size_t needed = 0;
    for (GkPathElementType type : elements) {
        if (type < kGkPathElementMoveToPoint || type > kGkPathElementCloseSubpath)
            TESSARY_FATAL("Fatal error");
        needed += static_cast<size_t>(Platform::pointCount(type));
    }
    if (needed > points.size())
        throw PathCodingError(PathCodingError::Kind::dataCorrupted,
                              "Path elements need " + std::to_string(needed) + " points but only "
                                  + std::to_string(points.size()) + " are given");
    Path result;
    size_t at = 0;
    for (GkPathElementType type : elements) {
        const int count = Platform::pointCount(type);
        // Three slots suffice, as a cubic has the most points of any element type.
        GkPoint p[3];
        for (int i = 0; i < count; ++i)
            p[i] = points[at + i];
        at += count;
        GkPathElement e{type, p};
        result.addElement(e, false);
    }
    result.clipStrokeKeyframes_ = keyframes;
    result.applyKeyframeInvariant();
    return result;
}

RawPath Path::raw() const { return RawPath(path(), clipStrokeKeyframes_); }

Path Path::scaled(double factor) const
{
    if (isEmpty())
        return *this;
    GkAffineTransform t = GkAffineTransformMakeScale(factor, factor);
    Platform::GkPathPtr copy = Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path(), &t));
    // Rebuilding recomputes the area, which grows with the square of the factor: 8 becomes 32 at
    // factor 2. A negative factor flips both axes and so keeps the sign. Keyframes pass through
    // because scaling leaves the number and order of subpaths intact.
    return copying(copy.get(), clipStrokeKeyframes_);
}

// Stores each segment turned around, ending at its old start, and replays the list backwards at
// the close. The start point stays the same. For (0, 0), (4, 0), (4, 2) and a close, the stored
// ends are (0, 0), (4, 0) and then (4, 2) for the closing edge. The first is dropped, so the
// result runs (0, 0), (4, 2), (4, 0) and closes.
Path Path::reversing(GkPathRef path)
{
    struct Pending {
        GkPathElementType type;
        Gk::Point points[3];
    };
    Path built;
    Gk::Point last;
    std::vector<Pending> pending;
    walk(path, [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            // Segments of a subpath left open are dropped; only closed subpaths reverse.
            pending.clear();
            built.move(e.points[0]);
            last = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
            pending.push_back({kGkPathElementAddLineToPoint, {last}});
            last = e.points[0];
            break;
        case kGkPathElementAddQuadCurveToPoint:
            pending.push_back({kGkPathElementAddQuadCurveToPoint, {e.points[0], last}});
            last = e.points[1];
            break;
        case kGkPathElementAddCurveToPoint:
            // Turning a cubic around swaps its two controls as well as its ends.
            pending.push_back({kGkPathElementAddCurveToPoint, {e.points[1], e.points[0], last}});
            last = e.points[2];
            break;
        case kGkPathElementCloseSubpath: {
            // The closing edge is implicit in the source, but in the reversed order it comes first
            // and must be drawn explicitly.
            if (built.lastStartPoint_ && !(*built.lastStartPoint_ == last))
                pending.push_back({kGkPathElementAddLineToPoint, {last}});
            // The first edge becomes the implicit closing edge.
            if (!pending.empty() && pending.front().type == kGkPathElementAddLineToPoint)
                pending.erase(pending.begin());
            // A leading curve is still in the list at this point, because a close can draw only a
            // straight edge. Replayed last, it ends on the start point.
            for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
                switch (it->type) {
                case kGkPathElementAddLineToPoint: built.addLine(it->points[0]); break;
                case kGkPathElementAddQuadCurveToPoint: built.addQuadCurve(it->points[1], it->points[0]); break;
                default: built.addCurve(it->points[2], it->points[0], it->points[1]); break;
                }
            }
            built.closeSubpath();
            pending.clear();
            // After a close the platform path continues from the subpath's start.
            last = GkPathGetCurrentPoint(built.path());
            break;
        }
        }
    });
    return built;
}

// MARK: Reading

Platform::GkPathPtr Path::gkPath() const { return Platform::GkPathPtr::adopt(GkPathCreateCopy(path())); }

void Path::setClipStrokeKeyframes(const ClipStrokeKeyframeStore &store)
{
    clipStrokeKeyframes_ = store;
    applyKeyframeInvariant();
}

std::string Path::Segment::description() const
{
    // Indexed by the element type, so the order must follow the platform's numbering from 0 to 4.
    static const char letters[] = {'M', 'L', 'Q', 'C', 'Z'};
    char letter = (type >= 0 && type <= 4) ? letters[type] : '?';
    return std::string("<") + letter + " " + pointListDescription(points) + ">";
}

// Evaluates a Bézier curve of any degree with a Horner-like scheme, where c holds the power of t
// and d the binomial coefficient. For (0, 0), (1, 2), (2, 0) at t = 0.5, the loop leaves a = (0.5,
// 1), and the last point adds (0.5, 0), giving (1, 1). A single point yields itself up to
// rounding.
Gk::Point Path::Segment::point(double t) const
{
    const size_t n = points.size();
    if (n == 0)
        return {0, 0};
    // The ends are returned as stored, so they match the control points exactly without rounding
    // error.
    if (t == 0)
        return points.front();
    if (t == 1)
        return points.back();
    const double b = 1 - t;
    Gk::Vector a = points[0].vector() * b;
    double c = 1, d = 1;
    // Written as i + 3 <= n because n is unsigned and n - 3 would wrap around for one or two
    // points.
    for (size_t i = 0; i + 3 <= n; ++i) {
        c = c * t;
        // Derives the next binomial coefficient from the previous one; for a cubic, d goes 1, 3,
        // 3.
        d = d * static_cast<double>(n - 1 - i) / static_cast<double>(i + 1);
        a = (a + points[i + 1].vector() * (c * d)) * b;
    }
    a = a + points[n - 1].vector() * (c * t);
    return {a.x, a.y};
}

std::string Path::description() const
{
    std::string text = "Path(commands: ";
    bool first = true;
    for (const Segment &s : elementList(path(), false)) {
        if (!first)
            text += "\n";
        first = false;
        text += s.description();
    }
    return text + ", area: " + doubleDescription(signedArea_) + ")";
}

std::vector<Path::Segment> Path::elementList(GkPathRef path, bool rounded)
{
    std::vector<Segment> list;
    walk(path, [&](const GkPathElement &e) {
        auto pt = [&](int i) { return rounded ? roundedPoint(e.points[i]) : Gk::Point(e.points[i]); };
        switch (e.type) {
        case kGkPathElementMoveToPoint:
        case kGkPathElementAddLineToPoint: list.push_back({e.type, {pt(0)}}); break;
        case kGkPathElementAddQuadCurveToPoint: list.push_back({e.type, {pt(1), pt(0)}}); break;
        case kGkPathElementAddCurveToPoint: list.push_back({e.type, {pt(0), pt(1), pt(2)}}); break;
        default: list.push_back({e.type, {}}); break;
        }
    });
    return list;
}

bool operator==(const Path &a, const Path &b) { return GkPathEqualToPath(a.path(), b.path()); }
// Outlines with areas 8 and -8 rank equally, so neither is less than the other even though
// operator== may tell them apart. Do not take equal rank for equality.
bool operator<(const Path &a, const Path &b) { return std::fabs(a.signedArea_) < std::fabs(b.signedArea_); }
// Being the negation of >, this holds in both directions for equal areas, and also when an area is
// NaN.
bool operator<=(const Path &a, const Path &b) { return !(std::fabs(a.signedArea_) > std::fabs(b.signedArea_)); }
bool operator>(const Path &a, const Path &b) { return std::fabs(a.signedArea_) > std::fabs(b.signedArea_); }
bool operator>=(const Path &a, const Path &b) { return !(std::fabs(b.signedArea_) > std::fabs(a.signedArea_)); }

// MARK: Views

std::vector<Path> Path::subpaths() const
{
    const std::map<int64_t, ClipStrokeKeyframeStore> stores = clipStrokeKeyframes_.subpathStores();
    std::vector<Path> result;
    std::optional<Path> current;
    // Where drawing without a move starts: the origin at first, after a close
    // the closed subpath's start (as in the platform path).
    std::optional<Gk::Point> restart = Gk::Point(0, 0);
    walk(path(), [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            // Replaces any subpath still open; without a close it has no index, so it is not
            // emitted.
            current.emplace();
            current->addElement(e, false);
            restart.reset();
            break;
        case kGkPathElementCloseSubpath:
            // A close right after a close still numbers a subpath: emit an empty one
            // so that the values stay aligned with the keyframes' subpath indices.
            if (restart) {
                current.emplace();
                current->move(*restart);
            }
            {
                current->addElement(e, false);
                // The copy shares its platform path with current, and addElement would write
                // through to both. Setting restart below prevents that: whatever element follows,
                // current is replaced before anything is added.
                Path emitted = *current;
                // One value is emitted per close, so the result's size is the index of the subpath
                // being closed.
                auto found = stores.find(static_cast<int64_t>(result.size()));
                if (found != stores.end()) {
                    emitted.clipStrokeKeyframes_ = found->second;
                    emitted.applyKeyframeInvariant();
                }
                restart = Gk::Point(GkPathGetCurrentPoint(current->path()));
                result.push_back(std::move(emitted));
            }
            break;
        default:
            // Drawing resumes without a move, so an explicit one is added to let the emitted value
            // stand on its own.
            if (restart) {
                current.emplace();
                current->move(*restart);
                restart.reset();
            }
            current->addElement(e, false);
            break;
        }
    });
    return result;
}

std::vector<Gk::Point> Path::points() const
{
    std::vector<Gk::Point> result;
    walk(path(), [&](const GkPathElement &e) {
        for (int i = 0; i < Platform::pointCount(e.type); ++i)
            result.push_back(e.points[i]);
    });
    return result;
}

// Yields one segment per element, so indices match the platform path's elements. The running
// current point supplies the start that an element does not store.
std::vector<Path::Segment> Path::segments() const
{
    std::vector<Segment> result;
    Gk::Point current, start;
    walk(path(), [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            result.push_back({e.type, {e.points[0]}});
            current = start = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
            result.push_back({e.type, {current, e.points[0]}});
            current = e.points[0];
            break;
        case kGkPathElementAddQuadCurveToPoint:
            result.push_back({e.type, {current, e.points[0], e.points[1]}});
            current = e.points[1];
            break;
        case kGkPathElementAddCurveToPoint:
            result.push_back({e.type, {current, e.points[0], e.points[1], e.points[2]}});
            current = e.points[2];
            break;
        default:
            // A close becomes an explicit line back to the start, even one of zero length, which
            // keeps the one-to-one match with elements.
            result.push_back({kGkPathElementAddLineToPoint, {current, start}});
            current = start;
            start = {0, 0};
            break;
        }
    });
    return result;
}

Path::LengthData Path::lengthData() const { return LengthData(path()); }

} // namespace VexillaLib
