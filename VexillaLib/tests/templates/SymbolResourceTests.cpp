// Symbol resources of parsed SVG documents: a bare glyph "s" scaled to a
// 100-point glyph at x = 0 with its defaults and layers, templates read as
// templates, and none for everything else.
#include "TemplateFixtures.h"

#include "VexillaLib/templates/SVGSymbolResource.h"
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateWriter.h"

#include <gtest/gtest.h>

using namespace TemplateFixtures;
using Platform::SvgDocument;
using Version = Template::Version;

namespace {

std::optional<SVGSymbolResourceResult> resourceOf(const std::string &svg)
{
    std::unique_ptr<SvgDocument> document = SvgDocument::parse(svg);
    if (!document)
        throw std::invalid_argument("fixture is no SVG: " + svg);
    return symbolResource(*document);
}

// Two bars 13 units high in a 13-unit canvas, the group moved 3 to the right:
// x 5...7 and 9...12, the second ending 3 below the top.
const std::string bareBars = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"26\" height=\"13\">"
                             "<style>.defaults {-tessary-wiggle-style:linear}</style>"
                             "<g id=\"s\" transform=\"translate(3 0)\">"
                             "<path class=\"monochrome-0\" d=\"M2 13H4V0H2Z\"/>"
                             "<path class=\"monochrome-1\" d=\"M6 13H9V3H6Z\"/></g></svg>";

TEST(SymbolResource, BareGlyphIsScaledToAHundredPointsFromZero)
{
    const std::optional<SVGSymbolResourceResult> result = resourceOf(bareBars);
    ASSERT_TRUE(result && result->glyphValue());
    const Glyph &glyph = result->glyphValue()->glyph;
    const double unit = 100.0 / 13.0;
    const std::optional<Glyph::Bounds> b = glyph.bounds();
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->minX, 0, 1e-9);
    EXPECT_NEAR(b->maxX, 7 * unit, 1e-9);
    EXPECT_NEAR(b->minY, 0, 1e-9);
    EXPECT_NEAR(b->maxY, 100, 1e-9);
    EXPECT_EQ(glyph.numContours(), 2);
    EXPECT_EQ(glyph.pointSize(), 100);
    EXPECT_EQ(glyph.ascender(), 95.21484375);
    EXPECT_EQ(glyph.descender(), 24.12109375);
    EXPECT_EQ(glyph.leftMargin(), 0.0);
    EXPECT_EQ(glyph.rightMargin(), 0.0);
    EXPECT_FALSE(glyph.rotateAnchor());
    EXPECT_TRUE(glyph.drawAttachmentData().empty());

    EXPECT_EQ(result->glyphValue()->defaults.wiggleStyle, WiggleStyle::linear);
    // No layer-tree group: the layers come from the style classes of the node "s".
    ASSERT_TRUE(result->glyphValue()->tree);
    const std::vector<LayerTree::Layer> layers = result->glyphValue()->tree->flatLayers();
    ASSERT_EQ(layers.size(), 2u);
    for (size_t i = 0; i < layers.size(); ++i) {
        EXPECT_TRUE(layers[i].monochrome) << i;
        EXPECT_EQ(layers[i].referencedSubpaths(), (std::set<SubpathInfo>{SubpathInfo(intptr_t(i), 0)})) << i;
    }

    // A version text that names no version counts as none.
    std::string unknownVersion = bareBars;
    unknownVersion.insert(unknownVersion.find("<g id"), "<text id=\"template-version\">Template v.2.5</text>");
    ASSERT_TRUE(resourceOf(unknownVersion) && resourceOf(unknownVersion)->glyphValue());
}

TEST(SymbolResource, BareGlyphTakesTheLayerTreeGroup)
{
    // A written template without its version, with a node "s" added.
    std::string svg = SVGTemplateWriter::data(Symbol(barsSymbol()), options(Version::version_7_0));
    const std::optional<Template::Annotation> written = SymbolTemplate::fromData(svg).getAnnotation();
    ASSERT_TRUE(written && written->treeValue());
    svg.replace(svg.find("id=\"template-version\""), 21, "id=\"no-version\"");
    svg.insert(svg.rfind("</svg>"), "<rect id=\"s\" x=\"0\" y=\"0\" width=\"13\" height=\"13\"/>");

    const std::optional<SVGSymbolResourceResult> result = resourceOf(svg);
    ASSERT_TRUE(result && result->glyphValue());
    EXPECT_EQ(result->glyphValue()->tree, *written->treeValue());
}

TEST(SymbolResource, TemplatesAreReadAsTemplates)
{
    // The node "s" does not matter once the document has a version.
    const std::string handMadeTemplate =
        handMade("Template v.7.0", squareGroup("Regular-M", 1126) + marginLines("-Regular-M", 1126) +
                                       "<rect id=\"s\" x=\"0\" y=\"0\" width=\"13\" height=\"13\"/>");
    for (const std::string &svg :
         {handMadeTemplate, SVGTemplateWriter::data(Symbol(barsSymbol()), options(Version::version_7_0)),
          SVGTemplateWriter::data(Symbol(barsSymbol()), options(Version::version_4_0))}) {
        const std::optional<SVGSymbolResourceResult> result = resourceOf(svg);
        ASSERT_TRUE(result && result->symbolValue());
        const SymbolTemplate read = SymbolTemplate::fromData(svg);
        const SimpleSymbol &symbol = result->symbolValue()->symbol;
        EXPECT_EQ(symbol.populatedConfigurations(), read.symbol().simple()->populatedConfigurations());
        for (const Config &c : symbol.populatedConfigurations())
            EXPECT_EQ(*symbol.storedRepresentation(c), *read.symbol().simple()->storedRepresentation(c));

        // The tree group from 5.0 on, else the style classes made into a tree.
        const std::optional<Template::Annotation> annotation = read.getAnnotation();
        ASSERT_TRUE(annotation);
        const LayerTree expected = annotation->treeValue() ? *annotation->treeValue()
                                                           : LayerTree(annotation->unifiedValue()->container);
        EXPECT_EQ(result->symbolValue()->tree, expected);
    }
}

TEST(SymbolResource, NoneForEverythingElse)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"26\" height=\"13\">";
    const std::pair<const char *, std::string> cases[] = {
        {"no node s, no version", svg + "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></svg>"},
        {"node s without outline", svg + "<g id=\"s\"><title>s</title></g></svg>"},
        {"node s is text", svg + "<text id=\"s\">s</text></svg>"},
        {"node s is a flat line", svg + "<line id=\"s\" x1=\"0\" y1=\"3\" x2=\"9\" y2=\"3\"/></svg>"},
        {"node s beyond every number once scaled", svg + "<path id=\"s\" d=\"M0 0H1e308V-1e308Z\"/></svg>"},
        {"unknown version, no node s", handMade("Template v.2.5", squareGroup("Regular-M", 1126))},
        {"compound template", handMade("Template v.7.0", squareGroup("Regular-M", 1126) + "<g id=\"CompoundSymbol\"/>")},
    };
    for (const auto &[name, data] : cases)
        EXPECT_FALSE(resourceOf(data)) << name;
}

} // namespace
