// An outline as a plain value: comparable, hashable and safe to hand between
// threads, unlike the shared platform path it converts to and from.
#pragma once

#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace TessaryShared {

struct SendablePath {
    static bool same(const GkPoint &a, const GkPoint &b) { return a.x == b.x && a.y == b.y; }

    // Points compare exactly, coordinate by coordinate.
    struct Move {
        GkPoint point;
        friend bool operator==(const Move &a, const Move &b) { return same(a.point, b.point); }
    };
    struct Line {
        GkPoint point;
        friend bool operator==(const Line &a, const Line &b) { return same(a.point, b.point); }
    };
    struct QuadCurve {
        GkPoint control;
        GkPoint end;
        friend bool operator==(const QuadCurve &a, const QuadCurve &b)
        {
            return same(a.control, b.control) && same(a.end, b.end);
        }
    };
    struct CubicCurve {
        GkPoint control1;
        GkPoint control2;
        GkPoint end;
        friend bool operator==(const CubicCurve &a, const CubicCurve &b)
        {
            return same(a.control1, b.control1) && same(a.control2, b.control2) && same(a.end, b.end);
        }
    };
    struct Close {
        friend bool operator==(const Close &, const Close &) { return true; }
    };
    // Cases in this order; the index is part of the hash.
    using Segment = std::variant<Move, Line, QuadCurve, CubicCurve, Close>;

    std::vector<Segment> segments;

    SendablePath() = default;
    explicit SendablePath(std::vector<Segment> segments) : segments(std::move(segments)) {}
    // One segment per element of the path, in order.
    explicit SendablePath(GkPathRef gkPath);

    // A new platform path replaying the segments (quadratic curves stay quadratic).
    Platform::GkPathPtr gkPath() const;

    friend bool operator==(const SendablePath &, const SendablePath &) = default;
};

// Content hash of a platform path (element kinds and points, 0 and -0 alike),
// consistent with GkPathEqualToPath.
std::size_t hashOfPath(GkPathRef path);

// A platform path as a dictionary key: equal outlines are the same key.
struct PathKey {
    Platform::GkPathPtr path;

    friend bool operator==(const PathKey &a, const PathKey &b) { return GkPathEqualToPath(a.path.get(), b.path.get()); }
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::SendablePath::Segment> {
    std::size_t operator()(const TessaryShared::SendablePath::Segment &segment) const noexcept;
};
template <>
struct std::hash<TessaryShared::SendablePath> {
    std::size_t operator()(const TessaryShared::SendablePath &path) const noexcept;
};
template <>
struct std::hash<TessaryShared::PathKey> {
    std::size_t operator()(const TessaryShared::PathKey &key) const noexcept
    {
        return TessaryShared::hashOfPath(key.path.get());
    }
};
