// A custom symbol with draw guides on its three masters: in each small master
// a square ring (outer outline 0, inner outline 1, reversed) and a bar
// (outline 2), the strokes 4, 8 and 12 wide at 100 pt; two variable-draw
// layers, the ring's and the bar's, with three ties across each stroke.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace DrawTemplateFixtures {

using namespace TessaryShared;

// An axis-parallel rectangle in glyph coordinates (y up), either way round.
inline VexillaLib::Path rectangle(double x, double y, double w, double h, bool reversed = false)
{
    VexillaLib::Path p;
    p.move({x, y});
    if (reversed) {
        p.addLine({x, y + h});
        p.addLine({x + w, y + h});
        p.addLine({x + w, y});
    } else {
        p.addLine({x + w, y});
        p.addLine({x + w, y + h});
        p.addLine({x, y + h});
    }
    p.closeSubpath();
    return p;
}

inline VexillaLib::Glyph master(double stroke)
{
    const std::vector<VexillaLib::Path> contours{rectangle(0, 10, 40, 40),
                                                 rectangle(stroke, 10 + stroke, 40 - 2 * stroke, 40 - 2 * stroke, true),
                                                 rectangle(50, 0, stroke, 60)};
    return *VexillaLib::Glyph::make(std::span<const VexillaLib::Path>(contours), 8, 12,
                                    VexillaLib::CompositionAnchorStore::empty, 100);
}

inline VexillaLib::SimpleSymbol ringAndBar()
{
    using VexillaLib::Symbol;
    VexillaLib::SimpleSymbol symbol("ring.and.bar");
    for (auto [weight, stroke] : {std::pair{Symbol::Weight::ultralight, 4.0}, {Symbol::Weight::regular, 8.0},
                                  {Symbol::Weight::black, 12.0}})
        symbol.setRepresentation(master(stroke), Symbol::Configuration(Symbol::Scale::small, weight));
    return symbol;
}

inline const std::string ringLayer = "ring", barLayer = "bar";

// The ties of one master in symbol space: across the ring's left, top and
// right walls (outer end first), and across the bar at a sixth, half and five
// sixths of its height.
inline std::array<std::vector<std::pair<GkPoint, GkPoint>>, 2> tieEnds(const SymbolPath &path)
{
    const auto outlines = subpaths(path.path().get());
    const GkRect outer = GkPathGetBoundingBox(outlines[0].get()), inner = GkPathGetBoundingBox(outlines[1].get());
    const GkRect bar = GkPathGetBoundingBox(outlines[2].get());
    const double midY = outer.origin.y + outer.size.height / 2, midX = outer.origin.x + outer.size.width / 2;
    std::vector<std::pair<GkPoint, GkPoint>> ring{
        {{outer.origin.x, midY}, {inner.origin.x, midY}},
        {{midX, outer.origin.y}, {midX, inner.origin.y}},
        {{outer.origin.x + outer.size.width, midY}, {inner.origin.x + inner.size.width, midY}}};
    std::vector<std::pair<GkPoint, GkPoint>> bars;
    for (double f : {1.0 / 6, 0.5, 5.0 / 6}) {
        const double y = bar.origin.y + bar.size.height * (1 - f);
        bars.push_back({{bar.origin.x, y}, {bar.origin.x + bar.size.width, y}});
    }
    return {ring, bars};
}

// The annotation of the two layers with ties on every master, tie i of every
// master linked to regular tie i; the ring's first tie carries a corner, the
// smart end cap and inverted pairing.
inline UnifiedSymbolAnnotation tiedAnnotation(const SymbolOutlines &outlines)
{
    using Info = UnifiedLayerInfo;
    LayerTree<Info> tree;
    Info info = Info::defaultValue();
    info.enableVariableDraw = true;
    const std::array<std::pair<std::string, SubpathIndexSet>, 2> layers{std::pair{ringLayer, SubpathIndexSet{0, 1}},
                                                                        {barLayer, SubpathIndexSet{2}}};
    std::array<std::vector<Platform::Uuid>, 2> linked;
    for (MainWeight master : {MainWeight::regular, MainWeight::ultralight, MainWeight::black}) {
        const SymbolPath path = *outlines.symbolPath(SymbolRenderingMetrics::templateDefault(master));
        const auto ends = tieEnds(path);
        for (std::size_t l = 0; l < layers.size(); ++l) {
            std::vector<RailRoadTie> ties;
            for (std::size_t i = 0; i < ends[l].size(); ++i) {
                RailRoadTie tie(*normalizedPoint(ends[l][i].first, path), *normalizedPoint(ends[l][i].second, path));
                if (master == MainWeight::regular)
                    linked[l].push_back(tie.linkedID);
                tie.linkedID = linked[l][i];
                if (l == 0 && i == 0) {
                    tie.style = RailRoadTieStyle::corner;
                    tie.useSmartEndCap = true;
                    tie.pairedPathsInverted = true;
                }
                ties.push_back(tie);
            }
            if (master == MainWeight::regular) {
                tree.tree.setContent(Layer<Info>(info, layers[l].second), layers[l].first);
                tree.tree.appendID(layers[l].first, LayerTree<Info>::rootIdentifier);
            }
            Layer<Info> layer = *tree.layer(layers[l].first);
            layer.info.drawRailRoadTies[master].ties = std::move(ties);
            tree.setLayer(layers[l].first, std::move(layer));
        }
    }
    return UnifiedSymbolAnnotation(tree, UnifiedSymbolAnnotation::VariableColorOrder::backToFront);
}

} // namespace DrawTemplateFixtures
