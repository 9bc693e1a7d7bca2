// Small glyphs and symbols for the interpolation tests.
#pragma once

#include "VexillaLib/symbols/CompoundSymbol.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/symbols/SlashGuide.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace SymbolFixtures {

using namespace VexillaLib;
using Config = Symbol::Configuration;

inline const Config ultralightS{Symbol::Scale::small, Symbol::Weight::ultralight};
inline const Config regularS{Symbol::Scale::small, Symbol::Weight::regular};
inline const Config blackS{Symbol::Scale::small, Symbol::Weight::black};
inline const Config mediumS{Symbol::Scale::small, Symbol::Weight::medium};
inline const Config regularM{Symbol::Scale::medium, Symbol::Weight::regular};
inline const Config regularL{Symbol::Scale::large, Symbol::Weight::regular};

// Axis-aligned rectangle, counter-clockwise (y up), closed.
inline Path rect(double x, double y, double w, double h)
{
    Path p;
    p.move({x, y});
    p.addLine({x + w, y});
    p.addLine({x + w, y + h});
    p.addLine({x, y + h});
    p.closeSubpath();
    return p;
}

// A glyph of the given contours at point size 100, moved to its left margin.
inline Glyph glyph(std::vector<Path> contours, std::optional<double> left = 10, std::optional<double> right = 10,
                   double pointSize = 100, const CompositionAnchorStore &anchors = CompositionAnchorStore::empty)
{
    return *Glyph::make(std::span<const Path>(contours), left, right, anchors, pointSize);
}

// A square of side `side` sitting on the baseline.
inline Glyph square(double side, std::optional<double> left = 10, std::optional<double> right = 10)
{
    return glyph({rect(0, 0, side, side)}, left, right);
}

// Masters: squares of side 20 (ultralight), 40 (regular), 60 (black), margins 10.
inline SimpleSymbol squareSymbol(const std::string &name = "square")
{
    SimpleSymbol s(name);
    s.setRepresentation(square(20), ultralightS);
    s.setRepresentation(square(40), regularS);
    s.setRepresentation(square(60), blackS);
    return s;
}

// The three masters as one capsule from (10, 10) to (50, 50), of widths 4, 8, 12.
inline SimpleSymbol capsuleSymbol(const std::string &name = "capsule")
{
    SimpleSymbol s(name);
    const std::pair<Config, double> masters[] = {{ultralightS, 4}, {regularS, 8}, {blackS, 12}};
    for (const auto &[config, width] : masters) {
        const Path both = Path::copying(capsulePath({10, 10}, {50, 50}, width, width).get(), {});
        s.setRepresentation(glyph({both.subpaths()[0]}), config);
    }
    return s;
}

inline Path::RawClipStrokeKeyframe keyframe(float progress, float d0, float d1, std::uint32_t flags = 0)
{
    Path::RawClipStrokeKeyframe k;
    k.flags = Path::RawClipStrokeKeyframeFlags(flags);
    k.progress = progress;
    k.distance0 = Path::KeyframeDistance(d0);
    k.distance1 = Path::KeyframeDistance(d1);
    return k;
}

inline Path withKeyframes(Path p, const Path::ClipStrokeKeyframeStore &store)
{
    p.setClipStrokeKeyframes(store);
    return p;
}

// Bounds of a glyph's outline as (minX, minY, maxX, maxY).
inline std::vector<double> box(const Glyph &g)
{
    const auto b = g.bounds();
    return b ? std::vector<double>{b->minX, b->minY, b->maxX, b->maxY} : std::vector<double>{};
}

// A provider over a dictionary; it can interpolate and annotate the names it
// is told, and counts lookups.
class DictionaryProvider : public SymbolProvider {
public:
    std::map<std::string, Symbol> symbols;
    std::set<std::string> interpolatable;
    mutable int lookups = 0;

    void add(Symbol s) { symbols.insert_or_assign(s.name(), std::move(s)); }

    bool canInterpolate(const std::string &name) const override { return interpolatable.contains(name); }
    bool canAnnotate(const std::string &name) const override { return interpolatable.contains(name); }
    std::optional<Symbol> getSymbol(const std::string &name) const override
    {
        ++lookups;
        auto it = symbols.find(name);
        if (it == symbols.end())
            return std::nullopt;
        return it->second;
    }
};

} // namespace SymbolFixtures

namespace VexillaLib::PathTypes {
inline void PrintTo(const ClipStrokeKeyframeStore &store, std::ostream *os)
{
    os->precision(9);
    *os << "[";
    for (const auto &set : store.backing()) {
        *os << "[";
        for (const auto &k : set)
            *os << "(" << k.flags.rawValue << " " << k.progress << " " << k.distance0.rawValue << " "
                << k.distance1.rawValue << ")";
        *os << "]";
    }
    *os << "]";
}
} // namespace VexillaLib::PathTypes
