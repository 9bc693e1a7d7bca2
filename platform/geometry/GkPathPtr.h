// Owning C++ handles for the platform path.
#pragma once

#include "platform/geometry/GkPath.h"

#include <functional>
#include <utility>

namespace Platform {

// Shared ownership of an immutable platform path: copying retains, destruction releases.
class GkPathPtr {
public:
    GkPathPtr() = default;
    // Takes over a reference the caller already owns (create rule).
    static GkPathPtr adopt(GkPathRef path) { GkPathPtr p; p.path_ = path; return p; }
    // Adds a reference of its own.
    static GkPathPtr retain(GkPathRef path) { return adopt(GkPathRetain(path)); }

    GkPathPtr(const GkPathPtr &other) : path_(GkPathRetain(other.path_)) {}
    GkPathPtr(GkPathPtr &&other) noexcept : path_(std::exchange(other.path_, nullptr)) {}
    GkPathPtr &operator=(GkPathPtr other) noexcept { std::swap(path_, other.path_); return *this; }
    ~GkPathPtr() { GkPathRelease(path_); }

    GkPathRef get() const { return path_; }
    explicit operator bool() const { return path_ != nullptr; }
    // Gives up ownership without releasing.
    GkPathRef release() { return std::exchange(path_, nullptr); }

private:
    GkPathRef path_ = nullptr;
};

// Sole ownership of a mutable platform path; never null after construction.
class GkMutablePathPtr {
public:
    GkMutablePathPtr() : path_(GkPathCreateMutable()) {}
    static GkMutablePathPtr adopt(GkMutablePathRef path) { return GkMutablePathPtr(path); }
    static GkMutablePathPtr copyOf(GkPathRef path, const GkAffineTransform *t = nullptr)
    {
        return GkMutablePathPtr(GkPathCreateMutableCopyByTransformingPath(path, t));
    }

    GkMutablePathPtr(const GkMutablePathPtr &other)
        : path_(GkPathCreateMutableCopy(other.path_)) {}
    GkMutablePathPtr(GkMutablePathPtr &&other) noexcept
        : path_(std::exchange(other.path_, GkPathCreateMutable())) {}
    GkMutablePathPtr &operator=(GkMutablePathPtr other) noexcept { std::swap(path_, other.path_); return *this; }
    ~GkMutablePathPtr() { GkPathRelease(path_); }

    GkMutablePathRef get() const { return path_; }
    operator GkPathRef() const { return path_; }

    void moveTo(double x, double y) { GkPathMoveToPoint(path_, nullptr, x, y); }
    void lineTo(double x, double y) { GkPathAddLineToPoint(path_, nullptr, x, y); }
    void quadTo(double cx, double cy, double x, double y) { GkPathAddQuadCurveToPoint(path_, nullptr, cx, cy, x, y); }
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
    {
        GkPathAddCurveToPoint(path_, nullptr, c1x, c1y, c2x, c2y, x, y);
    }
    void close() { GkPathCloseSubpath(path_); }

    // An immutable snapshot (a copy; later edits do not show in it).
    GkPathPtr snapshot() const { return GkPathPtr::adopt(GkPathCreateCopy(path_)); }
    // Gives up ownership without releasing.
    GkMutablePathRef release() { return std::exchange(path_, nullptr); }

private:
    explicit GkMutablePathPtr(GkMutablePathRef p) : path_(p ? p : GkPathCreateMutable()) {}
    GkMutablePathRef path_;
};

// Walks a path with a callable taking const GkPathElement&.
template <class F>
void forEachElement(GkPathRef path, F &&f)
{
    GkPathApply(path, &f, [](void *info, const GkPathElement *e) { (*static_cast<F *>(info))(*e); });
}

inline int pointCount(GkPathElementType type)
{
    switch (type) {
    case kGkPathElementMoveToPoint:
    case kGkPathElementAddLineToPoint: return 1;
    case kGkPathElementAddQuadCurveToPoint: return 2;
    case kGkPathElementAddCurveToPoint: return 3;
    default: return 0;
    }
}

} // namespace Platform
