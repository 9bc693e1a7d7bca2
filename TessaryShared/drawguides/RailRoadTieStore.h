// Draw guides of one layer: railroad ties laid across its strokes and draw
// attachments (shapes carried along with a tie), one section per template
// master. Tie ends are normalised to the metrics rectangle of the symbol path
// they belong to: (0, 0) is the left end of the cap line, (1, 1) the right end
// of the baseline.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "platform/geometry/GkPath.h"
#include "platform/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

using DrawGuideJson = nlohmann::ordered_json;

// A tie store, section, tie or attachment that cannot be read (or a value
// that cannot be written, such as a non-finite point).
class DrawGuideCodingError : public TessaryShared::Error {
public:
    using TessaryShared::Error::Error;
};

enum class RailRoadTieStyle { automatic, standard, corner, endPoint };

namespace RailRoadTieStyles {
inline constexpr std::array<RailRoadTieStyle, 4> allCases{
    RailRoadTieStyle::automatic, RailRoadTieStyle::standard, RailRoadTieStyle::corner,
    RailRoadTieStyle::endPoint};
std::string_view rawValue(RailRoadTieStyle style);
std::optional<RailRoadTieStyle> fromRawValue(std::string_view text);
// The tie editor's title: "Automatic", "Guide Point", "Corner Point", "End Point".
std::string_view title(RailRoadTieStyle style);
} // namespace RailRoadTieStyles

inline bool samePoint(const GkPoint &a, const GkPoint &b) { return a.x == b.x && a.y == b.y; }

struct RailRoadTie {
    Platform::Uuid id;
    Platform::Uuid linkedID;
    GkPoint start{0, 0};
    GkPoint end{0, 0};
    bool isOverridden = false;
    bool isArtificialEndTie = false;
    std::optional<Platform::Uuid> articialLinkedStartTieId;
    bool pairedPathsInverted = false;
    // The subpath the tie is filed on in place of the nearest: a position
    // among its layer's own subpaths (in ascending symbol order), not a
    // symbol-wide subpath index.
    std::optional<std::int64_t> favoredSubpathIndex;
    bool useSmartEndCap = false;
    RailRoadTieStyle style = RailRoadTieStyle::automatic;

    RailRoadTie() = default;
    // A new tie: fresh id and linked id, every flag false, style automatic.
    RailRoadTie(GkPoint start, GkPoint end, std::optional<std::int64_t> favoredSubpathIndex = std::nullopt);
    static RailRoadTie memberwise(Platform::Uuid id, Platform::Uuid linkedID, GkPoint start, GkPoint end,
                                  bool isArtificialEndTie, std::optional<std::int64_t> favoredSubpathIndex,
                                  bool pairedPathsInverted, bool useSmartEndCap, RailRoadTieStyle style);

    DrawGuideJson encode() const; // throws DrawGuideCodingError for non-finite points
    static RailRoadTie decode(const DrawGuideJson &json);

    friend bool operator==(const RailRoadTie &a, const RailRoadTie &b);
};

struct DrawAttachment {
    Platform::Uuid id;
    std::int64_t attachingLayerIndex = 0;
    std::int64_t attachingSubpathIndex = 0;
    std::vector<std::int64_t> subpathIndices;
    Platform::Uuid attachingTieId;
    Platform::Uuid anchorTieID;
    std::vector<std::int64_t> localSubpathIndices;
    std::int64_t localAttachingSubpathIndex = 0;

    DrawGuideJson encode() const;
    static DrawAttachment decode(const DrawGuideJson &json);

    friend bool operator==(const DrawAttachment &, const DrawAttachment &) = default;
};

struct RailRoadSection {
    std::vector<RailRoadTie> ties;
    std::vector<DrawAttachment> attachments;

    bool isEmpty() const { return ties.empty() && attachments.empty(); }

    DrawGuideJson encode() const;
    static RailRoadSection decode(const DrawGuideJson &json);

    friend bool operator==(const RailRoadSection &, const RailRoadSection &) = default;
};

struct RailRoadTieStore {
    RailRoadSection ultralight;
    RailRoadSection regular;
    RailRoadSection black;

    RailRoadSection &operator[](MainWeight weight);
    const RailRoadSection &operator[](MainWeight weight) const;

    // The section of the metrics' master: scale small and weight ultralight,
    // regular or black (point size ignored); none for any other metrics.
    std::optional<RailRoadSection> section(const SymbolRenderingMetrics &metrics) const;
    // Replaces that section; ignored for other metrics or when `section` is none.
    void setSection(const SymbolRenderingMetrics &metrics, std::optional<RailRoadSection> section);

    bool isEmpty() const;
    // ultralight, regular, black.
    std::array<RailRoadSection, 3> sections() const { return {ultralight, regular, black}; }

    // An object {"0": ..., "1": ..., "2": ...}, all three always written.
    DrawGuideJson encode() const;
    // The object form, or the older array form (position = weight number).
    // Other weight numbers are ignored; a key that is not a decimal integer or
    // any malformed section fails the whole store.
    static RailRoadTieStore decode(const DrawGuideJson &json);

    friend bool operator==(const RailRoadTieStore &, const RailRoadTieStore &) = default;
};

// One tie end placed along an outline.
struct SortableRailRoadTiePoint {
    enum class TieType { start, end };

    Platform::Uuid tieId;
    GkPoint point{0, 0};
    TieType type = TieType::start;
    double distance = 0;
    RailRoadTieStyle style = RailRoadTieStyle::automatic;

    // A distance that is not a number equals nothing.
    friend bool operator==(const SortableRailRoadTiePoint &a, const SortableRailRoadTiePoint &b)
    {
        return a.tieId == b.tieId && samePoint(a.point, b.point) && a.type == b.type &&
               a.distance == b.distance && a.style == b.style;
    }
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::RailRoadTie> {
    std::size_t operator()(const TessaryShared::RailRoadTie &tie) const noexcept;
};
template <>
struct std::hash<TessaryShared::DrawAttachment> {
    std::size_t operator()(const TessaryShared::DrawAttachment &attachment) const noexcept;
};
template <>
struct std::hash<TessaryShared::RailRoadSection> {
    std::size_t operator()(const TessaryShared::RailRoadSection &section) const noexcept;
};
template <>
struct std::hash<TessaryShared::RailRoadTieStore> {
    std::size_t operator()(const TessaryShared::RailRoadTieStore &store) const noexcept;
};
