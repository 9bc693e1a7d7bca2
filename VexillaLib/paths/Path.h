// The outline value of the core library: a platform path with the clip-stroke
// keyframes of its closed subpaths and a running signed area.
//
// Subpaths that keyframes address are counted by close elements: subpath k runs
// from after the k-th close up to and including the (k+1)-th close. A subpath
// never closed has no index. Every builder (unless it says otherwise) ends by
// limiting the keyframes to the subpaths the outline has, dropping malformed
// keyframes and normalising every set.
//
// Copies share their platform path until one of them is mutated.
#pragma once

#include "VexillaLib/paths/ClipStrokeKeyframe.h"
#include "VexillaLib/paths/ClipStrokeKeyframeStore.h"
#include "VexillaLib/paths/RawPath.h"
#include "VexillaLib/paths/SVGPathData.h"
#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VexillaLib {

namespace PathTypes {

// Arc lengths of an outline per element and per closed subpath. Lengths come
// from GkSegmentLength with tolerance 0.5, the same as the stroke engine's.
struct LengthData {
    struct ElementLength {
        double startLength = 0; // running length of the element's subpath where it begins
        double length = 0;
        double endLength() const { return startLength + length; }
        friend bool operator==(const ElementLength &, const ElementLength &) = default;
    };

    double totalLength = 0;
    // By closed-subpath index; an open subpath's length goes into the next closed one.
    std::vector<double> subpathLengths;
    std::vector<ElementLength> elementLengths;
    // Number of closes before each element (a close belongs to the subpath it closes).
    std::vector<int64_t> elementToSubpathIndex;

    LengthData() = default;
    explicit LengthData(GkPathRef path);

    // Length from the start of the element's subpath to the fraction along the
    // element; none for an element index outside the table.
    std::optional<double> length(int64_t element, double elementFraction) const;
    // The element positions of a keyframe's two ends; none when either cannot be
    // placed (no elements, a subpath outside the table, or no element reaching it).
    std::optional<std::pair<ElementDistance, ElementDistance>>
    convertToElementKeyframe(const RawClipStrokeKeyframe &keyframe) const;

    friend bool operator==(const LengthData &, const LengthData &) = default;
};

} // namespace PathTypes

class Path {
public:
    using KeyframeDistance = PathTypes::KeyframeDistance;
    using ElementDistance = PathTypes::ElementDistance;
    using RawClipStrokeKeyframe = PathTypes::RawClipStrokeKeyframe;
    using RawClipStrokeKeyframeFlags = PathTypes::RawClipStrokeKeyframeFlags;
    using RawClipStrokeFlags = PathTypes::RawClipStrokeFlags;
    using ClipStrokeKeyframeStore = PathTypes::ClipStrokeKeyframeStore;
    using LengthData = PathTypes::LengthData;

    // One element. In segments() the points are the whole control polygon from
    // the element's start; in elementList() only the element's own points
    // (a quadratic as [end, control]).
    struct Segment {
        GkPathElementType type = kGkPathElementMoveToPoint;
        std::vector<Gk::Point> points;

        // "<L [(0.0, 0.0), (1.0, 2.5)]>"
        std::string description() const;
        // The Bézier curve through the points at t; (0, 0) without points.
        Gk::Point point(double t) const;
        friend bool operator==(const Segment &, const Segment &) = default;
    };

    enum class Relationship { duplicate, contains, overlap, none };

    // Empty.
    Path();

    // Building in place (copy-on-write).
    void move(Gk::Point to);
    void addLine(Gk::Point to);
    void addQuadCurve(Gk::Point to, Gk::Point control);
    void addCurve(Gk::Point to, Gk::Point control1, Gk::Point control2);
    void closeSubpath();
    // Appends other's elements; its keyframes move up by this path's closed-subpath count.
    void append(const Path &other);
    void appendPath(GkPathRef other, const ClipStrokeKeyframeStore &keyframes);

    // New values.
    static Path from(GkPathRef path, const ClipStrokeKeyframeStore &keyframes = {});
    // All elements of every path in order; keyframes number the joined result's subpaths.
    static Path from(std::span<const GkPathRef> paths, const ClipStrokeKeyframeStore &keyframes);
    static Path copying(GkPathRef path, const ClipStrokeKeyframeStore &keyframes);
    // One path built by appending each value in order.
    static Path joining(std::span<const Path> paths);
    // Every coordinate rounded (halves away from zero); the store is taken over
    // unchanged, not limited to the subpaths.
    static Path rounding(GkPathRef path, const ClipStrokeKeyframeStore &keyframes);
    // Throws PathCodingError when the element list needs more points than raw holds.
    static Path fromRaw(const RawPath &raw);
    static Path fromRawPoints(std::span<const Gk::Point> points, std::span<const GkPathElementType> elements,
                              const ClipStrokeKeyframeStore &keyframes);
    // Every closed subpath traversed the other way; empty store.
    static Path reversing(GkPathRef path);

    RawPath raw() const;
    Path scaled(double factor) const;

    // Reading.
    // The platform path, borrowed: valid while this value lives and is not mutated.
    GkPathRef path() const { return storage_->path; }
    // An immutable copy of the platform path.
    Platform::GkPathPtr gkPath() const;
    const ClipStrokeKeyframeStore &clipStrokeKeyframes() const { return clipStrokeKeyframes_; }
    // Assigning limits the store to the outline's subpaths and normalises it.
    void setClipStrokeKeyframes(const ClipStrokeKeyframeStore &store);
    template <class F>
    void modifyClipStrokeKeyframes(F &&modify)
    {
        ClipStrokeKeyframeStore store = clipStrokeKeyframes_;
        modify(store);
        setClipStrokeKeyframes(store);
    }
    double signedArea() const { return signedArea_; }
    const std::optional<Gk::Point> &lastStartPoint() const { return lastStartPoint_; }
    bool isClockwise() const { return signedArea_ < 0; }
    bool isEmpty() const { return GkPathIsEmpty(path()); }
    // "Path(commands: <M [(0.0, 0.0)]>\n<L [(1.0, 0.0)]>, area: 0.0)"
    std::string description() const;

    // Views.
    // One value per closed subpath, each with its own keyframes re-based to subpath 0.
    std::vector<Path> subpaths() const;
    std::vector<Gk::Point> points() const;
    std::vector<Segment> segments() const;
    LengthData lengthData() const;
    std::optional<SVGPathData> svgPath(bool minified) const { return svgPathData(path(), minified); }

    // Equal element lists (exactly); keyframes and area take no part.
    friend bool operator==(const Path &a, const Path &b);
    // Ordered by the absolute signed area.
    friend bool operator<(const Path &a, const Path &b);
    friend bool operator<=(const Path &a, const Path &b);
    friend bool operator>(const Path &a, const Path &b);
    friend bool operator>=(const Path &a, const Path &b);

    // One segment per element with the element's own points.
    static std::vector<Segment> elementList(GkPathRef path, bool rounded);
    // a relative to b: duplicate, contains (b covers a), overlap or none; non-zero rule.
    static Relationship relationship(GkPathRef of, GkPathRef to);

private:
    struct Storage {
        Platform::GkMutablePathPtr path;
    };

    void makeUnique();
    // Adds one element with its signed-area term.
    void addElement(const GkPathElement &element, bool rounded);
    void applyKeyframeInvariant();

    std::shared_ptr<Storage> storage_;
    std::optional<Gk::Point> lastStartPoint_;
    ClipStrokeKeyframeStore clipStrokeKeyframes_;
    double signedArea_ = 0;
};

// Number of close elements in path.
int64_t closedSubpathCount(GkPathRef path);
// The filled outline of path stroked with width (square caps, miter joins,
// miter limit √2), normalised under the non-zero rule. Width 0 gives a plain copy.
Platform::GkMutablePathPtr strokedOutline(GkPathRef path, double width);
// A point inside the outline (non-zero rule), if one is found.
std::optional<Gk::Point> interiorPoint(GkPathRef path);

// A double as the platform writes it in descriptions: shortest round trip,
// integral values with ".0" ("0.0", "2.5", "1e-05", "inf", "nan").
std::string doubleDescription(double value);

} // namespace VexillaLib
