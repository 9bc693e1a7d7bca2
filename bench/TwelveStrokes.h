// A symbol of twelve wavy strokes at 1000 pt for the draw-guide and draw
// animation benchmarks: one subpath per stroke, the three masters and medium,
// and each stroke's ties normalised on every master and linked.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "platform/geometry/GkPathPtr.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace TessaryShared::BenchFixtures {

// One layer: a wavy stroke 80 wide (or 2 × half) and 900 long, its two sides
// drawn with 12 cubics each and joined by straight ends, crossed by `ties` ties.
struct StrokeLayer {
    Platform::GkPathPtr outline;
    std::vector<RailRoadTie> ties;
};

inline StrokeLayer strokeLayer(int index, int ties, double half = 40)
{
    const double top = -950 + 75 * index;
    auto centre = [top](double x) { return top + 25 * std::sin(x / 90); };
    auto slope = [](double x) { return 25.0 / 90 * std::cos(x / 90); };
    constexpr int pieces = 12;
    const double x0 = 50, x1 = 950, step = (x1 - x0) / pieces;

    Platform::GkMutablePathPtr path;
    path.moveTo(x0, centre(x0) - half);
    for (int side = 0; side < 2; ++side) {
        const double offset = side == 0 ? -half : half;
        for (int i = 0; i < pieces; ++i) {
            const double a = side == 0 ? x0 + i * step : x1 - i * step;
            const double b = side == 0 ? a + step : a - step;
            const double h = (b - a) / 3;
            path.cubicTo(a + h, centre(a) + offset + h * slope(a), b - h, centre(b) + offset - h * slope(b), b,
                         centre(b) + offset);
        }
        if (side == 0)
            path.lineTo(x1, centre(x1) + half);
    }
    path.close();

    StrokeLayer layer{path.snapshot(), {}};
    for (int i = 0; i < ties; ++i) {
        const double x = x0 + 20 + (x1 - x0 - 40) * i / (ties - 1);
        layer.ties.emplace_back(GkPoint{x, centre(x) - half}, GkPoint{x, centre(x) + half});
    }
    return layer;
}

// The twelve strokes as one symbol per master (half widths 30, 40 and 55) and
// at medium, with each layer's ties normalised on every master and linked.
struct TwelveLayerSymbol {
    SymbolPathStore masters;
    SymbolPath medium;
    std::vector<RailRoadTieStore> stores;
};

inline constexpr double capHeight = 704.58984375;

inline SymbolPath twelveStrokes(HaldenWeight weight, double half, const std::vector<int> &ties)
{
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < 12; ++i)
        GkPathAddPath(path.get(), nullptr, strokeLayer(i, ties[static_cast<std::size_t>(i)], half).outline.get());
    return SymbolPath(SymbolRenderingMetrics(weight, 1000, HaldenScale::small), path.snapshot().get(), 1000, capHeight);
}

inline TwelveLayerSymbol twelveLayerSymbol(const std::vector<int> &ties)
{
    const std::array<double, 3> halves{30, 40, 55};
    TwelveLayerSymbol symbol{{twelveStrokes(HaldenWeight::ultralight, halves[0], ties),
                              twelveStrokes(HaldenWeight::regular, halves[1], ties),
                              twelveStrokes(HaldenWeight::black, halves[2], ties)},
                             twelveStrokes(HaldenWeight::medium, 45, ties),
                             std::vector<RailRoadTieStore>(12)};
    for (int i = 0; i < 12; ++i) {
        RailRoadTieStore &store = symbol.stores[static_cast<std::size_t>(i)];
        for (std::size_t m = 0; m < 3; ++m) {
            const MainWeight master = MainWeight::allCases()[m];
            for (const RailRoadTie &tie : strokeLayer(i, ties[static_cast<std::size_t>(i)], halves[m]).ties) {
                RailRoadTie normalised(*normalizedPoint(tie.start, symbol.masters[master]),
                                       *normalizedPoint(tie.end, symbol.masters[master]));
                store[master].ties.push_back(normalised);
            }
        }
        for (std::size_t k = 0; k < store.regular.ties.size(); ++k)
            store.ultralight.ties[k].linkedID = store.black.ties[k].linkedID = store.regular.ties[k].linkedID;
    }
    return symbol;
}

} // namespace TessaryShared::BenchFixtures
