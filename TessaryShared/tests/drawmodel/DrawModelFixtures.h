// A drawn symbol for the draw-model tests: its three small masters at the
// 1000 pt of draw guides hold a bar (subpath 0), a ring (outer circle 1, inner
// circle 2, reversed) and a small square (3), the strokes 40, 80 and 140 wide; layers over given
// subpaths. It counts the writes of its annotation, as the application's
// symbols register undo and save on every one.
#pragma once

#include "TessaryShared/drawmodel/DrawModel.h"

#include "../drawguides/DrawGuideFixtures.h"
#include "EditedSymbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace TessaryShared::DrawModelFixtures {

inline constexpr SymbolRenderingMetrics ultralight = SymbolRenderingMetrics::drawConfig(MainWeight::ultralight);
inline constexpr SymbolRenderingMetrics regular = SymbolRenderingMetrics::drawConfig(MainWeight::regular);
inline constexpr SymbolRenderingMetrics black = SymbolRenderingMetrics::drawConfig(MainWeight::black);

inline SymbolRenderingMetrics metricsOf(MainWeight master)
{
    return master == MainWeight::ultralight ? ultralight : master == MainWeight::black ? black : regular;
}

inline double strokeWidth(MainWeight master)
{
    return master == MainWeight::ultralight ? 40 : master == MainWeight::black ? 140 : 80;
}

inline constexpr double barY = -150, ringX = 500, ringY = -450, ringRadius = 150;

// The bar from x 100 to 900 about y = -150.
inline Platform::GkPathPtr bar(double width) { return DrawGuideFixtures::rectangle(100, barY - width / 2, 800, width); }

inline void addRing(Platform::GkMutablePathPtr &path, double width)
{
    Platform::GkMutablePathPtr outer, inner;
    DrawGuideFixtures::addCircle(outer, ringRadius + width / 2);
    DrawGuideFixtures::addCircle(inner, ringRadius - width / 2, true);
    const GkAffineTransform move = GkAffineTransformMakeTranslation(ringX, ringY);
    GkPathAddPath(path.get(), &move, outer.snapshot().get());
    GkPathAddPath(path.get(), &move, inner.snapshot().get());
}

inline GkPoint onRing(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {ringX + radius * std::cos(a), ringY + radius * std::sin(a)};
}

// Bar, ring and square, in this order.
inline Platform::GkPathPtr masterOutline(double width)
{
    Platform::GkMutablePathPtr path;
    GkPathAddPath(path.get(), nullptr, bar(width).get());
    addRing(path, width);
    GkPathAddPath(path.get(), nullptr, DrawGuideFixtures::rectangle(800, -600, 60, 60).get());
    return path.snapshot();
}

using Outline = std::function<Platform::GkPathPtr(MainWeight)>;

inline Platform::GkPathPtr standardOutline(MainWeight master) { return masterOutline(strokeWidth(master)); }

using DrawModelTesting::LayerSpec;

// "bar" over the bar, "ring" over the ring, "dot" over the square.
inline const std::vector<LayerSpec> standardLayers{{"bar", {0}}, {"ring", {1, 2}}, {"dot", {3}}};

class FakeSymbol final : public DrawModelTesting::EditedSymbol {
public:
    explicit FakeSymbol(const std::vector<LayerSpec> &layers = standardLayers, const Outline &outline = standardOutline)
        : EditedSymbol(DrawModelTesting::masterOutlines(
                           {outline(MainWeight::ultralight), outline(MainWeight::regular), outline(MainWeight::black)},
                           1000),
                       DrawModelTesting::layeredAnnotation(layers))
    {
    }

    // The layer's section at a master, read without counting.
    const RailRoadSection &section(const std::string &layerID, MainWeight master) const
    {
        static const RailRoadSection none;
        const Node *node = annotation_.layerTree.tree.findContent(layerID);
        const auto *layer = node ? std::get_if<Layer<UnifiedLayerInfo>>(node) : nullptr;
        return layer ? layer->info.drawRailRoadTies[master] : none;
    }
    const std::vector<RailRoadTie> &ties(const std::string &layerID, MainWeight master) const
    {
        return section(layerID, master).ties;
    }
    // Stores a layer's section directly, without counting a write.
    void store(const std::string &layerID, MainWeight master, RailRoadSection section)
    {
        annotation_.setDrawRailRoadTies(section.ties, layerID, metricsOf(master));
        annotation_.setDrawAttachments(section.attachments, layerID, metricsOf(master));
    }

    // Tie ends from symbol space at a master to the unit square.
    GkPoint normalized(GkPoint point, MainWeight master = MainWeight::regular) const
    {
        return *symbolPath(metricsOf(master))->normalize(point);
    }
    GkPoint inSymbolSpace(GkPoint point, MainWeight master = MainWeight::regular) const
    {
        return symbolPath(metricsOf(master))->unnormalize(point);
    }

private:
    using Node = LayerTree<UnifiedLayerInfo>::Node;
};

// The ends of a tie across the bar at x on a master, top edge first (symbol space).
inline TieEnds acrossBar(double x, MainWeight master = MainWeight::regular)
{
    const double half = strokeWidth(master) / 2;
    return {{x, barY - half}, {x, barY + half}};
}

// A radial tie of the ring at the angle, outer end first (symbol space).
inline TieEnds acrossRing(double degrees, MainWeight master = MainWeight::regular)
{
    const double half = strokeWidth(master) / 2;
    return {onRing(ringRadius + half, degrees), onRing(ringRadius - half, degrees)};
}

// A symbol and a model, with helpers that speak in symbol space.
struct Editing {
    FakeSymbol symbol;
    DrawModel model;

    explicit Editing(const std::vector<LayerSpec> &layers = standardLayers, const Outline &outline = standardOutline)
        : symbol(layers, outline)
    {
    }

    DrawRenderingData rendering() { return DrawRenderingData(symbol); }

    // Adds a tie on regular (symbol-space ends) and sets the write count back to 0.
    Platform::Uuid add(const std::string &layerID, TieEnds ends, std::optional<std::int64_t> favored = std::nullopt)
    {
        const auto id = model.addTie(symbol.normalized(ends.first), symbol.normalized(ends.second), layerID, regular,
                                     rendering(), false, std::nullopt, favored);
        EXPECT_TRUE(id.has_value());
        symbol.writes = 0;
        return id.value_or(Platform::Uuid());
    }

    // Moves a tie of a master to symbol-space ends at that master.
    void move(const std::string &layerID, const Platform::Uuid &id, TieEnds ends,
              MainWeight master = MainWeight::regular, bool mapEndsIndependently = false)
    {
        model.moveTie(id, symbol.normalized(ends.first, master), symbol.normalized(ends.second, master), layerID,
                      metricsOf(master), rendering(), mapEndsIndependently);
    }

    // Moves the counterpart at a master of a regular bar tie across the bar at x.
    void moveBarTie(const Platform::Uuid &regularID, MainWeight master, double x)
    {
        move("bar", counterpart("bar", regularID, master).id, acrossBar(x, master), master);
    }

    // The tie of a master with the regular tie's linked id.
    const RailRoadTie &counterpart(const std::string &layerID, const Platform::Uuid &regularID, MainWeight master) const
    {
        const auto &regularTies = symbol.ties(layerID, MainWeight::regular);
        const auto tie = std::find_if(regularTies.begin(), regularTies.end(),
                                      [&](const RailRoadTie &t) { return t.id == regularID; });
        EXPECT_NE(tie, regularTies.end());
        const auto &ties = symbol.ties(layerID, master);
        const auto found = std::find_if(ties.begin(), ties.end(),
                                        [&](const RailRoadTie &t) { return t.linkedID == tie->linkedID; });
        EXPECT_NE(found, ties.end());
        return *found;
    }

    // Ultralight, regular, black.
    std::array<std::size_t, 3> tieCounts(const std::string &layerID) const
    {
        return {symbol.ties(layerID, MainWeight::ultralight).size(), symbol.ties(layerID, MainWeight::regular).size(),
                symbol.ties(layerID, MainWeight::black).size()};
    }
};

using DrawModelTest = DrawGuideFixtures::DrawLogCapture;

// Points found by projection onto an outline are searched to within a
// fraction of a unit.
inline void expectNear(GkPoint actual, GkPoint expected, double tolerance = 0.5)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace TessaryShared::DrawModelFixtures
