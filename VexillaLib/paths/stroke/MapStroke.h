// For a list of progress values: where on the stroke each value sits and the
// rigid motion that carries the stroke's cross-section there to the
// cross-section at the value's place in a progress range. Attachments ride on it.
#pragma once

#include "VexillaLib/paths/stroke/ClipStroke.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Qv::Path {

class MapStroke final : public Consumer {
public:
    using Keyframe = GkPathClipStrokeKeyframe;
    using Mapping = GkPathClipStrokeMapping;

    // Keyframes in any order; none may carry the corner flag.
    MapStroke(float range_start, float range_end, std::span<const float> values, std::span<const Keyframe> keyframes);

    std::vector<Mapping> mappings() const { return _mappings; }

    // Only closed subpaths are numbered and mapped; an open one is dropped.
    void endpath() override {}
    void closepath() override;
    void moveto(Point p) override { _subpath.reset(p); }
    void lineto(Point p) override { _subpath.add_lineto(p); }
    void quadto(Point c, Point p) override { _subpath.add_quadto(c, p); }
    void cubeto(Point c1, Point c2, Point p) override { _subpath.add_cubeto(c1, c2, p); }

private:
    using Entry = ClipStroke::SingleKeyframe;

    std::span<const Entry> advance_keyframes(uint64_t subpath_index);
    void emit_mappings(uint64_t s);
    Keyframe interpolate_keyframes(const Entry &a, const Entry &b, float x) const;
    void emit_mapping(uint64_t s, float value, const Keyframe &k1, const Keyframe &k2);
    void emit_mapping(uint64_t s, float value, Point p0, Point p1, Point q0, Point q1);
    std::pair<Point, Point> resolve_points(double x0, double x1) const;
    // The other end of an entry's keyframe.
    double partner(const Entry &e) const;

    float _lo;
    float _hi;
    std::span<const float> _values;
    std::span<const Keyframe> _keyframes;
    std::vector<Entry> _entries;
    size_t _next_entry = 0;
    uint64_t _subpath_index = 0;
    Subpath _subpath;
    std::vector<Mapping> _mappings;
};

// Walks path into a map stroke directly (no endpath).
void apply_path(GkPathRef path, MapStroke &map);

} // namespace Qv::Path
