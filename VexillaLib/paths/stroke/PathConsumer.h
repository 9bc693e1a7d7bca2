// What every stage of the stroke engine shares: the consumer interface that
// receives path elements, the walk that feeds a platform path into one, and the
// accumulator that turns consumer calls back into a platform path.
#pragma once

#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"

#include <cstdint>

namespace Qv::Path {

using Point = Gk::Point;
using Vector = Gk::Vector;

// The platform's numbering of line caps; other values reach the stages as they are.
enum class LineCap : int32_t { butt = 0, round = 1, square = 2 };

// Clip flags and keyframe flags as the stages test them.
inline constexpr uint32_t kInverse = kGkPathClipStrokeInverse;
inline constexpr uint32_t kNoExtend = kGkPathClipStrokeNoExtend;
inline constexpr uint32_t kNoRemove = kGkPathClipStrokeNoRemove;
inline constexpr uint32_t kNoEndcaps = kGkPathClipStrokeNoEndcaps;
inline constexpr uint32_t kRemoveOtherSubpaths = kGkPathClipStrokeRemoveOtherSubpaths;
inline constexpr uint32_t kCornerFlag = kGkPathClipStrokeKeyframeCorner;
inline constexpr uint32_t kLineCapFlag = kGkPathClipStrokeKeyframeLineCap;
inline constexpr uint32_t kInvertJoinedFlag = kGkPathClipStrokeKeyframeInvertJoined;
inline constexpr uint32_t kBisectionFlag = kGkPathClipStrokeKeyframeBisectionPoint;
// A keyframe that carries a cap identifier in bits 8 to 31.
inline constexpr uint32_t kCapIdFlag = 0x80;

// Receives path elements. Owned by value by whoever runs it, so no virtual destructor.
class Consumer {
public:
    virtual void endpath() = 0;
    virtual void closepath() = 0;
    virtual void moveto(Point p) = 0;
    virtual void lineto(Point p) = 0;
    virtual void quadto(Point c, Point p) = 0;
    virtual void cubeto(Point c1, Point c2, Point p) = 0;

protected:
    Consumer() = default;
    Consumer(const Consumer &) = default;
    Consumer &operator=(const Consumer &) = default;
    ~Consumer() = default;
};

// Feeds every element of path to consumer in order; never calls endpath.
void apply_path(GkPathRef path, Consumer &consumer);

// Builds a platform path from consumer calls.
class Accumulator final : public Consumer {
public:
    explicit Accumulator(GkMutablePathRef path) : _path(path) {}

    void endpath() override {}
    void closepath() override { GkPathCloseSubpath(_path); }
    void moveto(Point p) override { GkPathMoveToPoint(_path, nullptr, p.x, p.y); }
    void lineto(Point p) override { GkPathAddLineToPoint(_path, nullptr, p.x, p.y); }
    void quadto(Point c, Point p) override { GkPathAddQuadCurveToPoint(_path, nullptr, c.x, c.y, p.x, p.y); }
    void cubeto(Point c1, Point c2, Point p) override
    {
        GkPathAddCurveToPoint(_path, nullptr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
    }

private:
    GkMutablePathRef _path;
};

// The subpath a keyframe distance names. The entries check distances first
// (finite, not negative, below 2^63), so the conversion is defined.
inline uint64_t subpath_of(double distance)
{
    return static_cast<uint64_t>(std::floor(distance));
}

// Position along the subpath as a fraction of its length, in single precision.
inline float fraction_of(float distance)
{
    return distance - std::floor(distance);
}

} // namespace Qv::Path
