// A small annotated symbol, the fixture fonts as a font group, and a builder
// of hand-made template documents for the writer, reader and check tests.
#pragma once

#include "VexillaLib/fonts/FontLoader.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/templates/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace TemplateFixtures {

using namespace VexillaLib;
using Config = Symbol::Configuration;

// The three small-scale configurations are the ones barsSymbol stores glyphs for. It stores none
// for regularM, so a medium glyph read back from a template must have been derived from these.
inline const Config ultralightS{Symbol::Scale::small, Symbol::Weight::ultralight};
inline const Config regularS{Symbol::Scale::small, Symbol::Weight::regular};
inline const Config blackS{Symbol::Scale::small, Symbol::Weight::black};
inline const Config regularM{Symbol::Scale::medium, Symbol::Weight::regular};

// The style is pasted into the file name as it stands, so it must match a fixture file exactly:
// Ultralight, Regular or Black.
inline std::string fixtureFont(const std::string &style)
{
    return std::string(TESSARY_SOURCE_DIR) + "/tools/catalogue/fixtures/static/HaldenFixtureSymbols-" + style + ".ttf";
}

inline std::shared_ptr<const FontGroup> fontGroup()
{
    // The fonts load on the first call and the same immutable group is shared by later ones. A
    // test that needs other fonts must put its own group into the options. The last argument gives
    // each font three scales; without it only medium would exist.
    static const std::shared_ptr<const FontGroup> group = std::make_shared<const FontGroup>(
        FontLoader::fallbackFontGroup({fixtureFont("Ultralight"), fixtureFont("Regular"), fixtureFont("Black")}, 100,
                                      true));
    return group;
}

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

// Three bars of a master's stroke width s, with margins 8 and 12.
inline Glyph bars(double s)
{
    // The order of the contours matters, since barsTree refers to them as subpaths 0, 1 and 2. The
    // starts lie 20 apart, so even the widest bars, at s = 12, stay separate: 0 to 12, 20 to 32
    // and 40 to 52.
    std::vector<Path> contours{rect(0, 0, s, 60), rect(20, 0, s, 60), rect(40, 0, s, 60)};
    return *Glyph::make(std::span<const Path>(contours), 8, 12, CompositionAnchorStore::empty, 100);
}

inline SimpleSymbol barsSymbol(const std::string &name = "bars")
{
    SimpleSymbol s(name);
    for (auto [config, width] : {std::pair{ultralightS, 4.0}, {regularS, 8.0}, {blackS, 12.0}}) {
        Glyph g = bars(width);
        // Both anchors are the same in every master. The round trip test repeats these coordinates
        // and the progress 0.5 as literals, so change them together.
        g.setRotateAnchor(Anchor(30, 20));
        g.setDrawAttachmentData({AttachmentMetadata{0.5f, 0.25f, Anchor(24, 30)}});
        s.setRepresentation(g, config);
    }
    return s;
}

// L0 multicolour only (or also monochrome), L1 monochrome, L2 (in a group)
// monochrome attached to L1.
inline LayerTree barsTree(bool monochromeEverywhere = false)
{
    using Layer = LayerTree::Layer;
    using Backing = LayerTree::Backing;
    // Without monochrome info on this layer, contour 0 has no monochrome layer at all, and version
    // 2.0 leaves it out.
    Layer l0({}, Backing::subpaths({0}), {},
             monochromeEverywhere ? std::optional(MonochromeInfo(FillAction::add)) : std::nullopt,
             MulticolorInfo(ColorName::systemRedColor, 100));
    Layer l1({"stem"}, Backing::subpaths({1}), {}, MonochromeInfo(FillAction::add),
             MulticolorInfo(ColorName::systemBlueColor, 50), HierarchicalInfo(HierarchicalGroup::secondary, 100));
    MonochromeInfo attached(FillAction::add);
    ClipStrokeAttachment a;
    // The index is the position in the flattened tree, where the nested layer still comes last: l0
    // is 0, l1 is 1 and l2 is 2.
    a.attachingLayerIndex = 1;
    a.subpathIndices = {0};
    attached.baseInfo.drawAttachments = {a};
    Layer l2({}, Backing::subpaths({2}), {}, attached, MulticolorInfo(ColorName::systemGreenColor, 100));
    LayerTree group({"inner"}, LayerTree::Nodes{l2});
    return LayerTree({"symbol"}, LayerTree::Nodes{l0, l1, group});
}

inline Template::WritingOptions options(Template::Version version, LayerTree tree = barsTree())
{
    // One version serves as both the written and the compatibility version; a test that wants them
    // to differ sets compatibilityVersion afterwards. Passing {} as the tree gives an empty tree,
    // not the default bars.
    return Template::WritingOptions(version, version, fontGroup(), std::move(tree), std::nullopt, std::nullopt, false,
                                    false, true, false, false, true, false);
}

// A hand-made template: guides of the medium row 70.5 apart, a version text,
// and the given body (configuration groups and anything else).
inline std::string handMade(const std::string &versionText, const std::string &body, bool guides = true)
{
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\">\n";
    if (!versionText.empty())
        s += "<text id=\"template-version\">" + versionText + "</text>\n";
    // SVG's y axis points down, so a cap line has the smaller y: for row M the baseline is at 1126
    // and the cap line at 1055.5.
    if (guides)
        for (auto [letter, y] : {std::pair{"S", 696.0}, {"M", 1126.0}, {"L", 1556.0}}) {
            s += "<line id=\"Baseline-" + std::string(letter) + "\" x1=\"0\" y1=\"" + std::to_string(y) +
                 "\" x2=\"3300\" y2=\"" + std::to_string(y) + "\"/>\n";
            s += "<line id=\"Capline-" + std::string(letter) + "\" x1=\"0\" y1=\"" + std::to_string(y - 70.5) +
                 "\" x2=\"3300\" y2=\"" + std::to_string(y - 70.5) + "\"/>\n";
        }
    return s + body + "</svg>\n";
}

// A configuration group holding one square on its row's baseline.
inline std::string squareGroup(const std::string &id, double baseline, const std::string &extra = "")
{
    // The square's lower edge rests on the baseline: for 1126 it spans y 1086 to 1126 and x 100 to
    // 140. The extra markup goes inside the group, after the square.
    return "<g id=\"" + id + "\"><rect x=\"100\" y=\"" + std::to_string(baseline - 40) +
           "\" width=\"40\" height=\"40\"/>" + extra + "</g>\n";
}

inline std::string marginLines(const std::string &suffix, double baseline)
{
    // The guides at x 90 and 150 leave 10 units on either side of squareGroup's square. An empty
    // suffix gives the bare left-margin and right-margin identifiers.
    const std::string y1 = std::to_string(baseline - 80), y2 = std::to_string(baseline);
    return "<line id=\"left-margin" + suffix + "\" x1=\"90\" y1=\"" + y1 + "\" x2=\"90\" y2=\"" + y2 + "\"/>" +
           "<line id=\"right-margin" + suffix + "\" x1=\"150\" y1=\"" + y1 + "\" x2=\"150\" y2=\"" + y2 + "\"/>\n";
}

} // namespace TemplateFixtures
