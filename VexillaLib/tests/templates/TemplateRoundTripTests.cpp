// Templates written from a symbol and its tree in every writable version and
// read back: outlines, margins, anchors, draw data and the annotation.
#include "TemplateFixtures.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"
#include "VexillaLib/templates/TemplateReader.h"
#include "VexillaLib/templates/TemplateWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace TemplateFixtures;
using Version = Template::Version;
using Platform::SvgDocument;

namespace {

// Without margin guides a glyph is read starting at x = 0; shift says by how
// much the written one moves.
void expectNear(const Glyph &read, const Glyph &written, double shift, const std::string &what)
{
    const std::vector<Gk::Point> a = read.path().points(), b = written.path().points();
    // The size check guards the indexing below. A failed ASSERT returns from this helper only, so
    // the calling test goes on with its next check.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x + shift, 0.01) << what << " point " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 0.01) << what << " point " << i;
    }
    // A non-zero shift stands for a glyph read without margin guides, so there are no margins to
    // compare with the written ones.
    if (shift != 0)
        return;
    ASSERT_TRUE(read.leftMargin() && read.rightMargin()) << what;
    EXPECT_NEAR(*read.leftMargin(), *written.leftMargin(), 0.01) << what;
    EXPECT_NEAR(*read.rightMargin(), *written.rightMargin(), 0.01) << what;
}

std::vector<std::string> rootIdentifiers(const SvgDocument &doc)
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < doc.root()->childCount(); ++i) {
        const Platform::SvgNode *n = doc.root()->child(i);
        // A node without an identifier is listed by its element name, which is how the style sheet
        // shows up as "style" in the expected layout.
        ids.push_back(n->identifier() ? std::string(*n->identifier()) : n->elementName());
    }
    return ids;
}

// The parameter is the plain enumeration case; the test turns it into a Version, whose comparisons
// and description it uses.
class RoundTrip : public ::testing::TestWithParam<Version::Case> {};

TEST_P(RoundTrip, ReadsBackWhatWasWritten)
{
    const Version version = GetParam();
    const SimpleSymbol symbol = barsSymbol();
    // Version 2.0 keeps monochrome layers only and drops contours no layer
    // references; every contour keeps a monochrome layer here.
    const LayerTree tree = barsTree(version == Version::version_2_0);
    // The same tree goes to the writer and into the comparison at the end, so the annotation is
    // checked against exactly what was written.
    const std::string data = SVGTemplateWriter::data(Symbol(symbol), options(version, tree));

    const SymbolTemplate read = SymbolTemplate::fromData(data);
    ASSERT_TRUE(read.reader());
    EXPECT_EQ(read.reader()->version(), version);
    EXPECT_EQ(read.reader()->pointSize(), 100);
    EXPECT_EQ(read.symbol().name(), "bars");
    // Any status but fail is accepted here, so warnings about the tiny fixture glyphs would not
    // break the test.
    EXPECT_NE(read.validationResults()->returnStatus, TemplateValidationResult::ReturnStatus::fail);

    const SimpleSymbol *back = read.symbol().simple();
    ASSERT_TRUE(back);
    // Each master configuration must have a glyph in barsSymbol, because the original is
    // dereferenced below without a check.
    for (const Config &c : SimpleSymbol::masterConfigurations) {
        const Glyph *g = back->storedRepresentation(c);
        ASSERT_TRUE(g) << c.description();
        const Glyph &original = *symbol.storedRepresentation(c);
        // Version 2.0 has margin guides at Regular-M only.
        const double shift = version == Version::version_2_0 ? -*original.leftMargin() : 0;
        expectNear(*g, original, shift, c.description());
        ASSERT_TRUE(g->rotateAnchor()) << c.description();
        // The anchors must move along with the outline. In version 2.0 the shift is -8, so the
        // rotate anchor is expected at x 22 and the draw anchor at 16; in the other versions they
        // stay at 30 and 24.
        EXPECT_NEAR(g->rotateAnchor()->point.x, 30 + shift, 0.01);
        EXPECT_NEAR(g->rotateAnchor()->point.y, 20, 0.01);
        ASSERT_EQ(g->drawAttachmentData().size(), 1u);
        EXPECT_FLOAT_EQ(g->drawAttachmentData()[0].progress, 0.5f);
        EXPECT_NEAR(g->drawAttachmentData()[0].anchor.point.x, 24 + shift, 0.01);
        EXPECT_NEAR(g->drawAttachmentData()[0].anchor.point.y, 30, 0.01);
    }

    if (version == Version::version_2_0) {
        // Version 2.0 writes every configuration, so a Regular-M glyph comes back although
        // barsSymbol never stored one. All masters have a left margin of 8, so only the scale
        // changes it, to 10.208.
        const Glyph *m = back->storedRepresentation(regularM);
        ASSERT_TRUE(m && m->leftMargin() && m->rightMargin());
        EXPECT_NEAR(*m->leftMargin(), 8 * 1.276, 0.01); // interpolated at the medium scale
    }

    std::optional<Template::Annotation> annotation = read.getAnnotation();
    ASSERT_TRUE(annotation);
    // From 5.0 on the annotation comes back as the tree itself. Older versions give layer sets per
    // rendering mode, so the expected value is the tree converted to such sets and adapted to that
    // version.
    if (version >= Version::version_5_0) {
        ASSERT_TRUE(annotation->treeValue());
        EXPECT_EQ(*annotation->treeValue(), tree);
    } else {
        ASSERT_TRUE(annotation->unifiedValue());
        EXPECT_EQ(annotation->unifiedValue()->container, adapted(LayerSetsContainer(tree), version));
    }
}

// Only versions the writer accepts belong here: for 2.1 it throws std::invalid_argument, as a test
// below checks.
INSTANTIATE_TEST_SUITE_P(Versions, RoundTrip,
                         ::testing::Values(Version::version_2_0, Version::version_3_0, Version::version_4_0,
                                           Version::version_5_0, Version::version_7_0),
                         [](const auto &info) {
                             std::string d = Version(info.param).description();
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so 7.0 becomes v7_0. The description must contain a dot, as
                             // the result of find is used as an index unchecked.
                             d[d.find('.')] = '_';
                             return "v" + d;
                         });

TEST(TemplateWriter, AttachmentStaysOnItsLayerAfterRoundTrip)
{
    // Unannotated layers and layers of other modes shift per-mode positions;
    // the attachment must still name the flat position of its layer.
    const std::string data = SVGTemplateWriter::data(Symbol(barsSymbol()), options(Version::version_7_0));
    const std::optional<Template::Annotation> annotation = SymbolTemplate::fromData(data).getAnnotation();
    ASSERT_TRUE(annotation && annotation->treeValue());
    const std::vector<LayerTree::Layer> flat = annotation->treeValue()->flatLayers();
    ASSERT_EQ(flat.size(), 3u);
    ASSERT_TRUE(flat[2].monochrome);
    ASSERT_EQ(flat[2].monochrome->baseInfo.drawAttachments.size(), 1u);
    // L1 is at flat position 1 but is the first monochrome layer, at position 0 among those, since
    // L0 is multicolour only. An index left in per-mode counting would come back as 0.
    EXPECT_EQ(flat[2].monochrome->baseInfo.drawAttachments[0].attachingLayerIndex, 1);
}

TEST(TemplateWriter, OldVersionsDropContoursWithoutMonochromeLayer)
{
    // The default tree gives L0 no monochrome info, so contour 0 is dropped and two of the three
    // bars remain.
    const std::string data = SVGTemplateWriter::data(Symbol(barsSymbol()), options(Version::version_2_0));
    const SymbolTemplate read = SymbolTemplate::fromData(data);
    const Glyph *g = read.symbol().simple()->storedRepresentation(regularS);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->numContours(), 2);
}

TEST(TemplateWriter, DocumentLayoutPerVersion)
{
    const SimpleSymbol symbol = barsSymbol();
    auto doc7 = SvgDocument::parse(SVGTemplateWriter::data(Symbol(symbol), options(Version::version_7_0)));
    ASSERT_TRUE(doc7);
    // The whole list is compared, so both the order of the top-level groups and the absence of
    // others are fixed here.
    EXPECT_EQ(rootIdentifiers(*doc7),
              (std::vector<std::string>{"style", "Notes", "Guides", "Symbols", "Anchors", "Data", "LayerTree"}));
    EXPECT_TRUE(doc7->root()->findIdentifier("left-margin-Regular-S"));
    EXPECT_TRUE(doc7->root()->findIdentifier("Regular-S-rotate-anchor"));
    EXPECT_EQ(doc7->root()->findIdentifier("template-version")->text(), "Template v.7.0");
    EXPECT_FALSE(doc7->root()->findIdentifier("Regular-M")); // only the populated masters

    // 2.0: no style sheet, every configuration, Regular-M margins without suffix.
    auto doc2 = SvgDocument::parse(SVGTemplateWriter::data(Symbol(symbol), options(Version::version_2_0)));
    ASSERT_TRUE(doc2);
    // With no style element in front, the notes are the first child of the root.
    EXPECT_EQ(rootIdentifiers(*doc2).front(), "Notes");
    EXPECT_TRUE(doc2->root()->findIdentifier("Black-L"));
    EXPECT_TRUE(doc2->root()->findIdentifier("left-margin"));
    EXPECT_FALSE(doc2->root()->findIdentifier("left-margin-Regular-M"));
}

TEST(TemplateWriter, PointSizeScalesFooterAndGuides)
{
    Template::WritingOptions o = options(Version::version_7_0);
    // Only the option changes; the fonts in the shared group stay at 100 points, so the writer has
    // to do the scaling.
    o.pointSize = 200;
    const std::string data = SVGTemplateWriter::data(Symbol(barsSymbol()), o);
    EXPECT_NE(data.find("Typeset at 200.0 points"), std::string::npos);
    // The reader gets its point size from the distance between the guides. The expected value is
    // therefore the fixture font's cap height, doubled and divided by 1443/2048, about 0.7046. A
    // cap height of 70.46 at 100 points would give 200; the formula allows for a font whose cap
    // height differs.
    const SVGTemplateReader reader = SVGTemplateReader::fromData(data);
    // The cap lines lie twice as far above the baselines.
    EXPECT_NEAR(reader.pointSize(), 200 * fontGroup()->font(regularM)->capHeight() / 100 / (1443.0 / 2048.0), 0.5);
}

TEST(TemplateWriter, CommentHonoursInternalFlagExactly)
{
    const SimpleSymbol symbol = barsSymbol();
    const char *saved = std::getenv("VEXILLA_INTERNAL");
    // The value is copied before the loop because setenv may invalidate the text getenv pointed
    // to. After the loop the pointer is only tested for null.
    const std::string before = saved ? saved : "";
    for (auto [value, hasVersion] : {std::pair{"YES", false}, {"yes", true}, {"", true}}) {
        ::setenv("VEXILLA_INTERNAL", value, 1);
        // The variable is set before each write, and only the exact text YES leaves out the font
        // version; lower case and an empty value keep it.
        const std::string data = SVGTemplateWriter::data(Symbol(symbol), options(Version::version_7_0));
        EXPECT_NE(data.find("symbol: \"bars\", point size: 100.0"), std::string::npos) << value;
        EXPECT_NE(data.find("template writer version: \"138.0.0\""), std::string::npos) << value;
        EXPECT_EQ(data.find("font version:") != std::string::npos, hasVersion) << value;
    }
    // A variable that was unset must be unset again, not left empty. The checks in the loop are
    // EXPECT rather than ASSERT so that a failed one does not return before this point.
    if (saved)
        ::setenv("VEXILLA_INTERNAL", before.c_str(), 1);
    else
        ::unsetenv("VEXILLA_INTERNAL");
}

TEST(TemplateWriter, RefusesWhatItCannotWrite)
{
    const Symbol symbol(barsSymbol());
    Template::WritingOptions noFonts = options(Version::version_7_0);
    // This group exists but holds no fonts. The null pointer is tried separately, through
    // SymbolTemplate::write.
    noFonts.fontGroup = std::make_shared<const FontGroup>();
    try {
        SVGTemplateWriter::data(symbol, noFonts);
        // FAIL is reached only if the writer did not throw; without it a missing error would pass
        // unnoticed.
        FAIL();
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.kind(), Template::Error::Case::fontNotFound);
    }

    // The layer has only multicolour info, with a custom colour named hidden. Fonts and version
    // are the ones other tests write with, so the refusal is due to the tree.
    LayerTree hidden({}, LayerTree::Nodes{LayerTree::Layer({}, LayerTree::Backing::subpaths({0}), {}, std::nullopt,
                                                           MulticolorInfo(ColorName::custom("hidden"), 100))});
    try {
        SVGTemplateWriter::data(symbol, options(Version::version_7_0, hidden));
        FAIL();
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.kind(), Template::Error::Case::hiddenMulticolorLayer);
    }
    // An unwritable version is reported with a standard exception, not with a Template::Error as
    // in the two cases above.
    EXPECT_THROW(SVGTemplateWriter::data(symbol, options(Version::version_2_1)), std::invalid_argument);
}

TEST(TemplateWriter, CompoundSymbolKeptFromVersion6)
{
    CompoundSymbol compound("bars.circle");
    compound.base = "bars";
    compound.children = {CompoundSymbol::Component::generic("circle", {}), CompoundSymbol::Component::slash()};
    auto doc = SvgDocument::parse(SVGTemplateWriter::data(Symbol(compound), options(Version::version_7_0, {})));
    ASSERT_TRUE(doc);
    const Platform::SvgNode *c = doc->root()->findIdentifier("CompoundSymbol");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->findIdentifier("Base"));
    ASSERT_TRUE(c->findIdentifier("Children"));
    EXPECT_EQ(c->findIdentifier("Children")->childCount(), 2u);
    // Component styles are numbered from 1 over the children, without the base: here circle is 1
    // and slash is 2.
    EXPECT_TRUE(doc->namedStyle(".component-2"));
    // A symbol kept compound refers to others by name and has no outlines of its own, so no guides
    // are written.
    EXPECT_FALSE(doc->root()->findIdentifier("Guides"));

    const SymbolTemplate read = SymbolTemplate::fromData(doc->write());
    EXPECT_EQ(read.symbol().kind(), Symbol::Kind::compound);
    EXPECT_EQ(read.symbol().name(), "bars.circle");
}

TEST(TemplateWriter, CompoundSymbolDecomposedBelowVersion6)
{
    // The provider looks symbols up by name in this map. It holds bars with its three masters,
    // which can be interpolated, and nothing called circle.
    const SVGTemplateWriter::EmptyProvider provider({{"bars", Symbol(barsSymbol())}});
    EXPECT_TRUE(provider.canInterpolate("bars"));
    EXPECT_FALSE(provider.canInterpolate("circle"));
    CompoundSymbol compound("bars.badge");
    compound.base = "bars";
    compound.children = {CompoundSymbol::Component::badge("missing")};

    Template::WritingOptions o = options(Version::version_7_0, {});
    // The compatibility version alone decides here: the document is written as 7.0, yet the
    // compound is broken down into outlines because 5.0 cannot hold one.
    o.compatibilityVersion = Version::version_5_0;
    auto doc = SvgDocument::parse(SVGTemplateWriter::data(Symbol(compound), o, &provider));
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->root()->findIdentifier("CompoundSymbol"));
    // The outlines come from the base, which the provider has. The badge's symbol is absent from
    // it, and the document is written all the same.
    EXPECT_TRUE(doc->root()->findIdentifier("Regular-S"));

    // Kept compound: a badge whose symbol the provider lacks has no transform.
    auto kept = SvgDocument::parse(SVGTemplateWriter::data(Symbol(compound), options(Version::version_7_0, {}), &provider));
    ASSERT_TRUE(kept);
    auto style = kept->namedStyle(".component-1");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->text(Platform::SvgAtom::intern("-tessary-component-name")), "_badge.missing");
    EXPECT_FALSE(style->text(Platform::SvgAtom::intern("-tessary-u-transform")));
}

TEST(TemplateFiles, WriteIsAtomicAndNamesFromFiles)
{
    namespace fs = std::filesystem;
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tessary-templates-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const SymbolTemplate t = SymbolTemplate::fromSymbol(Symbol(barsSymbol()));
    const fs::path file = dir / "bolt.svg";
    ASSERT_TRUE(t.write(file.string(), options(Version::version_7_0)));
    // The reader of a file names the symbol after it; a template read from a
    // file takes the name from the document.
    EXPECT_EQ(SVGTemplateReader::fromFile(file.string()).symbol().name(), "bolt");
    EXPECT_EQ(SymbolTemplate::fromFile(file.string()).symbol().name(), "bars");

    // A failed write leaves the old file as it was.
    { std::ofstream(file) << "old"; }
    // A folder that does not exist is not created; the write reports this by returning false, not
    // by throwing.
    EXPECT_FALSE(t.write((dir / "missing" / "bolt.svg").string(), options(Version::version_7_0)));
    // Without write permission on the folder no new file can be made in it, though the existing
    // one could still be overwritten in place. That the write fails and the content stays shows
    // that the target is not opened directly.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user can write despite the permissions. The probe detects this, and the
    // read-only checks are then skipped.
    const bool readOnlyHonoured = !std::ofstream(dir / "probe");
    if (readOnlyHonoured) {
        EXPECT_FALSE(t.write(file.string(), options(Version::version_7_0)));
        std::ifstream in(file);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "old");
    }
    // The permissions must be restored before the folder is cleaned up, since removing its entries
    // needs write access.
    fs::permissions(dir, fs::perms::owner_all);
    // Writer errors still surface as errors.
    Template::WritingOptions noFonts = options(Version::version_7_0);
    noFonts.fontGroup = nullptr;
    // Failed file access returns false, but a missing font group still throws, so callers have to
    // handle both.
    EXPECT_THROW(t.write(file.string(), noFonts), Template::Error);
    fs::remove_all(dir);
}

TEST(TemplateFiles, SymbolNamesNeverBecomePaths)
{
    // Separators, line breaks and a leading dot become underscores, while later dots stay. In
    // "../etc/passwd" the first dot and both slashes are replaced, giving "_._etc_passwd"; an
    // empty name becomes "untitled".
    const std::pair<const char *, const char *> cases[] = {
        {"star.fill", "star.fill"}, {"../etc/passwd", "_._etc_passwd"}, {"..", "_."},
        {"", "untitled"},           {"a\nb\\c", "a_b_c"},
    };
    for (auto [name, safe] : cases)
        EXPECT_EQ(safeTemplateFileName(name), safe) << name;
}

TEST(FontLoader, ReportsMissingFonts)
{
    try {
        // Regular is found, so the message names just the other two required weights. It lists
        // weights rather than the path that could not be opened.
        FontLoader::fallbackFontGroup({fixtureFont("Regular"), "/nonexistent.ttf"}, 100, true);
        FAIL();
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.kind(), Template::Error::Case::missingFonts);
        EXPECT_STREQ(e.what(), "Missing fonts required to generate templates: Ultralight, Black");
    }
    const auto group = fontGroup();
    EXPECT_TRUE(group->font(regularM));
    // No file is specific to the large scale: the three fixture files each serve all scales.
    EXPECT_TRUE(group->font(Config(Symbol::Scale::large, Symbol::Weight::ultralight)));
}

TEST(FontLoader, ReadsTheFontsAtALocation)
{
    const std::filesystem::path fixtures = std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";
    // A variable font: its named instances by their style names, each at three scales.
    const FontGroup variable =
        FontLoader::fallbackFontGroup(fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf", 100, true);
    // Nine weights at three scales make 27 fonts.
    EXPECT_EQ(variable.fonts.size(), 27u);
    const Font *black = variable.font(Config(Symbol::Scale::small, Symbol::Weight::black));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->styleName(), "Black");
    EXPECT_EQ(black->pointSize(), 100);
    EXPECT_NE(variable.font(regularM)->ztFont()->descriptor().namedInstance, 0u);
    EXPECT_TRUE(variable.compositionData);
    // A folder: the fonts of its files; without scale support medium only.
    const FontGroup folder = FontLoader::fallbackFontGroup(fixtures / "static", 50, false);
    // One font for each of the three files, as none is repeated at the small and large scales.
    EXPECT_EQ(folder.fonts.size(), 3u);
    EXPECT_EQ(folder.font(regularM)->pointSize(), 50);
    EXPECT_FALSE(folder.font(regularS));
    // Nothing usable at the location.
    for (const std::filesystem::path &location :
         {fixtures / "tables/symp.csv", fixtures / "no-such-font.ttf", fixtures / "tables"})
        EXPECT_THROW(FontLoader::fallbackFontGroup(location, 100, true), Template::Error) << location;
}

TEST(FontGroup, FilesFontsByWeightAtEachScale)
{
    // An empty map yields no group at all rather than an empty one.
    EXPECT_FALSE(FontGroup::make({}));
    // The flag passed to Font says whether it supports scales, and make files each font
    // accordingly, under the weight given as its key rather than the style of its file.
    const std::map<Symbol::Weight, Font> fonts{
        {Symbol::Weight::thin, Font(ZtFont::create(fixtureFont("Ultralight"), 100), true)},
        {Symbol::Weight::heavy, Font(ZtFont::create(fixtureFont("Black"), 100), false)}};
    const auto group = FontGroup::make(fonts);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->fonts.size(), 4u); // thin at three scales, heavy at medium only
    EXPECT_TRUE(group->font(Config(Symbol::Scale::large, Symbol::Weight::thin)));
    EXPECT_FALSE(group->font(Config(Symbol::Scale::small, Symbol::Weight::heavy)));
    // The font filed under small reports that scale itself, so the entries for one weight are not
    // just the same font under three keys.
    EXPECT_EQ(group->font(Config(Symbol::Scale::small, Symbol::Weight::thin))->symbolScale(), Symbol::Scale::small);
}

} // namespace
