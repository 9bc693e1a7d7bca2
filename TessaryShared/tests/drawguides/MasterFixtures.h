// Three-master layers for the draw-guide tests at the 1000 pt of draw guides:
// a bar (one rectangle) and a ring (outer circle, inner circle reversed) whose
// stroke widens from ultralight to black, with ties laid across the stroke on
// every master and linked by position.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "VexillaLib/symbols/SimpleSymbol.h"

#include "DrawGuideFixtures.h"

#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace TessaryShared::MasterFixtures {

inline constexpr double capHeight = 704.58984375;
inline constexpr double ultralightWidth = 40, regularWidth = 80, blackWidth = 140;

// The stroke width drawn at a weight: the masters mixed with its scalars.
inline double widthAt(HaldenWeight weight)
{
    const auto s = VexillaLib::SimpleSymbol::scalars(
        VexillaLib::Symbol::Configuration(VexillaLib::Symbol::Scale::small, weight.vxlWeight()));
    return regularWidth + s.light * (ultralightWidth - regularWidth) + s.bold * (blackWidth - regularWidth);
}

inline double masterWidth(MainWeight master)
{
    return master == MainWeight::ultralight ? ultralightWidth : master == MainWeight::black ? blackWidth : regularWidth;
}

using Outline = std::function<Platform::GkPathPtr(double width)>;
// Tie ends in symbol space for a stroke of the given width.
using Placement = std::function<std::vector<std::pair<GkPoint, GkPoint>>(double width)>;

// The bar from x 100 to 900 about y = -350.
inline Platform::GkPathPtr bar(double width) { return DrawGuideFixtures::rectangle(100, -350 - width / 2, 800, width); }

inline GkPoint onCircle(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {500 + radius * std::cos(a), -350 + radius * std::sin(a)};
}

// Outer circle (subpath 0) and inner circle (subpath 1, reversed) about (500, -350).
inline Platform::GkPathPtr ring(double width)
{
    Platform::GkMutablePathPtr path;
    Platform::GkMutablePathPtr outer, inner;
    DrawGuideFixtures::addCircle(outer, 250 + width / 2);
    DrawGuideFixtures::addCircle(inner, 250 - width / 2, true);
    const GkAffineTransform move = GkAffineTransformMakeTranslation(500, -350);
    GkPathAddPath(path.get(), &move, outer.snapshot().get());
    GkPathAddPath(path.get(), &move, inner.snapshot().get());
    return path.snapshot();
}

inline SymbolPath symbolPath(const Outline &outline, HaldenWeight weight, double width)
{
    return SymbolPath(SymbolRenderingMetrics(weight, 1000, HaldenScale::small), outline(width).get(), 1000, capHeight);
}

inline SymbolPathStore masters(const Outline &outline)
{
    return {symbolPath(outline, HaldenWeight::ultralight, ultralightWidth),
            symbolPath(outline, HaldenWeight::regular, regularWidth),
            symbolPath(outline, HaldenWeight::black, blackWidth)};
}

inline SymbolPath rendered(const Outline &outline, HaldenWeight weight)
{
    return symbolPath(outline, weight, widthAt(weight));
}

// Ties across the bar at the given x positions, top edge to bottom edge.
inline Placement across(std::vector<double> xs)
{
    return [xs](double width) {
        std::vector<std::pair<GkPoint, GkPoint>> ends;
        for (double x : xs)
            ends.push_back({{x, -350 - width / 2}, {x, -350 + width / 2}});
        return ends;
    };
}

// Radial ties of the ring at the given angles, outer end first.
inline Placement radial(std::vector<double> degrees)
{
    return [degrees](double width) {
        std::vector<std::pair<GkPoint, GkPoint>> ends;
        for (double d : degrees)
            ends.push_back({onCircle(250 + width / 2, d), onCircle(250 - width / 2, d)});
        return ends;
    };
}

// A store with the placement's ties on every master (normalised), tie i of
// every master sharing the linked id of regular tie i.
inline RailRoadTieStore store(const Outline &outline, const Placement &placement)
{
    RailRoadTieStore result;
    const SymbolPathStore paths = masters(outline);
    std::vector<Platform::Uuid> linked;
    for (MainWeight master : {MainWeight::regular, MainWeight::ultralight, MainWeight::black}) {
        const auto ends = placement(masterWidth(master));
        if (linked.empty())
            for (std::size_t i = 0; i < ends.size(); ++i)
                linked.push_back(Platform::Uuid::random());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            RailRoadTie tie(*normalizedPoint(ends[i].first, paths[master]),
                            *normalizedPoint(ends[i].second, paths[master]));
            tie.linkedID = linked[i];
            result[master].ties.push_back(tie);
        }
    }
    return result;
}

// A tie end (normalised) back in the symbol space of a symbol path.
inline GkPoint inSymbolSpace(GkPoint normalised, const SymbolPath &path) { return path.unnormalize(normalised); }

} // namespace TessaryShared::MasterFixtures
