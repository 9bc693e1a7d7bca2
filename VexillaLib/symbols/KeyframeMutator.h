// Interpolation across the three weight masters without a whole glyph: the
// clip-stroke keyframes of an interpolated outline, and one point given per
// master.
#pragma once

#include "VexillaLib/symbols/GlyphMutator.h"

#include "VexillaLib/paths/Path.h"

#include <cmath>
#include <functional>
#include <optional>

namespace VexillaLib {

// Keyframe ends move along each subpath by the mix of how far the ultralight
// and black ends lie from the regular one, measured by arc length and the
// shorter way around the closed subpath.
class SimpleSymbol::GlyphMutator::KeyframeMutator {
public:
    // None when the three keyframe stores are not compatible.
    static std::optional<KeyframeMutator> make(const Path &origin, const Path &light, const Path &bold);

    // The keyframes for path, a mix of the masters with the same structure.
    // Empty (no sets at all) when a keyframe cannot be placed on a master or
    // on path.
    Path::ClipStrokeKeyframeStore extractKeyframes(GkPathRef path, ScalarPair scalars) const;

    const Path::LengthData &originData() const { return originData_; }
    const Path::LengthData &lightData() const { return lightData_; }
    const Path::LengthData &boldData() const { return boldData_; }
    const Path::ClipStrokeKeyframeStore &originKeyframes() const { return originKeyframes_; }
    const Path::ClipStrokeKeyframeStore &lightKeyframes() const { return lightKeyframes_; }
    const Path::ClipStrokeKeyframeStore &boldKeyframes() const { return boldKeyframes_; }

private:
    KeyframeMutator() = default;

    Path::LengthData originData_;
    Path::LengthData lightData_;
    Path::LengthData boldData_;
    Path::ClipStrokeKeyframeStore originKeyframes_;
    Path::ClipStrokeKeyframeStore lightKeyframes_;
    Path::ClipStrokeKeyframeStore boldKeyframes_;
};

// A point given on the three masters, at a configuration of a glyph drawn at
// pointSize: mixed with the configuration's scalars, then scaled like glyphs of
// its scale. A mini configuration stops the process.
Gk::Point interpolate(Gk::Point ultralight, Gk::Point regular, Gk::Point black, const Symbol::Configuration &config,
                      double pointSize);

// p + v * s, one fused multiply-add per coordinate.
inline Gk::Point addingProduct(Gk::Point p, Gk::Vector v, double s) { return {std::fma(v.x, s, p.x), std::fma(v.y, s, p.y)}; }
inline void addProduct(Gk::Point &p, Gk::Vector v, double s) { p = addingProduct(p, v, s); }

// A point usable as a set member or map key; 0 and -0 are equal and hash alike.
struct HashablePoint {
    double x = 0;
    double y = 0;

    HashablePoint() = default;
    HashablePoint(double x_, double y_) : x(x_), y(y_) {}
    explicit HashablePoint(Gk::Point p) : x(p.x), y(p.y) {}
    Gk::Point point() const { return {x, y}; }

    friend bool operator==(const HashablePoint &, const HashablePoint &) = default;
};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::HashablePoint> {
    std::size_t operator()(const VexillaLib::HashablePoint &p) const noexcept
    {
        const std::size_t hx = std::hash<double>{}(p.x == 0 ? 0.0 : p.x);
        const std::size_t hy = std::hash<double>{}(p.y == 0 ? 0.0 : p.y);
        return hx ^ (hy + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
    }
};
