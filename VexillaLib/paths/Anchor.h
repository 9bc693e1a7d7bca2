// Points a glyph carries besides its outline: rotation and attachment anchors,
// per-master anchors, and the composition anchors that place one glyph on another.
#pragma once

#include "VexillaLib/paths/SymbolCoding.h"

#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "platform/geometry/GkPath.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VexillaLib {

struct Anchor {
    Gk::Point point;

    Anchor() = default;
    explicit Anchor(Gk::Point p) : point(p) {}
    Anchor(double x, double y) : point{x, y} {}

    double x() const { return point.x; }
    double y() const { return point.y; }
    void setX(double v) { point.x = v; }
    void setY(double v) { point.y = v; }

    Anchor applying(const GkAffineTransform &t) const { return Anchor(GkPointApplyAffineTransform(point, t)); }

    // [x, y]
    Coding::Json encode() const { return Coding::encodePoint(point); }
    static Anchor decode(const Coding::Json &json) { return Anchor(Coding::decodePoint(json, "Anchor")); }

    friend bool operator==(const Anchor &, const Anchor &) = default;
};

struct NamedAnchor {
    std::optional<std::string> name;
    Gk::Point point;

    // [name or null, [x, y]]
    Coding::Json encode() const;
    static NamedAnchor decode(const Coding::Json &json);

    friend bool operator==(const NamedAnchor &, const NamedAnchor &) = default;
};

// One anchor per interpolation master.
struct AnchorSource {
    Anchor ultralight;
    Anchor regular;
    Anchor black;

    // [[x, y], [x, y], [x, y]]
    Coding::Json encode() const;
    static AnchorSource decode(const Coding::Json &json);

    friend bool operator==(const AnchorSource &, const AnchorSource &) = default;
};

// Where a glyph attaches to a base glyph, and where other glyphs attach to it.
struct CompositionAnchorStore {
    std::optional<NamedAnchor> attachmentAnchor;
    std::optional<Anchor> baseAnchor;
    std::map<std::string, Anchor> overrideAnchors; // sorted by name: the delta order

    static const CompositionAnchorStore empty;

    CompositionAnchorStore applying(const GkAffineTransform &t) const;
    // Every coordinate rounded half away from zero.
    CompositionAnchorStore rounded() const;
    // Same base-anchor presence, same override names, same attachment name.
    bool isCompatible(const CompositionAnchorStore &other) const;
    // Attachment point, base point, then overrides by ascending name.
    std::vector<Gk::Point> orderedPoints() const;
    // Adds scale * deltas pairwise from index on, in delta order; stops at the
    // first anchor for which fewer than two numbers remain.
    void addDeltas(const std::vector<double> &deltas, std::size_t from, double scale);
    // The move that lands the component's attachment anchor on this store's
    // matching override anchor, else on its base anchor.
    std::optional<Gk::Vector> attachmentOffset(const std::optional<NamedAnchor> &attachment) const;

    Coding::Json encode() const;
    static CompositionAnchorStore decode(const Coding::Json &json);

    friend bool operator==(const CompositionAnchorStore &, const CompositionAnchorStore &) = default;
};

inline const CompositionAnchorStore CompositionAnchorStore::empty{};

} // namespace VexillaLib
