// A stand-in for the draw-guide editor's model: the sections and answers are
// set by the test, every edit is recorded as a line of text. Its drawing maps
// normalised points to symbol space as x * 100, y * 100 - 100, so with the
// editor's transform moving symbol space down by 100, a normalised point
// (x, y) lies at view point (100 x, 100 y).
#pragma once

#include "TessaryShared/drawmodel/TieEditorModel.h"

#include "TessaryShared/tests/overlays/RecordingTieDrawing.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace TessaryShared::TieEditorTesting {

// Queries answer from public fields, while edit commands append a line of text to one shared log.
// Of those commands, adding, moving and deleting a tie also change the stored sections, so later
// queries see the result. The others only leave their line, and a test that needs their effect
// sets the fields itself. Free helpers build ties from view points and format points for the log.
inline const GkAffineTransform viewTransform = GkAffineTransformMakeTranslation(0, 100);

// A tie between two view points of the stand-in's space.
inline RailRoadTie tieAt(GkPoint viewStart, GkPoint viewEnd, RailRoadTieStyle style = RailRoadTieStyle::automatic)
{
    // Dividing by 100 undoes the drawing and the view transform together: view (150, 50) is stored
    // as (1.5, 0.5), drawn at symbol (150, -50) and shown at (150, 50) again.
    RailRoadTie tie;
    // Both ids are new on each call, so two ties between the same points still differ; keep the
    // returned tie to refer to it later.
    tie.id = Platform::Uuid::random();
    tie.linkedID = Platform::Uuid::random();
    tie.start = {viewStart.x / 100, viewStart.y / 100};
    tie.end = {viewEnd.x / 100, viewEnd.y / 100};
    tie.style = style;
    return tie;
}

inline std::string point(GkPoint p)
{
    // Default stream formatting keeps six significant digits and drops trailing zeros, so {1.5, 2}
    // reads "(1.5,2)" and small rounding errors do not show in the text.
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

// Ids are not checked: an edit naming an unknown tie is still recorded, and changes no tie.
class RecordingTieEditorModel final : public TieEditorModel {
public:
    OverlayFixtures::RecordingTieDrawing recording;
    std::vector<LayerDrawGuides> sections;
    // Layer id and symbol-wide subpath index of every subpath a layer holds.
    std::vector<std::pair<std::string, std::int64_t>> heldSubpaths;
    // Given back whatever point or layer is asked about; while empty, no tie is proposed.
    std::optional<TieEnds> proposal;
    std::set<Platform::Uuid> attachmentTies; // ties whose run carries an attachment
    std::set<Platform::Uuid> cornerGroups;   // ties whose group holds a corner tie
    std::optional<std::vector<RailRoadTie>> subpathTies;
    Platform::GkPathPtr previewPath;
    // Mutable because the const proposal query is logged too.
    mutable std::vector<std::string> edits;
    SymbolRenderingMetrics shown{HaldenWeight::regular, 100, HaldenScale::small};

    // Adds an empty section for a layer not yet listed. That may reallocate the vector, so a
    // reference held from an earlier call can dangle once another layer is first asked for.
    std::vector<RailRoadTie> &ties(const std::string &layerID)
    {
        for (LayerDrawGuides &layer : sections)
            if (layer.layerID == layerID)
                return layer.section.ties;
        sections.push_back({layerID, {}});
        return sections.back().section.ties;
    }
    std::vector<DrawAttachment> &attachments(const std::string &layerID)
    {
        // Called only to make sure the section exists, so the loop below finds it.
        ties(layerID);
        for (LayerDrawGuides &layer : sections)
            if (layer.layerID == layerID)
                return layer.section.attachments;
        return sections.back().section.attachments;
    }

    void setMetrics(const SymbolRenderingMetrics &metrics) override { shown = metrics; }
    const SymbolRenderingMetrics &metrics() const override { return shown; }
    const TieEditorDrawing &drawing() const override { return recording; }

    std::vector<LayerDrawGuides> layerSections() const override { return sections; }
    bool layerHoldsSubpath(const std::string &layerID, std::int64_t index) const override
    {
        // Layer and index must both match; with nothing listed, no layer holds a subpath.
        return std::find(heldSubpaths.begin(), heldSubpaths.end(), std::pair{layerID, index}) != heldSubpaths.end();
    }
    std::optional<std::int64_t> localSubpathIndex(const std::string &, std::int64_t index) const override
    {
        // Local and symbol-wide indices are the same here: subpath 3 stays 3 in whichever layer.
        return index;
    }
    std::optional<std::vector<RailRoadTie>> tiesForSubpath(const std::string &, std::int64_t) const override
    {
        return subpathTies;
    }

    std::optional<TieEnds> proposedTie(GkPoint near, const std::string &layerID, std::optional<std::int64_t> favored,
                                       bool snapsAngle) const override
    {
        // Flags are written as 0 or 1, for example "proposedTie (1,0.5) bar favored=none shift=1".
        edits.push_back("proposedTie " + point(near) + " " + layerID + " favored=" +
                        (favored ? std::to_string(*favored) : "none") + " shift=" + std::to_string(snapsAngle));
        return proposal;
    }
    std::optional<Platform::Uuid> addTie(GkPoint start, GkPoint end, const std::string &layerID,
                                         std::optional<std::int64_t>) override
    {
        // The subpath argument is left out of the record, and the new id is random, so the line
        // identifies the tie by its points and layer.
        edits.push_back("addTie " + point(start) + " " + point(end) + " " + layerID);
        RailRoadTie tie;
        tie.id = Platform::Uuid::random();
        tie.start = start;
        tie.end = end;
        ties(layerID).push_back(tie);
        return tie.id;
    }
    void addArtificialEndTieIfNeeded(std::optional<Platform::Uuid> id, const std::string &layerID) override
    {
        // Only the presence of an id is recorded, since a random one could not be matched by fixed
        // text.
        edits.push_back(std::string("addArtificialEndTieIfNeeded ") + (id ? "id" : "none") + " " + layerID);
    }
    void moveTie(const Platform::Uuid &id, GkPoint start, GkPoint end, const std::string &layerID,
                 bool final) override
    {
        edits.push_back("moveTie " + name(id) + " " + point(start) + " " + point(end) + " final=" +
                        std::to_string(final));
        // The points are overwritten whether or not the move is final, so the stored tie follows a
        // drag step by step.
        for (RailRoadTie &tie : ties(layerID))
            if (tie.id == id) {
                tie.start = start;
                tie.end = end;
            }
    }
    void deleteTie(const Platform::Uuid &id, const std::string &layerID) override
    {
        edits.push_back("deleteTie " + name(id));
        // An id the layer lacks leaves its ties as they were.
        std::erase_if(ties(layerID), [&](const RailRoadTie &t) { return t.id == id; });
    }
    void resetOverriddenTie(const Platform::Uuid &id, const std::string &) override
    {
        edits.push_back("resetOverriddenTie " + name(id));
    }
    void toggleDirection(const Platform::Uuid &id, const std::string &) override
    {
        edits.push_back("toggleDirection " + name(id));
    }
    void setStyle(RailRoadTieStyle style, const Platform::Uuid &id, const std::string &) override
    {
        // The style appears as its enum number, so reordering the enum's values changes the
        // recorded text.
        edits.push_back("setStyle " + std::to_string(static_cast<int>(style)) + " " + name(id));
    }
    void setUseSmartEndCap(bool on, const Platform::Uuid &id, const std::string &) override
    {
        edits.push_back("setUseSmartEndCap " + std::to_string(on) + " " + name(id));
    }
    bool isAttachmentTie(const Platform::Uuid &id, const std::string &) const override
    {
        return attachmentTies.contains(id);
    }
    std::optional<HeldAttachment> attachment(const Platform::Uuid &tieID) const override
    {
        // Only the tie's id is given, so all sections are searched; the first match wins, and the
        // layer returned is the one holding the attachment.
        for (const LayerDrawGuides &layer : sections)
            for (const DrawAttachment &a : layer.section.attachments)
                if (a.attachingTieId == tieID)
                    return HeldAttachment{layer.layerID, a};
        return std::nullopt;
    }
    void removeAttachment(const Platform::Uuid &id, const std::string &layerID) override
    {
        // The attachment stays in its section, so a query for its tie still finds it afterwards.
        edits.push_back("removeAttachment " + name(id) + " " + layerID);
    }
    std::set<Platform::Uuid> tiesInCornerGroups() const override { return cornerGroups; }
    void attach(const std::string &layerID, std::optional<std::int64_t> subpath, const Platform::Uuid &tie) override
    {
        // A missing subpath reads "whole": with the tie named "first", attaching the dot layer
        // gives "attach dot whole first".
        edits.push_back("attach " + layerID + " " + (subpath ? std::to_string(*subpath) : "whole") + " " + name(tie));
    }
    void moveAttachment(const Platform::Uuid &id, const std::string &layerID, const Platform::Uuid &tie) override
    {
        edits.push_back("moveAttachment " + name(id) + " " + layerID + " " + name(tie));
    }
    std::vector<Platform::GkPathPtr> attachmentPreviewPaths(std::span<const HeldAttachment> held) const override
    {
        // One entry per held attachment, all sharing the same path, so results line up with the
        // input by position; the entries are null while no path is set.
        return std::vector<Platform::GkPathPtr>(held.size(), previewPath);
    }

    // Names given to ids by the test, for readable records.
    std::map<Platform::Uuid, std::string> names;
    std::string name(const Platform::Uuid &id) const
    {
        // An unnamed id falls back to its uuid text, so name an id before the edit whose line will
        // be compared.
        const auto it = names.find(id);
        return it == names.end() ? id.uuidString() : it->second;
    }
    // The edits other than the proposals asked for.
    std::vector<std::string> changes() const
    {
        std::vector<std::string> result;
        // Searching backwards from position 0 can match only at the start, so this drops lines
        // that begin with the word and keeps the rest in order.
        for (const std::string &edit : edits)
            if (edit.rfind("proposedTie", 0) != 0)
                result.push_back(edit);
        return result;
    }
};

} // namespace TessaryShared::TieEditorTesting
