// How the contours of one glyph interact when filled together under the
// non-zero rule, made explicit so that they can be drawn on separate layers:
// which contour is a hole of which (knockouts and their targets), which covers
// which where they overlap (occlusions and their inverse, occludees), and
// which are identical (duplicates). Indices are positions in `contours`.
#pragma once

#include "VexillaLib/symbols/Glyph.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace VexillaLib {

struct Glyph::MappedPath {
    std::int64_t sorted = 0;   // position in the order of decreasing absolute area
    std::int64_t unsorted = 0; // index in the analysed list
    Path path;
};

struct Glyph::IndexPair {
    std::int64_t outer = 0;
    std::int64_t inner = 0;
    friend bool operator==(const IndexPair &, const IndexPair &) = default;
    friend auto operator<=>(const IndexPair &, const IndexPair &) = default;
};

struct Glyph::ContourRelationships {
    using IndexSet = std::set<std::int64_t>;

    std::vector<Path> contours;
    // targets[k] = t: contour k is a hole of contour t.
    std::map<std::int64_t, std::int64_t> targets;
    // knockouts[t]: every k with targets[k] = t.
    std::map<std::int64_t, IndexSet> knockouts;
    // occlusions[a]: the contours covering a. A key may stay with an empty set.
    std::map<std::int64_t, IndexSet> occlusions;
    // The inverse of occlusions: b is in occludees[c] exactly when c is in occlusions[b].
    std::map<std::int64_t, IndexSet> occludees;
    // duplicates[a]: the other contours identical to a.
    std::map<std::int64_t, IndexSet> duplicates;

    ContourRelationships() = default;
    // Analyses the contours (quadratic in their number).
    explicit ContourRelationships(std::vector<Path> contours);

    // Occlusions re-oriented by drawing order: of two contours the one drawn
    // later covers the other. Pairs with a contour not in order are dropped;
    // duplicates are cleared.
    ContourRelationships ordered(std::span<const std::int64_t> order) const;

    // The holes of contour t in one path (empty without holes).
    Platform::GkPathPtr knockoutsFor(std::int64_t t) const;
    // Contour t with its holes punched out (each hole running against it).
    // t must be an index of contours; anything else stops the process.
    Platform::GkPathPtr knockedOutFor(std::int64_t t) const;
    // Everything that covers contour a; none when nothing does.
    std::optional<Platform::GkPathPtr> occludedPortionFor(std::int64_t a) const;

    friend bool operator==(const ContourRelationships &, const ContourRelationships &) = default;
};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::Glyph::IndexPair> {
    std::size_t operator()(const VexillaLib::Glyph::IndexPair &p) const noexcept
    {
        return std::hash<std::int64_t>{}(p.outer) * 31 + std::hash<std::int64_t>{}(p.inner);
    }
};
