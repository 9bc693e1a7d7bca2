/*
 * Builds small symbols with layer annotations, writes them as template text through
 * TemplateGenerator, and checks that text either as a core SymbolTemplate or after reading it back
 * into an SVGSymbol. The design intent is expected to carry outlines only, the production intent
 * also the layer tree, anchors and animation defaults. Other tests skip the file and call single
 * steps directly, such as the wiggle, variable value and anchor conversions or the side tables.
 * The last tests check which configuration, ghosting and rendering mode a preview gets. The tests
 * that touch files work in the temporary folder, and one redirects TMPDIR for the whole process
 * while it runs.
 */
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"
#include "VexillaLib/tests/templates/TemplateFixtures.h"

#include "DrawTemplateFixtures.h"
#include "TemplateTestSymbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace TessaryShared;
namespace fs = std::filesystem;
using Info = UnifiedLayerInfo;
using Tree = LayerTree<Info>;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;
using Version = VexillaLib::Template::Version;
using Intent = TemplateGenerator::Intent;
using VexillaLib::Symbol;
using TemplateFixtures::blackS;
using TemplateFixtures::regularS;
using TemplateFixtures::ultralightS;
using TemplateTesting::TestSymbol;

// Three bars in each small master, without anchors or draw data.
VexillaLib::SimpleSymbol plainBars()
{
    // The widths 4, 8 and 12 differ so that the three masters can't be mistaken for one another.
    // No other scale or weight is stored, which the ghosting test relies on.
    VexillaLib::SimpleSymbol s("bars");
    for (auto [config, width] : {std::pair{ultralightS, 4.0}, {regularS, 8.0}, {blackS, 12.0}})
        s.setRepresentation(TemplateFixtures::bars(width), config);
    return s;
}

// Builds a layer tree node by node, with ids the tests can predict. Nodes are appended to their
// parent in the order of the calls, so that order decides the layer positions.
struct TreeBuilder {
    Tree tree;
    int next = 0;

    std::string layer(const std::string &parent, Info info, SubpathIndexSet indices)
    {
        // Layers and groups draw from one counter, so no number is used twice: a layer, a group
        // and two more layers become L0, G1, L2 and L3.
        const std::string id = "L" + std::to_string(next++);
        tree.tree.setContent(Layer<Info>(std::move(info), std::move(indices)), id);
        tree.tree.appendID(id, parent);
        return id;
    }
    std::string group(const std::string &parent)
    {
        const std::string id = "G" + std::to_string(next++);
        // The id serves both as the node's key in the tree and as the id stored in the group
        // itself.
        tree.tree.setContent(LayerGroup{id, true}, id);
        tree.tree.appendID(id, parent);
        return id;
    }
};

Info automatic(Info info)
{
    return info.modifying([](Info &i) { i.useAutovariable = true; });
}

// Bar 0 at the root, bars 1 and 2 in one group animating together; all take
// part in automatic variable colour, so each gets a threshold.
UnifiedSymbolAnnotation annotatedBars()
{
    TreeBuilder b;
    const std::string root = Tree::rootIdentifier;
    b.layer(root, automatic(Info::defaultValue()), {0});
    const std::string group = b.group(root);
    b.layer(group, automatic(Info::defaultValue().withMulticolorName(ColorName::systemRedColor)), {1});
    b.layer(group, automatic(Info::defaultValue()), {2});
    UnifiedSymbolAnnotation annotation(b.tree, Order::backToFront);
    // One point per master, in the order ultralight, regular, black. The three differ in both
    // coordinates, so a swap of masters or axes would show up when they are read back.
    annotation.rotationAnchorPoints = std::vector<GkPoint>{{0.25, 0.5}, {0.5, 0.25}, {0.75, 0}};
    // Up is written as a wiggle angle of 270, which the round trip looks for on the core symbol.
    annotation.preferredWiggleDirection = WiggleDirection::up;
    return annotation;
}

VexillaLib::LayerTree coreTree(const UnifiedSymbolAnnotation &annotation, const SymbolOutlines &outlines)
{
    // The paths and ties have to come from the same export call as they are handed on together.
    // Running the written and the reread annotation through this one route makes their core trees
    // directly comparable.
    const auto exportable = DrawTemplateExport::makeExportablePathsAndTies(outlines, annotation);
    return makeExportableLayerTree(annotation, exportable.paths, exportable.ties).tree;
}

// Per flat layer: the monochrome motion group and threshold (-1 for none).
std::vector<std::pair<int, int>> groupsAndThresholds(const VexillaLib::LayerTree &tree)
{
    // The result holds plain pairs so that two trees compare with a single equality. A layer
    // without a monochrome set still takes a slot, as (-1, -1), which keeps the positions of the
    // layers after it aligned.
    std::vector<std::pair<int, int>> result;
    for (const auto &layer : tree.flatLayers()) {
        if (!layer.monochrome) {
            result.push_back({-1, -1});
            continue;
        }
        const auto &base = layer.monochrome->baseInfo;
        result.push_back({base.motionGroup, base.variableThreshold.value_or(-1)});
    }
    return result;
}

// The returned pointer refers into the annotation kept in `holder`, so the caller must keep
// `holder` alive and unchanged while using the tree. Null means either no annotation or an
// annotation that isn't held as a tree.
const VexillaLib::LayerTree *templateTree(const VexillaLib::SymbolTemplate &t, std::optional<VexillaLib::Template::Annotation> &holder)
{
    holder = t.getAnnotation();
    return holder ? holder->treeValue() : nullptr;
}

// --- Round trip ----------------------------------------------------------------

TEST(TemplateGeneration, ProductionTemplateReadsBackWithGroupsThresholdsAnchorsAndVersion)
{
    const UnifiedSymbolAnnotation annotation = annotatedBars();
    const TestSymbol symbol(plainBars(), annotation);
    const TemplateGenerator generator(Intent::production);
    const std::string data = generator.writtenTemplate(symbol).data;

    // The template's own tree holds the groups and thresholds of the export.
    const VexillaLib::LayerTree written = coreTree(annotation, symbol.outlines());
    ASSERT_EQ(written.flatLayers().size(), 3u);
    const auto template_ = VexillaLib::SymbolTemplate::fromData(data);
    std::optional<VexillaLib::Template::Annotation> holder;
    const VexillaLib::LayerTree *read = templateTree(template_, holder);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(groupsAndThresholds(*read), groupsAndThresholds(written));
    ASSERT_TRUE(template_.reader());
    EXPECT_EQ(template_.reader()->version(), Version::version_7_0);

    // Read back as a symbol: the same motion groups and anchors; the
    // thresholds come back as the order in which they are handed out (the
    // import does not rebuild variable participation).
    const std::shared_ptr<SVGSymbol> back = SVGSymbol::fromSVGData(data);
    const VexillaLib::LayerTree again = coreTree(back->annotation(), back->outlines());
    // Drops the thresholds before comparing: the reread annotation doesn't know which layers take
    // part in variable colour, so only the motion groups can match.
    auto groups = [](const VexillaLib::LayerTree &tree) {
        std::vector<int> result;
        for (const auto &[group, threshold] : groupsAndThresholds(tree))
            result.push_back(group);
        return result;
    };
    EXPECT_EQ(groups(again), groups(written));
    EXPECT_EQ(back->annotation().variableColorOrder, annotation.variableColorOrder);
    ASSERT_TRUE(back->annotation().rotationAnchorPoints);
    const std::vector<GkPoint> &anchors = *back->annotation().rotationAnchorPoints;
    ASSERT_EQ(anchors.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The anchors pass through glyph units and the numbers in the template's text on their way
        // back, so they are compared with a tolerance instead of exactly.
        EXPECT_NEAR(anchors[i].x, (*annotation.rotationAnchorPoints)[i].x, 1e-3) << i;
        EXPECT_NEAR(anchors[i].y, (*annotation.rotationAnchorPoints)[i].y, 1e-3) << i;
    }
    EXPECT_EQ(requiredVersion(back->annotation()), requiredVersion(annotation));
    EXPECT_EQ(back->defaultRenderingMode(), std::nullopt);
    EXPECT_TRUE(back->renderingAnnotation());
    // The animation defaults travel on the core symbol.
    ASSERT_TRUE(back->vxlSymbol().defaults.wiggleAngle);
    // Adding 360 before fmod maps equal directions to one value: -90 becomes 270, and 270 becomes
    // 630 and then 270 again. The check therefore accepts either way of writing the angle.
    EXPECT_DOUBLE_EQ(std::fmod(*back->vxlSymbol().defaults.wiggleAngle + 360, 360), 270);
    // The annotation's back-to-front order is what sets this flag; front to back would give false.
    EXPECT_EQ(back->vxlSymbol().defaults.drawReversesMotionGroups, true);
}

// Ties of one layer and master of an annotation.
std::vector<RailRoadTie> tiesOf(const UnifiedSymbolAnnotation &annotation, const std::string &layerID, MainWeight master)
{
    const auto layer = annotation.layerTree.layer(layerID);
    // An unknown layer id gives an empty list, so a wrong id surfaces as a size mismatch in the
    // caller. The list is returned by value, and callers that bind it to a const reference keep it
    // alive for their scope.
    return layer ? layer->info.drawRailRoadTies[master].ties : std::vector<RailRoadTie>{};
}

// Compares two ties as undirected segments: ends that match crosswise count as equal too, because
// reading back may turn a tie around. The tolerance applies to each coordinate, in normalised
// units.
bool sameEnds(const RailRoadTie &a, const RailRoadTie &b)
{
    auto near = [](GkPoint p, GkPoint q) { return std::abs(p.x - q.x) < 1e-3 && std::abs(p.y - q.y) < 1e-3; };
    return (near(a.start, b.start) && near(a.end, b.end)) || (near(a.start, b.end) && near(a.end, b.start));
}

TEST(TemplateGeneration, DrawGuidesTravelAsKeyframesAndComeBackAsLinkedTies)
{
    const VexillaLib::SimpleSymbol symbol = DrawTemplateFixtures::ringAndBar();
    const SymbolOutlines outlines = SymbolOutlines::fromSVGSymbol(Platform::Uuid::random(), symbol);
    UnifiedSymbolAnnotation annotation = DrawTemplateFixtures::tiedAnnotation(outlines);
    // The bar rides on the ring (layer 0) from its second tie, anchored at its third.
    Layer<Info> bar = *annotation.layerTree.layer(DrawTemplateFixtures::barLayer);
    // One id is shared by the copies on all three masters, since they describe a single
    // attachment. The end of the test expects the same sharing after reading back, though not this
    // particular id.
    const Platform::Uuid attachmentID = Platform::Uuid::random();
    for (MainWeight master : MainWeight::allCases()) {
        // Tie ids have to come from the ring ties of the same master, because an attachment refers
        // to ties by id and not by position.
        const auto &ringTies = tiesOf(annotation, DrawTemplateFixtures::ringLayer, master);
        DrawAttachment attachment;
        attachment.id = attachmentID;
        attachment.attachingLayerIndex = 0;
        attachment.attachingTieId = ringTies[1].id;
        attachment.anchorTieID = ringTies[2].id;
        // The bar is subpath 2 of the whole symbol but the only subpath of its own layer, hence 2
        // here and 0 as the local index.
        attachment.subpathIndices = {2};
        attachment.localSubpathIndices = {0};
        bar.info.drawRailRoadTies[master].attachments.push_back(attachment);
    }
    // `bar` is a copy, so the attachments reach the annotation only through this call, which has
    // to come before the template is written.
    annotation.layerTree.setLayer(DrawTemplateFixtures::barLayer, bar);
    const std::string data = TemplateGenerator(Intent::production).writtenTemplate(TestSymbol(symbol, annotation)).data;
    EXPECT_NE(data.find("data-clipstroke-keyframes"), std::string::npos);

    const std::shared_ptr<SVGSymbol> back = SVGSymbol::fromSVGData(data);
    const UnifiedSymbolAnnotation &read = back->annotation();
    for (const std::string &layer : {DrawTemplateFixtures::ringLayer, DrawTemplateFixtures::barLayer}) {
        SCOPED_TRACE(layer);
        const auto layers = read.layerTree.identifiedLayers();
        // Layers are matched by their subpath sets, because the reread tree may use other layer
        // ids than the fixture.
        const auto found = std::find_if(layers.begin(), layers.end(), [&](const auto &l) {
            return l.second.subpathIndices == annotation.layerTree.layer(layer)->subpathIndices;
        });
        ASSERT_NE(found, layers.end());
        const std::string &id = found->first;
        EXPECT_TRUE(found->second.info.enableVariableDraw);
        for (MainWeight master : MainWeight::allCases()) {
            const auto &original = tiesOf(annotation, layer, master);
            const auto &rebuilt = tiesOf(read, id, master);
            ASSERT_EQ(rebuilt.size(), original.size());
            for (std::size_t i = 0; i < rebuilt.size(); ++i) {
                SCOPED_TRACE(i);
                // Ties are rebuilt from keyframes, which carry no ids, so each gets a new one. The
                // link between masters has to be made again, and the next line checks it by
                // position against regular.
                EXPECT_NE(rebuilt[i].id, original[i].id);
                EXPECT_EQ(rebuilt[i].linkedID, tiesOf(read, id, MainWeight::regular)[i].linkedID);
                // Later ties of a stroke come back turned to run the way
                // the stroke is drawn: the same two ends.
                EXPECT_TRUE(sameEnds(rebuilt[i], original[i]));
                EXPECT_EQ(rebuilt[i].style, original[i].style);
                EXPECT_EQ(rebuilt[i].useSmartEndCap, original[i].useSmartEndCap);
                EXPECT_EQ(rebuilt[i].pairedPathsInverted, original[i].pairedPathsInverted);
            }
        }
        EXPECT_NE(tiesOf(read, id, MainWeight::ultralight)[0].id, tiesOf(read, id, MainWeight::black)[0].id);
    }

    // The attachment comes back on every master, on the rebuilt ring ties of
    // that master, with one id for its three copies.
    std::optional<Platform::Uuid> copyID;
    for (MainWeight master : MainWeight::allCases()) {
        SCOPED_TRACE(static_cast<int>(master));
        const auto layers = read.layerTree.identifiedLayers();
        ASSERT_EQ(layers.size(), 2u);
        // Layer 0 is the ring and layer 1 the bar, in the same order as the `attachingLayerIndex`
        // of 0 stored above. The ring ties are fetched again for each master, since their ids
        // differ between masters.
        const auto &attachments = layers[1].second.info.drawRailRoadTies[master].attachments;
        ASSERT_EQ(attachments.size(), 1u);
        const auto ringTies = tiesOf(read, layers[0].first, master);
        EXPECT_EQ(attachments[0].attachingTieId, ringTies[1].id);
        EXPECT_EQ(attachments[0].anchorTieID, ringTies[2].id);
        EXPECT_EQ(attachments[0].attachingLayerIndex, 0);
        EXPECT_EQ(attachments[0].subpathIndices, std::vector<std::int64_t>{2});
        EXPECT_EQ(attachments[0].localSubpathIndices, std::vector<std::int64_t>{0});
        // The first master only records its id; each later one is compared with the master before
        // it, which is enough to show that all three agree.
        if (copyID) {
            EXPECT_EQ(attachments[0].id, *copyID);
        }
        copyID = attachments[0].id;
    }
}

TEST(TemplateGeneration, DesignTemplateCarriesOnlyTheOutlines)
{
    VexillaLib::SimpleSymbol bars = plainBars();
    // The symbol's own angle is 45 while the annotation prefers up, which would write 270. Finding
    // 45 in the design template shows that the annotation's preference was not applied.
    bars.defaults.wiggleAngle = 45;
    const TestSymbol symbol(bars, annotatedBars());
    TemplateGenerator generator(Intent::design);
    generator.version = Version::version_6_0;
    const auto template_ = VexillaLib::SymbolTemplate::fromData(generator.writtenTemplate(symbol).data);
    std::optional<VexillaLib::Template::Annotation> holder;
    const VexillaLib::LayerTree *read = templateTree(template_, holder);
    // Either no tree or an empty one is accepted, since both mean that no layers were carried
    // over.
    EXPECT_TRUE(!read || read->isEmpty());
    EXPECT_FALSE(template_.symbol().simple()->hasRotateAnchor());
    EXPECT_EQ(template_.symbol().simple()->defaults.wiggleAngle, 45);
    EXPECT_EQ(template_.reader()->version(), Version::version_6_0);

    // A production template of a symbol without annotation is the same file.
    const TestSymbol bare(bars, std::nullopt);
    TemplateGenerator production(Intent::production);
    // Both generators need the same version, as it is part of the file and the two results are
    // compared byte for byte.
    production.version = Version::version_6_0;
    EXPECT_EQ(production.writtenTemplate(bare).data, generator.writtenTemplate(bare).data);
}

TEST(TemplateGeneration, MissingFontsFailForBothIntentsAndWriteNothing)
{
    // The null third argument stands for a symbol without a font group; the outlines and
    // annotation are complete, so the fonts are the only thing lacking.
    const TestSymbol symbol(plainBars(), annotatedBars(), nullptr);
    const fs::path file = fs::temp_directory_path() / "tessary-missing-fonts-test.svg";
    // Removes a leftover from an earlier run, so that the existence check below speaks only about
    // this one.
    fs::remove(file);
    for (Intent intent : {Intent::design, Intent::production}) {
        const TemplateGenerator generator(intent);
        EXPECT_THROW(generator.writtenTemplate(symbol), TemplateGenerator::FontsUnavailableError);
        EXPECT_THROW(generator.writeTemplate(symbol, file), TemplateGenerator::FontsUnavailableError);
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST(TemplateGeneration, FontSymbolsAreWrittenFromTheirFonts)
{
    FontSymbol font{"bars", U'\U00100000', plainBars(), annotatedBars(), std::nullopt, std::nullopt,
                    SymbolOutlines::fromSVGSymbol(Platform::Uuid::random(), plainBars())};
    const TemplateGenerator generator(Intent::production);

    // This wrapper is made while the font symbol still has no font group. The group is set
    // afterwards and a second wrapper is made for the successful case, so neither check depends on
    // the first wrapper noticing the change.
    const TemplateWritableFontSymbol withoutFonts(font);
    EXPECT_FALSE(withoutFonts.isRightToLeft());
    EXPECT_EQ(withoutFonts.hasConcreteSourceForTemplate(), std::nullopt);
    EXPECT_THROW(generator.writtenTemplate(withoutFonts), TemplateGenerator::FontsUnavailableError);

    font.fontGroup = *TemplateFixtures::fontGroup();
    const TemplateWritableFontSymbol withFonts(font);
    // The font symbol and the test symbol hold the same bars and annotation, so equal bytes show
    // that being wrapped as a font symbol leaves no trace in the template.
    EXPECT_EQ(generator.writtenTemplate(withFonts).data,
              generator.writtenTemplate(TestSymbol(plainBars(), annotatedBars())).data);
}

TEST(TemplateGeneration, NameIsOnlyTheSuggestedFileName)
{
    const TestSymbol symbol(plainBars(), std::nullopt);
    const TemplateGenerator generator(Intent::design);
    const WrittenTemplate named = generator.writtenTemplate(symbol, std::string("arrow.up"));
    EXPECT_EQ(named.symbolName, "arrow.up");
    EXPECT_EQ(named.data, generator.writtenTemplate(symbol).data);
    EXPECT_EQ(named.data.find("arrow.up"), std::string::npos);

    // The suggested name never leaves the folder it is written to.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"arrow.up", "arrow.up.svg"},
        {std::nullopt, "untitled.svg"},
        {"", "untitled.svg"},
        {"../../etc/passwd", "_._.._etc_passwd.svg"},
        {"..", "_..svg"},
        {".hidden", "_hidden.svg"},
        {"a\\b", "a_b.svg"},
        {std::string("tab\tnew\nline"), "tab_new_line.svg"},
    };
    for (const auto &[name, expected] : cases) {
        // Slashes, backslashes and control characters become underscores, and so does a leading
        // dot. "../../etc/passwd" first turns into ".._.._etc_passwd" and then, with its first dot
        // replaced, into "_._.._etc_passwd"; the extension is added last.
        const std::string file = WrittenTemplate{name, ""}.suggestedFileName();
        EXPECT_EQ(file, expected) << name.value_or("<none>");
        // A name equal to its own last path component has no folder part, so joining it to a
        // folder can't lead elsewhere.
        EXPECT_EQ(fs::path(file).filename().string(), file);
    }
}

TEST(TemplateGeneration, WriteTemplateWritesTheDataAndReportsFileErrors)
{
    const TestSymbol symbol(plainBars(), std::nullopt);
    const TemplateGenerator generator(Intent::design);
    const fs::path folder = fs::temp_directory_path() / "tessary-write-template-test";
    // The folder is removed first so that files from an interrupted run can't satisfy the checks.
    fs::remove_all(folder);
    fs::create_directories(folder);
    generator.writeTemplate(symbol, folder / "bars.svg");
    std::ifstream in(folder / "bars.svg", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), generator.writtenTemplate(symbol).data);
    // The parent folder doesn't exist and is not created for the caller; the failure arrives as a
    // filesystem error.
    EXPECT_THROW(generator.writeTemplate(symbol, folder / "missing" / "bars.svg"), fs::filesystem_error);
    fs::remove_all(folder);
}

TEST(TemplateGeneration, CompatibilityVersionFromTheAnnotation)
{
    // Values outside 1...7 keep the generator's 7.0; 2 and 3 (both without a
    // monochrome set) select different versions.
    auto data = [](std::optional<std::int64_t> number) {
        UnifiedSymbolAnnotation annotation = annotatedBars();
        annotation.compatibilityVersion = number;
        return TemplateGenerator(Intent::production).writtenTemplate(TestSymbol(plainBars(), annotation)).data;
    };
    // Version 7 serves as the reference for the fallback: 8 is out of range and an absent number
    // gives no choice, so both must produce the same bytes. The last check shows that a number
    // inside the range does change the file.
    const std::string seven = data(7);
    EXPECT_EQ(data(8), seven);
    EXPECT_EQ(data(std::nullopt), seven);
    EXPECT_NE(data(2), data(3));
}

// --- Animation defaults --------------------------------------------------------

TEST(TemplateGeneration, WiggleDirectionsGiveStyleAndAngle)
{
    using VexillaLib::WiggleStyle;
    // One row per direction and layout, run against defaults whose angle starts at 33, so an angle
    // that was left alone can be told from one that was written.
    struct Case {
        std::optional<WiggleDirection> direction;
        std::optional<std::int64_t> custom;
        bool rightToLeft;
        std::optional<WiggleStyle> style;
        std::optional<double> angle; // 33 stands for "unchanged"
    };
    // Left and right are given with a right-to-left layout to show that it doesn't affect them,
    // while forward and backward swap 180 and 0 with it. The circular directions set a style but
    // no angle, and so does custom without a number. In the last row the 12 is ignored because no
    // direction is set.
    const std::vector<Case> cases = {
        {WiggleDirection::up, {}, false, WiggleStyle::linear, 270},
        {WiggleDirection::down, {}, false, WiggleStyle::linear, 90},
        {WiggleDirection::left, {}, true, WiggleStyle::linear, 180},
        {WiggleDirection::right, {}, true, WiggleStyle::linear, 0},
        {WiggleDirection::forward, {}, false, WiggleStyle::linear, 180},
        {WiggleDirection::forward, {}, true, WiggleStyle::linear, 0},
        {WiggleDirection::backward, {}, false, WiggleStyle::linear, 0},
        {WiggleDirection::backward, {}, true, WiggleStyle::linear, 180},
        {WiggleDirection::clockwise, {}, false, WiggleStyle::clockwise, 33},
        {WiggleDirection::counterclockwise, {}, false, WiggleStyle::counterClockwise, 33},
        {WiggleDirection::custom, 12, false, WiggleStyle::linear, 12},
        {WiggleDirection::custom, {}, false, WiggleStyle::linear, 33},
        {std::nullopt, 12, false, std::nullopt, 33},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        VexillaLib::SymbolDefaults defaults;
        defaults.wiggleAngle = 33;
        TemplateGenerator::applyWiggleDirection(defaults, c.direction, c.custom, c.rightToLeft);
        EXPECT_EQ(defaults.wiggleStyle, c.style) << i;
        EXPECT_EQ(defaults.wiggleAngle, c.angle) << i;
    }
}

TEST(TemplateGeneration, VariableValueModeAndOtherDefaults)
{
    using VexillaLib::VariableValueMode;
    struct Case {
        bool variableDraw;
        bool autovariable;
        std::optional<VariableMode> fallback;
        std::optional<VariableValueMode> expected;
    };
    // The second row shows automatic colour beating a fallback of draw, so the third, where both
    // layer flags are set, can only give draw if variable draw ranks higher still. The
    // annotation's own mode counts only when neither flag is set, and its default means colour.
    const std::vector<Case> cases = {
        {true, false, VariableMode::color, VariableValueMode::draw},
        {false, true, VariableMode::draw, VariableValueMode::color},
        {true, true, VariableMode::draw, VariableValueMode::draw},
        {false, false, VariableMode::default_, VariableValueMode::color},
        {false, false, VariableMode::color, VariableValueMode::color},
        {false, false, std::nullopt, VariableValueMode::draw}, // unchanged
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        TreeBuilder b;
        b.layer(Tree::rootIdentifier, Info::defaultValue().modifying([&](Info &info) {
            info.enableVariableDraw = c.variableDraw;
            info.useAutovariable = c.autovariable;
        }),
                {0});
        UnifiedSymbolAnnotation annotation(b.tree, Order::frontToBack);
        annotation.defaultVariableRendering = c.fallback;
        VexillaLib::SymbolDefaults defaults;
        // Starting from draw makes the last row meaningful: with no flag and no fallback, this
        // value has to survive.
        defaults.variableValueMode = VariableValueMode::draw;
        TemplateGenerator::applyAnimationDefaults(defaults, annotation, false);
        EXPECT_EQ(defaults.variableValueMode, c.expected) << i;
        // Front to back is written, never left unset; unset preferences leave their fields.
        EXPECT_EQ(defaults.drawReversesMotionGroups, false) << i;
        EXPECT_EQ(defaults.rotatesClockwise, std::nullopt) << i;
        EXPECT_EQ(defaults.variableColorIsContinuous, std::nullopt) << i;
    }

    // The opposite of the loop above: each preference is now set, and each must be written.
    // Counterclockwise has to come out as an explicit false, not as an unset value.
    UnifiedSymbolAnnotation annotation;
    annotation.preferredRotationDirection = RotationDirection::counterclockwise;
    annotation.variableColorGaplessLooping = true;
    annotation.variableColorOrder = Order::backToFront;
    VexillaLib::SymbolDefaults defaults;
    TemplateGenerator::applyAnimationDefaults(defaults, annotation, false);
    EXPECT_EQ(defaults.rotatesClockwise, false);
    EXPECT_EQ(defaults.variableColorIsContinuous, true);
    EXPECT_EQ(defaults.drawReversesMotionGroups, true);
}

// --- Rotation anchors ----------------------------------------------------------

// A square glyph of advance 60 (margins 0) at point size 100.
VexillaLib::Glyph square(std::optional<VexillaLib::Anchor> anchor)
{
    // The contour fills the advance exactly: 60 units of width and margins of 0 give an advance of
    // 60, which the anchor test asserts before it relies on it.
    std::vector<VexillaLib::Path> contours{TemplateFixtures::rect(0, 0, 60, 60)};
    VexillaLib::Glyph g = *VexillaLib::Glyph::make(std::span<const VexillaLib::Path>(contours), 0, 0,
                                                    VexillaLib::CompositionAnchorStore::empty, 100);
    // Passing no anchor is allowed and leaves the glyph without one; the anchor test uses that for
    // its starting masters.
    g.setRotateAnchor(anchor);
    return g;
}

TEST(TemplateGeneration, AnchorsConvertBetweenGlyphsAndNormalisedPoints)
{
    VexillaLib::SimpleSymbol symbol("square");
    for (const auto &config : {ultralightS, regularS, blackS})
        symbol.setRepresentation(square(std::nullopt), config);
    ASSERT_DOUBLE_EQ(symbol.storedRepresentation(regularS)->xAdvance(), 60);

    // Two points: only ultralight and regular get anchors.
    TemplateGenerator::applyRotationAnchors(symbol, {{0.5, 0}, {0.25, 1}});
    const auto *ultralight = symbol.storedRepresentation(ultralightS);
    ASSERT_TRUE(ultralight->rotateAnchor());
    // x is 0.5 of the advance 60, hence 30. y is measured from the top, so 0 lands at the cap
    // height 70.458984375 and the 1 of the second point lands on the baseline.
    EXPECT_DOUBLE_EQ(ultralight->rotateAnchor()->x(), 30);
    EXPECT_DOUBLE_EQ(ultralight->rotateAnchor()->y(), 70.458984375);
    EXPECT_DOUBLE_EQ(symbol.storedRepresentation(regularS)->rotateAnchor()->x(), 15);
    EXPECT_DOUBLE_EQ(symbol.storedRepresentation(regularS)->rotateAnchor()->y(), 0);
    EXPECT_FALSE(symbol.storedRepresentation(blackS)->rotateAnchor());

    // Read back: two masters with anchors keep the annotation's own points.
    UnifiedSymbolAnnotation annotation;
    annotation.rotationAnchorPoints = std::vector<GkPoint>{{0.1, 0.2}};
    const SVGSymbol partial(symbol, annotation, {}, {}, {});
    ASSERT_TRUE(partial.annotation().rotationAnchorPoints);
    // With black lacking an anchor, the glyphs can't supply a full set of three. The annotation's
    // single point stays, not a mixture of both sources.
    EXPECT_EQ(partial.annotation().rotationAnchorPoints->size(), 1u);

    // The third anchor completes the set, so the glyphs' points now replace the annotation's. (30,
    // 70.458984375) reads back as 30 / 60 and the top edge, which is (0.5, 0).
    symbol.setRepresentation(square(VexillaLib::Anchor(30, 70.458984375)), blackS);
    const SVGSymbol full(symbol, annotation, {}, {}, {});
    ASSERT_TRUE(full.annotation().rotationAnchorPoints);
    const std::vector<GkPoint> &points = *full.annotation().rotationAnchorPoints;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].x, 0.5);
    EXPECT_DOUBLE_EQ(points[0].y, 0);
    EXPECT_DOUBLE_EQ(points[1].x, 0.25);
    EXPECT_DOUBLE_EQ(points[1].y, 1);
    EXPECT_DOUBLE_EQ(points[2].x, 0.5);
    EXPECT_DOUBLE_EQ(points[2].y, 0);
}

// --- Symbols from templates ----------------------------------------------------

TEST(SVGSymbolFromTemplate, EachSymbolHasItsOwnIdentity)
{
    const std::string data =
        TemplateGenerator(Intent::design).writtenTemplate(TestSymbol(plainBars(), std::nullopt)).data;
    const auto a = SVGSymbol::fromSVGData(data);
    const auto b = SVGSymbol::fromSVGData(data);
    EXPECT_NE(a->id(), b->id());
    // The outlines differ although they come from the same bytes: their identity takes part in the
    // comparison. Equal outlines here would let one symbol be taken for the other.
    EXPECT_FALSE(a->outlines() == b->outlines());
    EXPECT_NE(a->drawCache(), b->drawCache());
    // A design template carries no annotation: an empty one, no anchors.
    EXPECT_TRUE(a->annotation().layerTree.identifiedLayers().empty());
    EXPECT_FALSE(a->annotation().rotationAnchorPoints);
}

TEST(SVGSymbolFromTemplate, OlderPerModeSetsBecomeOneLayerEach)
{
    // Before 5.0 a template holds per-mode layer sets instead of a tree.
    TemplateGenerator generator(Intent::production);
    generator.version = Version::version_4_0;
    const std::string data = generator.writtenTemplate(TestSymbol(plainBars(), annotatedBars())).data;
    const auto template_ = VexillaLib::SymbolTemplate::fromData(data);
    const auto read = template_.getAnnotation();
    ASSERT_TRUE(read);
    // At this version the annotation has to arrive in its unified form and not as a layer tree,
    // which is the path this test wants to go through.
    ASSERT_TRUE(read->unifiedValue());

    const auto back = SVGSymbol::fromSVGData(data);
    const auto layers = back->annotation().layerTree.identifiedLayers();
    ASSERT_EQ(layers.size(), 3u);
    // Collects the indices of the three layers into one set. Together with the layer count this
    // shows that no bar was lost, without fixing which layer holds which.
    std::set<std::int64_t> subpaths;
    for (const auto &[id, layer] : layers)
        for (SubpathIndex index : layer.subpathIndices)
            subpaths.insert(index.rawValue);
    EXPECT_EQ(subpaths, (std::set<std::int64_t>{0, 1, 2}));
}

TEST(SVGSymbolFromTemplate, UnreadableDataIsRefusedAndLeavesNoStagingFolder)
{
    // A temporary folder of this test's own: other test programs stage
    // templates at the same time.
    std::string own = (fs::temp_directory_path() / "tessary-staging-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and `own`
    // holds the real folder name only after this call.
    ASSERT_NE(::mkdtemp(own.data()), nullptr);
    const char *previous = std::getenv("TMPDIR");
    // The old value is copied into a string at once, because the pointer from getenv may no longer
    // be valid after setenv. An empty optional remembers that the variable was not set at all.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("TMPDIR", own.c_str(), 1);
    // Puts TMPDIR back and deletes the folder on any way out of the test, including a failed
    // ASSERT, which returns early. A variable that was unset is unset again, not left empty.
    struct Restore {
        std::optional<std::string> saved;
        std::string own;
        ~Restore()
        {
            if (saved)
                ::setenv("TMPDIR", saved->c_str(), 1);
            else
                ::unsetenv("TMPDIR");
            // The error code overload keeps a failed deletion from throwing out of the destructor.
            std::error_code ignored;
            fs::remove_all(own, ignored);
        }
    } restore{saved, own};
    // The scan below is only meaningful if the library really follows the new TMPDIR, so the test
    // stops here otherwise.
    ASSERT_EQ(fs::temp_directory_path(), fs::path(own));

    auto stagingFolders = [] {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(fs::temp_directory_path()))
            if (entry.path().filename().string().rfind("tessary-template-", 0) == 0)
                names.insert(entry.path().filename().string());
        return names;
    };
    // The names are compared before and after, so a folder left behind by either refused input
    // would appear as an extra entry.
    const std::set<std::string> before = stagingFolders();
    EXPECT_THROW(SVGSymbol::fromSVGData("this is no template"), VexillaLib::Template::Error);
    EXPECT_THROW(SVGSymbol::fromSVGData(""), VexillaLib::Template::Error);
    EXPECT_EQ(stagingFolders(), before);
    // A file that doesn't exist is reported with the same error type as unreadable content, so
    // callers need only one handler.
    EXPECT_THROW(SVGSymbol::fromSVGFile(fs::temp_directory_path() / "tessary-no-such-template.svg"),
                 VexillaLib::Template::Error);
}

// The tree has a layer at position 0, a nested tree at 1 and a layer at 2. The tables use these
// top-level positions as keys, so the nested tree gets no entry but still takes up its number.
TEST(SVGSymbolFromTemplate, SideTablesFollowTopLevelPositions)
{
    using CoreLayer = VexillaLib::LayerTree::Layer;
    using VexillaLib::FillAction;
    VexillaLib::MonochromeInfo drawn(FillAction::add);
    // The mere presence of a draw range, even a default one, is what makes the table report
    // variable draw as enabled for this layer.
    drawn.baseInfo.variableDrawRange = VexillaLib::VariableDrawRange{};
    VexillaLib::PathTypes::ClipStrokeAttachment attachment;
    attachment.attachingLayerIndex = 0;
    drawn.baseInfo.drawAttachments = {attachment};
    const CoreLayer first({}, VexillaLib::LayerTree::Backing::subpaths({0}), {}, VexillaLib::MonochromeInfo(FillAction::add));
    const CoreLayer nestedLayer({}, VexillaLib::LayerTree::Backing::subpaths({1}), {}, VexillaLib::MonochromeInfo(FillAction::add));
    const CoreLayer last({}, VexillaLib::LayerTree::Backing::subpaths({2, 3}), {}, drawn);
    const VexillaLib::LayerTree tree(VexillaLib::LayerTree::Nodes{
        first, VexillaLib::LayerTree(VexillaLib::LayerTree::Nodes{nestedLayer}), last});

    const SVGSymbol::SideTables tables = SVGSymbol::sideTables(tree);
    EXPECT_EQ(tables.enableVariableDraw, (SVGSymbol::EnableVariableDraw{{0, false}, {2, true}}));
    EXPECT_EQ(tables.clipStrokeIndices,
              (SVGSymbol::ClipStrokeIndices{{0, {VexillaLib::SubpathInfo(0)}},
                                            {2, {VexillaLib::SubpathInfo(2), VexillaLib::SubpathInfo(3)}}}));
    ASSERT_EQ(tables.drawAttachments.size(), 2u);
    // A layer without attachments still gets an entry, with an empty list; only the nested
    // position 1 is absent.
    EXPECT_TRUE(tables.drawAttachments.at(0).empty());
    EXPECT_EQ(tables.drawAttachments.at(2), std::vector{attachment});
}

TEST(SVGSymbolFromTemplate, VariableDrawComesFromTheTableAlone)
{
    TreeBuilder b;
    const Info drawing = Info::defaultValue().modifying([](Info &i) { i.enableVariableDraw = true; });
    const std::string l0 = b.layer(Tree::rootIdentifier, drawing, {0});
    const std::string l1 = b.layer(Tree::rootIdentifier, Info::defaultValue(), {1});
    const std::string l2 = b.layer(Tree::rootIdentifier, drawing, {2});
    // Each layer disagrees with the table. Layer 0 asks for drawing but has no entry, layer 1 is
    // switched on by its entry and layer 2 is switched off, so a missing entry counts as false and
    // the info's own flag never wins.
    const SVGSymbol symbol(plainBars(), UnifiedSymbolAnnotation(b.tree, Order::frontToBack), {}, {},
                           {{1, true}, {2, false}});
    const Tree &tree = symbol.annotation().layerTree;
    EXPECT_FALSE(tree.layer(l0)->info.enableVariableDraw);
    EXPECT_TRUE(tree.layer(l1)->info.enableVariableDraw);
    EXPECT_FALSE(tree.layer(l2)->info.enableVariableDraw);
}

// --- Previews ------------------------------------------------------------------

TEST(TemplateGeneration, WritableTemplateConfigurationAndGhosts)
{
    const TestSymbol symbol(plainBars(), std::nullopt);
    TemplateGenerator design(Intent::design);
    // With no setup chosen, the result is the same as for the static one; only the variable setup
    // turns the design flag on.
    design.setup = std::nullopt;
    EXPECT_EQ(design.writableTemplate(symbol).exportConfiguration, TemplateExportConfiguration::design(false));
    design.setup = VexillaLib::Template::Setup::variable();
    EXPECT_EQ(design.writableTemplate(symbol).exportConfiguration, TemplateExportConfiguration::design(true));
    design.setup = VexillaLib::Template::Setup::staticSetup();
    EXPECT_EQ(design.writableTemplate(symbol).exportConfiguration, TemplateExportConfiguration::design(false));
    TemplateGenerator production(Intent::production);
    production.version = Version::version_4_0;
    EXPECT_EQ(production.writableTemplate(symbol).exportConfiguration,
              TemplateExportConfiguration::deliverable(Version::version_4_0));
    EXPECT_NE(std::hash<TemplateExportConfiguration>{}(TemplateExportConfiguration::design(true)),
              std::hash<TemplateExportConfiguration>{}(TemplateExportConfiguration::design(false)));

    // Only the three small masters are stored in the bars, so large bold has no glyph of its own
    // and is the slot that may be ghosted.
    const Symbol::Configuration unpopulated(Symbol::Scale::large, Symbol::Weight::bold);
    struct Case {
        TemplateExportConfiguration config;
        bool ghostsUnpopulated;
    };
    // Ghosting is expected where the remaining slots can be derived from the masters shown: the
    // variable design and deliverables from 3.0 on. 2.1 and 3.0 sit on either side of that
    // boundary. The stored regular master stays at full opacity in each row.
    const std::vector<Case> cases = {
        {TemplateExportConfiguration::design(false), false},
        {TemplateExportConfiguration::design(true), true},
        {TemplateExportConfiguration::deliverable(Version::version_2_0), false},
        {TemplateExportConfiguration::deliverable(Version::version_2_1), false},
        {TemplateExportConfiguration::deliverable(Version::version_3_0), true},
        {TemplateExportConfiguration::deliverable(Version::version_7_0), true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const WritableTemplate preview(symbol, cases[i].config);
        EXPECT_EQ(preview.useGhostOpacity(unpopulated), cases[i].ghostsUnpopulated) << i;
        EXPECT_FALSE(preview.useGhostOpacity(regularS)) << i;
    }
}

TEST(TemplateGeneration, PreviewModeFollowsTheDeliverableLayers)
{
    // Layer 0 keeps its defaults and only layer 1 is changed, so one differing layer has to be
    // enough to switch the mode of the whole preview.
    auto annotationOf = [](const std::function<void(Info &)> &change) {
        TreeBuilder b;
        b.layer(Tree::rootIdentifier, Info::defaultValue(), {0});
        b.layer(Tree::rootIdentifier, Info::defaultValue().modifying(change), {1});
        return UnifiedSymbolAnnotation(b.tree, Order::frontToBack);
    };
    using Mode = RenderingModel::Mode;
    using Level = Info::UnifiedHierarchyLevel;
    struct Case {
        const char *name;
        UnifiedSymbolAnnotation annotation;
        TemplateExportConfiguration config;
        Mode mode;
    };
    const auto v7 = TemplateExportConfiguration::deliverable(Version::version_7_0);
    // A colour or a reduced tint leads to multicolour, and a secondary level to hierarchical. A
    // hidden colour doesn't count as a colour. The last two rows repeat settings that switched the
    // mode under 7.0 but expect monochrome, because the configuration rules them out.
    const std::vector<Case> cases = {
        {"default layers", annotationOf([](Info &) {}), v7, Mode::monochrome},
        {"a coloured layer", annotationOf([](Info &i) { i.multicolor->colorName = ColorName::systemRedColor; }), v7,
         Mode::multicolor},
        {"tint below 100 %", annotationOf([](Info &i) { i.multicolor->opacity = Percentage::zero; }), v7,
         Mode::multicolor},
        {"hidden colour", annotationOf([](Info &i) { i.multicolor->colorName = ColorName::hidden; }), v7,
         Mode::monochrome},
        {"secondary level", annotationOf([](Info &i) { i.hierarchical = Level::secondary; }), v7,
         Mode::hierarchical},
        {"before 3.0", annotationOf([](Info &i) { i.multicolor->colorName = ColorName::systemRedColor; }),
         TemplateExportConfiguration::deliverable(Version::version_2_0), Mode::monochrome},
        {"design", annotationOf([](Info &i) { i.hierarchical = Level::secondary; }),
         TemplateExportConfiguration::design(true), Mode::monochrome},
    };
    for (const Case &c : cases) {
        const WritableTemplate preview(TestSymbol(plainBars(), c.annotation), c.config);
        EXPECT_EQ(preview.symbolRenderer.mode, c.mode) << c.name;
        // Only the multicolour mode changes the primary colour, to blue; the other modes use the
        // label colour. The secondary colour is the tint in each case.
        const ColorName primary = c.mode == Mode::multicolor ? ColorName::systemBlueColor : ColorName::labelColor;
        EXPECT_EQ(preview.symbolRenderer.primaryColor,
                  UserColor(primary, 1, std::nullopt, ColorName::defaultSymbolBackground))
            << c.name;
        EXPECT_EQ(preview.symbolRenderer.secondaryColor,
                  UserColor(ColorName::tintColor, 1, std::nullopt, ColorName::defaultSymbolBackground));
        EXPECT_FALSE(preview.symbolRenderer.tertiaryColor);
        EXPECT_FALSE(preview.symbolRenderer.isVariableColorEnabled);
    }
}

} // namespace
