// Enclosed symbols made from catalogue symbols: the committed fixture
// catalogue always, the generated sample bundle when the build made one.
// Each renders in every mode and exports as a production template whose
// layer tree reads back unchanged.
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/generators/EnclosedSymbolConstructor.h"
#include "TessaryShared/generators/EnclosureAnnotations.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include "CatalogueSymbols.h"
#include "TessaryShared/tests/catalogue/CatalogueFixture.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"

#include <gtest/gtest.h>

namespace {

using namespace TessaryShared;
using Info = UnifiedLayerInfo;
using GeneratorTesting::subpathCount;

// A derived symbol written with the fonts of a catalogue symbol.
class WritableDerivedSymbol final : public TemplateWritableSymbol {
public:
    // Shares ownership of both arguments. The outlines, annotation and draw cache come from the
    // derived symbol, and only the fonts come from elsewhere. The symbol must not be null, because
    // the methods below use it without a check.
    WritableDerivedSymbol(std::shared_ptr<SVGSymbol> symbol, std::shared_ptr<const VexillaLib::FontGroup> fonts)
        : symbol_(std::move(symbol)), fonts_(std::move(fonts))
    {
    }
    SymbolOutlines outlines() const override { return symbol_->outlines(); }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return symbol_->renderingAnnotation(); }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return symbol_->drawCache(); }
    bool isRightToLeft() const override { return false; }
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override { return fonts_; }
    std::optional<bool> hasConcreteSourceForTemplate() const override { return std::nullopt; }

private:
    std::shared_ptr<SVGSymbol> symbol_;
    std::shared_ptr<const VexillaLib::FontGroup> fonts_;
};

// Adds the checks to the catalogue's lookup by name. Both the enclosure and the base come from
// symbol(), so a name the catalogue does not have fails the assertion in checkOne().
class EnclosedCatalogueSymbols : public GeneratorTesting::CatalogueSymbols {
public:
    using CatalogueSymbols::CatalogueSymbols;

    // Builds every enclosure around every base and checks the result.
    void check(const std::vector<std::string> &enclosures, const std::vector<std::string> &bases) const
    {
        // A fatal assertion leaves only checkOne(), so the remaining pairs still run. Two
        // enclosures and three bases make six pairs.
        for (const std::string &enclosureName : enclosures)
            for (const std::string &baseName : bases)
                checkOne(enclosureName, baseName);
    }

private:
    void checkOne(const std::string &enclosureName, const std::string &baseName) const
    {
        // Adds the pair's names to each failure below, which would otherwise not tell which
        // combination broke.
        SCOPED_TRACE(enclosureName + " around " + baseName);
        const auto enclosureSymbol = symbol(enclosureName);
        const auto base = symbol(baseName);
        ASSERT_TRUE(enclosureSymbol && base);
        // The fill is read from the name: "circle.fill" is filled, "circle" is not. The flag goes
        // to the constructor and later to tags(), and the two must get the same value.
        const bool filled = enclosureName.ends_with(".fill");
        const Enclosure enclosure = Enclosure::fromName(enclosureName);
        // The base is centred, with a scale and an offset of its own for each weight, so the
        // masters are not all treated alike.
        const EnclosedSymbolConstructor constructor(
            base, enclosure, filled, enclosureSymbol, MainWeightMap<GkPoint>::singleValue({0.5, 0.5}),
            MainWeightMap<double>(0.55, 0.6, 0.65), MainWeightMap<double>(0.1, 0.05, 0), ColorName::systemBlueColor);
        const std::shared_ptr<SVGSymbol> derived = constructor.makeSymbol();
        ASSERT_TRUE(derived);

        // The enclosure's subpaths come first, so their count is also the index of the base's
        // first subpath. With two in the enclosure, 0 and 1 belong to it and the base starts at 2.
        const std::size_t enclosureCount = subpathCount(*enclosureSymbol);
        EXPECT_EQ(subpathCount(*derived), enclosureCount + subpathCount(*base));
        const UnifiedSymbolAnnotation &annotation = derived->annotation();
        for (const auto &[id, layer] : annotation.layerTree.identifiedLayers()) {
            const bool inside = id.starts_with("__enclosed-");
            // Checked both ways: a layer with the base's id prefix must start in the base's range,
            // and one without it must not. The test for emptiness comes first because begin() of
            // an empty set cannot be read. An empty layer counts as outside, so a base layer
            // without subpaths would fail.
            EXPECT_EQ(inside, !layer.subpathIndices.empty() && layer.subpathIndices.begin()->rawValue >= static_cast<std::int64_t>(enclosureCount)) << id;
            if (!inside) {
                EXPECT_EQ(layer.info.tags, enclosure.tags(filled)) << id;
            }
        }
        // The group that joins the top shape to the base must exist for stack-like enclosures and
        // for no others.
        EXPECT_EQ(annotation.layerTree.tree.content("__top-motion-group").has_value(), enclosure.isStacklike());

        GeneratorTesting::expectRendersInEveryMode(*derived);

        // fonts() reads its lookup result without a check; that works here because the base was
        // already found under the same name.
        const WritableDerivedSymbol writable(derived, fonts(baseName));
        const std::string data = TemplateGenerator(TemplateGenerator::Intent::production).writtenTemplate(writable).data;
        // The expected tree is worked out from the outlines and the annotation, not from the
        // written data, so a fault in writing or reading cannot hide in both sides.
        const auto exportable = DrawTemplateExport::makeExportablePathsAndTies(derived->outlines(), annotation);
        const VexillaLib::LayerTree written = makeExportableLayerTree(annotation, exportable.paths, exportable.ties).tree;
        // The template stores the contours of each top-level layer together;
        // apart from that numbering the tree reads back as written.
        const auto order = written.previewCompatibleContourOrder(static_cast<intptr_t>(subpathCount(*derived)));
        // Maps each old contour number to its place in the stored order. An order of {2, 0, 1}
        // gives 2 to 0, 0 to 1 and 1 to 2.
        std::map<intptr_t, intptr_t> renumbered;
        for (std::size_t position = 0; position < order.size(); ++position)
            renumbered[order[position]] = static_cast<intptr_t>(position);
        const VexillaLib::LayerTree expected = VexillaLib::LayerTree::remappingSubpaths(renumbered, written.layers);
        const auto read = VexillaLib::SymbolTemplate::fromData(data);
        const auto readAnnotation = read.getAnnotation();
        // Asserted because the comparison below reads through both optionals.
        ASSERT_TRUE(readAnnotation && readAnnotation->treeValue());
        EXPECT_EQ(readAnnotation->treeValue()->toJSON(), expected.toJSON());
        // Reads the same data a second time through the other reader, and compares only the
        // numbers of layers and subpaths.
        const auto back = SVGSymbol::fromSVGData(data);
        EXPECT_EQ(back->annotation().layerTree.allLayers().size(), written.flatLayers().size());
        EXPECT_EQ(subpathCount(*back), subpathCount(*derived));
    }
};

TEST(EnclosedCatalogueSymbols, FixtureCatalogue)
{
    EnclosedCatalogueSymbols(CatalogueFixture::resources())
        .check({"circle", "circle.fill"}, {"magnifyingglass", "trash", "plus"});
}

TEST(EnclosedCatalogueSymbols, SampleBundle)
{
    const auto folder = SampleBundle::resources();
    // GTEST_SKIP returns from the test, so the empty folder is not read below. The stack enclosure
    // is tried only here, so a build without the bundle leaves that case to the tests with drawn
    // fixtures.
    if (!folder)
        GTEST_SKIP() << "no sample bundle in this build";
    EnclosedCatalogueSymbols(*folder).check({"circle", "circle.fill", "square.stack"}, {"folder", "heart", "trash"});
}

} // namespace
