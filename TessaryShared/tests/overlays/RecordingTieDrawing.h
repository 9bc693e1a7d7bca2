// A stand-in for the draw model's answers to the tie editor: every answer is
// set by the test, and every question is recorded by name. Normalised points
// map to symbol space as x * 100, y * 100 - 100 (a 100-point square whose
// baseline is at 0).
#pragma once

#include "TessaryShared/drawmodel/TieEditorContext.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace TessaryShared::OverlayFixtures {

// Serves as a scripted draw model for tests of the tie editor. A test fills the public fields,
// hands the object to a TieEditorContext and then reads either the result or the list of calls.
// The scripted questions ignore the layer name and give back their field as it stands, so a test
// must keep ties, groups and order consistent itself. The two point conversions do real arithmetic
// and leave no entry in the list.
class RecordingTieDrawing final : public TieEditorDrawing {
public:
    std::optional<TieArrowAngles> arrowAngles;
    std::set<Platform::Uuid> pairedTies;
    std::vector<RailRoadTie> endTieList;
    std::vector<RailRoadTie> pairedOrder;
    std::map<std::int64_t, std::vector<Platform::Uuid>> numberGroups;
    bool startIsClosest = true;
    // The outline point for any pointer (normalised); none for no outline.
    std::optional<GkPoint> outlinePoint;
    std::vector<GkPoint> vertices; // symbol space

    // Mutable because the overrides are const and still have to append. Entries pile up until a
    // test clears them, which is how a test tells a cached answer from a new question.
    mutable std::vector<std::string> calls;

    std::optional<TieArrowAngles> tieRenderingData(std::span<const RailRoadTie>, const std::string &) const override
    {
        calls.push_back("tieRenderingData");
        return arrowAngles;
    }
    bool isPairedTie(const RailRoadTie &tie, const std::string &) const override
    {
        calls.push_back("isPairedTie");
        // Looks the tie up by id, so a moved copy of a tie still counts as paired.
        return pairedTies.contains(tie.id);
    }
    std::vector<RailRoadTie> endTies(std::span<const RailRoadTie>, const std::string &) const override
    {
        calls.push_back("endTies");
        return endTieList;
    }
    std::vector<RailRoadTie> pairedTieOrder(const RailRoadTie &, std::span<const RailRoadTie>,
                                            const std::string &) const override
    {
        calls.push_back("pairedTieOrder");
        return pairedOrder;
    }
    std::map<std::int64_t, std::vector<Platform::Uuid>> tieNumberGroups(std::span<const RailRoadTie>,
                                                                        const std::string &) const override
    {
        calls.push_back("tieNumberGroups");
        return numberGroups;
    }
    std::unordered_map<Platform::Uuid, bool> startsAreClosestStarts(std::span<const RailRoadTie> among,
                                                                    const std::string &) const override
    {
        calls.push_back("startsAreClosestStarts");
        std::unordered_map<Platform::Uuid, bool> result;
        // A tie listed twice keeps its first entry; the value is the same for all of them.
        for (const RailRoadTie &tie : among)
            result.try_emplace(tie.id, startIsClosest);
        return result;
    }
    std::optional<GkPoint> snappedPoint(GkPoint, const std::string &) const override
    {
        calls.push_back("snappedPoint");
        return outlinePoint;
    }
    std::vector<GkPoint> pathVertices(const std::string &) const override
    {
        calls.push_back("pathVertices");
        return vertices;
    }
    // The inverse of denormalizedPoint: (40, -50) gives (0.4, 0.5), and (0.4, 0.5) gives (40, -50)
    // again. Both have a value for whatever point they get, so a failed conversion cannot be
    // scripted here.
    std::optional<GkPoint> normalizedPoint(GkPoint p) const override { return GkPoint{p.x / 100, (p.y + 100) / 100}; }
    std::optional<GkPoint> denormalizedPoint(GkPoint p) const override { return GkPoint{p.x * 100, p.y * 100 - 100}; }
};

} // namespace TessaryShared::OverlayFixtures
