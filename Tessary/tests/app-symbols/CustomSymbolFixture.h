// Custom symbols under test: a manager that keeps the symbols it is given,
// records every package it is asked to write (per UUID, the last one wins,
// as the real manager's queue does), and reads packages back the way the
// library does; small templates to make drawn symbols from.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DrawnSymbol.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CustomSymbolFixture {

// A template with the same shapes on each of the three small masters, between
// margins at left and right (baseline 696, cap line 625.5).
inline std::string templateOfShapes(const std::string &shapes, double left, double right)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\">\n"
                      "<text id=\"template-version\">Template v.3.0</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    for (const char *master : {"Ultralight-S", "Regular-S", "Black-S"}) {
        svg += "<g id=\"" + std::string(master) + "\">" + shapes + "</g>\n";
        svg += "<line id=\"left-margin-" + std::string(master) + "\" x1=\"" + std::to_string(left) +
               "\" y1=\"616\" x2=\"" + std::to_string(left) + "\" y2=\"696\"/>";
        svg += "<line id=\"right-margin-" + std::string(master) + "\" x1=\"" + std::to_string(right) +
               "\" y1=\"616\" x2=\"" + std::to_string(right) + "\" y2=\"696\"/>\n";
    }
    return svg + "</svg>\n";
}

// A template with one square on each of the three small masters.
inline std::string squareTemplate(double side = 40)
{
    const std::string rect = "<rect x=\"100\" y=\"" + std::to_string(696 - side) + "\" width=\"" +
                             std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"/>";
    return templateOfShapes(rect, 90, 110 + side);
}

// A template of `layers` small squares on each of the three small masters,
// each square a layer of its own (its own classes, as a designer who gives
// every shape its own colour writes them).
inline std::string manyLayersTemplate(int layers)
{
    std::string shapes;
    for (int i = 0; i < layers; ++i) {
        const std::string k = std::to_string(i);
        shapes += "<rect x=\"" + std::to_string(100 + (i % 40) * 2) + "\" y=\"" + std::to_string(626 + (i / 40) * 2.5) +
                  "\" width=\"1.5\" height=\"1.5\" class=\"monochrome-" + k + " multicolor-" + k +
                  ":tintColor hierarchical-" + k + ":primary\"/>";
    }
    return templateOfShapes(shapes, 90, 190);
}

// A square ring (its hole drawn the other way round) with a dot inside: three subpaths.
inline std::string ringAndDotTemplate()
{
    return templateOfShapes("<path d=\"M100 626 H170 V696 H100 Z M115 641 V681 H155 V641 Z\"/>"
                            "<rect x=\"129\" y=\"655\" width=\"12\" height=\"12\"/>",
                            90, 180);
}

// One bar on each master, thinner at ultralight, `length` long (200, or
// shorter for a canvas that must show it whole); Regular-M too, since the
// draw-on measures strokes at the medium scale.
inline std::string barTemplate(int length = 200)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\">\n"
                      "<text id=\"template-version\">Template v.3.0</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    for (const auto &[master, thickness] :
         {std::pair{"Ultralight-S", 6}, {"Regular-S", 12}, {"Black-S", 18}, {"Regular-M", 12}}) {
        svg += "<g id=\"" + std::string(master) + "\"><rect x=\"100\" y=\"" + std::to_string(666 - thickness / 2) +
               "\" width=\"" + std::to_string(length) + "\" height=\"" + std::to_string(thickness) + "\"/></g>\n";
        svg += "<line id=\"left-margin-" + std::string(master) + "\" x1=\"90\" y1=\"616\" x2=\"90\" y2=\"696\"/>";
        svg += "<line id=\"right-margin-" + std::string(master) + "\" x1=\"" + std::to_string(110 + length) + "\" y1=\"616\" x2=\"" +
               std::to_string(110 + length) + "\" y2=\"696\"/>\n";
    }
    return svg + "</svg>\n";
}

class RecordingManager final : public Tessary::CustomSymbolManager {
public:
    static std::shared_ptr<RecordingManager> make() { return std::shared_ptr<RecordingManager>(new RecordingManager); }

    void keep(Tessary::TskCustomSymbolPtr symbol)
    {
        known_.insert(symbol->uuid());
        symbols_.push_back(std::move(symbol));
        sendKnownUUIDsDidChange();
    }

    // A drawn symbol kept by the manager.
    std::shared_ptr<Tessary::DrawnSymbol> drawn(const std::string &name, std::string templateData = squareTemplate())
    {
        auto info = Tessary::DrawnSymbolInfo::defaultInfo(name);
        auto symbol = Tessary::DrawnSymbol::make(Platform::Uuid::random(), info, std::move(templateData),
                                                 shared_from_this());
        keep(symbol);
        return symbol;
    }

    // The symbol the stored package of a UUID makes: the records are
    // written and read as text, as the library does.
    Tessary::TskSymbolPtr readBack(const Platform::Uuid &uuid)
    {
        const auto found = queued.find(uuid);
        if (found == queued.end())
            return nullptr;
        if (const auto *drawnPackage = found->second.drawnContent()) {
            const auto info = Tessary::DrawnSymbolInfo::decoded(drawnPackage->info.encoded());
            return Tessary::DrawnSymbol::make(uuid, info, drawnPackage->svgTemplateData, shared_from_this());
        }
        const auto info = Tessary::DerivedSymbolInfo::decoded(found->second.derivedContent()->info.encoded());
        return Tessary::DerivedSymbol::make(uuid, symbol(info.baseSymbol), info, shared_from_this());
    }

    Tessary::TskSymbolPtr symbol(const Platform::Uuid &uuid) override
    {
        for (const auto &symbol : symbols_)
            if (symbol->uuid() == uuid)
                return symbol;
        return nullptr;
    }
    std::vector<Tessary::TskSymbolPtr> allSymbols() override { return {symbols_.begin(), symbols_.end()}; }
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return known_; }
    using Tessary::CustomSymbolManager::scheduleWrite;
    void scheduleWrite(const Platform::Uuid &uuid, Tessary::CustomSymbolPackage package) override
    {
        ++writes[uuid];
        queued.insert_or_assign(uuid, std::move(package));
    }
    void flushQueuedWrites() override {}
    void waitForPendingWrites() override {}
    Platform::Uuid makeNewDrawnSymbol(const std::string &, const std::optional<Tessary::UnifiedSymbolAnnotation> &,
                                      const std::string &, bool, const std::optional<std::string> &) override
    {
        throw CreationError("not kept");
    }
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const Tessary::DerivedSymbolTreatmentKey &key) override
    {
        checkDerivedSymbolRequest(base, key);
        throw CreationError("not kept");
    }

    int writeCount(const Platform::Uuid &uuid) const
    {
        const auto found = writes.find(uuid);
        return found == writes.end() ? 0 : found->second;
    }

    std::map<Platform::Uuid, Tessary::CustomSymbolPackage> queued;
    std::map<Platform::Uuid, int> writes;

private:
    RecordingManager() = default;
    std::vector<Tessary::TskCustomSymbolPtr> symbols_;
    std::unordered_set<Platform::Uuid> known_;
};

// Undoes every step, counting them, then redoes them all. Undoing and
// redoing run the change rules, so count saves before calling this.
inline int undoSteps(Platform::UndoManager &undo)
{
    int steps = 0;
    while (undo.canUndo()) {
        undo.undo();
        ++steps;
    }
    while (undo.canRedo())
        undo.redo();
    return steps;
}

// A manager with an undo manager that makes a step of every registration.
struct ManagedUndo {
    std::shared_ptr<RecordingManager> manager = RecordingManager::make();
    Platform::UndoManager undo;

    ManagedUndo()
    {
        undo.setGroupsByEvent(false);
        manager->setUndoManager(&undo);
    }
    ~ManagedUndo() { manager->setUndoManager(nullptr); }
};

} // namespace CustomSymbolFixture
