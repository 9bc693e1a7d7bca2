/*
 * Pins down the badge table and what a badge adds to a generated symbol: lookup by name, the parts
 * of its name, its layer component, its branch in a generated path and its JSON form. The tests
 * share no state and can run in any order. Several of them read rows of knownCases() by position,
 * so the order of the table is part of what is checked, and a row inserted near the front shifts
 * the expectations here.
 */
#include "TessaryShared/generators/Badge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unordered_set>

namespace {

using namespace TessaryShared;
using Info = UnifiedLayerInfo;
using Mode = Info::MonochromeMode;
using Level = Info::UnifiedHierarchyLevel;
using Strings = std::vector<std::string>;

TEST(Badge, TableOrderAndRows)
{
    const auto &cases = Badge::knownCases();
    // Asserted rather than expected, because the reads below go up to index 35 and would run past
    // the end of a shorter table.
    ASSERT_EQ(cases.size(), 36u);
    EXPECT_EQ(cases[0].key.rawValue, "badge.arrow.down");
    EXPECT_EQ(cases[1].key.rawValue, "badge.arrow.up");
    EXPECT_EQ(cases[2].key.rawValue, "badge");
    EXPECT_EQ(cases[3], Badge::plus());
    EXPECT_EQ(cases[35].key.rawValue, "badge.chronelle");
    // Keys are unique and every alias set holds at most one name.
    std::unordered_set<Badge::Key> keys;
    for (const Badge &badge : cases) {
        // insert() reports false in second when the key is already in the set, so a duplicate
        // fails here under its own name.
        EXPECT_TRUE(keys.insert(badge.key).second) << badge.key.rawValue;
        EXPECT_LE(badge.aliases.size(), 1u) << badge.key.rawValue;
    }

    // These rows are compared whole and cover the optional fields both ways. cases[2] and
    // cases[19] leave the second field empty but fill the last two, while cases[17] and cases[33]
    // do the opposite.
    EXPECT_EQ(Badge::plus(), (Badge{"badge.plus", 1, ColorName::systemGreenColor, {}, 0x10275A, 0x1027D2}));
    EXPECT_EQ(cases[2], (Badge{"badge", std::nullopt, ColorName::systemRedColor, {}, 0x102759, 0x1027D1}));
    EXPECT_EQ(cases[13], (Badge{"trianglebadge.exclamationmark", 1, ColorName::systemYellowColor,
                                {"triangleExclamationMark"}, 0x10276B, 0x1027E3}));
    EXPECT_EQ(cases[17], (Badge{"badge.arrow.forward", 1, ColorName::tintColor, {"arrowForward"}, std::nullopt,
                                std::nullopt}));
    EXPECT_EQ(cases[19], (Badge{"badge.sparkles.alt", std::nullopt, ColorName::tintColor, {}, 0x102CA2, 0x102CA3}));
    EXPECT_EQ(cases[33], (Badge{"badge.nimbra", 1, ColorName::systemCyanColor, {}, std::nullopt, std::nullopt}));
    // Equal values must hash alike for unordered containers to work; the two badges were found
    // equal above.
    EXPECT_EQ(std::hash<Badge>{}(Badge::plus()), std::hash<Badge>{}(cases[3]));
}

TEST(Badge, LookupByKeyNameComponentAndAlias)
{
    // A badge is found by its full key, by the key without its leading "badge.", or by an alias.
    // Matching is case-sensitive: "questionMarkAR" is found and "QuestionMarkAR" is not.
    // "exclamationmark" leads to the plain badge, since the triangle one does not start with
    // "badge." and so keeps its full name.
    const struct {
        const char *name;
        std::optional<std::string> found;
    } cases[] = {
        {"badge", "badge"},
        {"badge.plus", "badge.plus"},
        {"plus", "badge.plus"},
        {"personCrop", "badge.person.crop"},
        {"arrow.forward", "badge.arrow.forward"},
        {"arrowForward", "badge.arrow.forward"},
        {"questionmark.ar", "badge.questionmark.ar"},
        {"questionMarkAR", "badge.questionmark.ar"},
        {"QuestionMarkAR", std::nullopt},
        {"trianglebadge.exclamationmark", "trianglebadge.exclamationmark"},
        {"exclamationmark", "badge.exclamationmark"},
        {"", std::nullopt},
        {"star", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto badge = Badge::known(c.name);
        // Both sides are optional strings, so a miss, an unexpected hit and a wrong badge all fail
        // the same way, without reading an empty result.
        EXPECT_EQ(badge ? std::optional<std::string>(badge->key.rawValue) : std::nullopt, c.found) << c.name;
    }
}

TEST(Badge, NameComponents)
{
    // Only the key varies; the other fields are fixed fillers, as the name parts are expected to
    // follow from the key.
    auto badge = [](const char *key) { return Badge{key, 1, ColorName::tintColor, {}, std::nullopt, std::nullopt}; };
    // Only a leading "badge." is dropped: "badge.arrow.down" gives "arrow.down", while "badge" and
    // "trianglebadge.exclamationmark" come back whole.
    EXPECT_EQ(badge("badge.arrow.down").nameComponent(), "arrow.down");
    EXPECT_EQ(badge("badge.app.2.stack.3d").nameComponent(), "app.2.stack.3d");
    EXPECT_EQ(badge("badge").nameComponent(), "badge");
    EXPECT_EQ(badge("trianglebadge.exclamationmark").nameComponent(), "trianglebadge.exclamationmark");
    // The suffix components split the whole key at its dots and keep "badge", so this key gives
    // three parts.
    EXPECT_EQ(badge("badge.arrow.down").nameSuffixComponents(), (Strings{"badge", "arrow", "down"}));
    EXPECT_EQ(badge("badge").nameSuffixComponents(), (Strings{"badge"}));
}

TEST(Badge, ComponentHoldsEraserPlatterAndContent)
{
    // The sets are listed in the reverse of the layer order: {5} is the content and ends up as the
    // last child, {2} is the eraser and becomes the first.
    const BadgeSubpathIndices indices{{5}, {3, 4}, {2}};
    const AnnotationComponent group = Badge::plus().makeComponent(indices);
    EXPECT_EQ(std::get<LayerGroup>(group.node), (LayerGroup{"badge.plus", true}));
    ASSERT_EQ(group.children.size(), 3u);

    // Eraser and content both erase, yet they differ in multicolour and in pulsing: only the
    // eraser stays still.
    const struct {
        SubpathIndexSet subpaths;
        Mode mode;
        ColorName multicolor;
        Level hierarchical;
        bool canPulse;
    } expected[] = {
        {{2}, Mode::erase, ColorName::unifiedErase, Level::erase, false},
        {{3, 4}, Mode::draw, ColorName::systemGreenColor, Level::primary, true},
        {{5}, Mode::erase, ColorName::white, Level::erase, true},
    };
    // Starting the set with the group's own id makes each child differ from the group as well as
    // from its siblings.
    std::unordered_set<std::string> ids{group.id};
    for (std::size_t i = 0; i < 3; ++i) {
        const AnnotationComponent &child = group.children[i];
        EXPECT_TRUE(ids.insert(child.id).second);
        EXPECT_TRUE(child.children.empty());
        const auto &layer = std::get<Layer<Info>>(child.node);
        EXPECT_EQ(layer.subpathIndices, expected[i].subpaths) << i;
        EXPECT_EQ(layer.info.monochrome, expected[i].mode) << i;
        EXPECT_EQ(layer.info.multicolor, Info::MulticolorInfo(expected[i].multicolor, Percentage::oneHundred)) << i;
        EXPECT_EQ(layer.info.hierarchical, expected[i].hierarchical) << i;
        // The shape group behaviour is held to the same expected value as the monochrome mode, so
        // the two must agree in each layer.
        EXPECT_EQ(layer.info.shapeGroupBehavior, expected[i].mode) << i;
        EXPECT_EQ(layer.info.canPulse, expected[i].canPulse) << i;
        EXPECT_EQ(layer.info.tags, (Strings{"_badge", "plus"})) << i;
        EXPECT_TRUE(layer.info.drawRailRoadTies.isEmpty());
        EXPECT_FALSE(layer.info.enableVariableDraw || layer.info.useAutovariable || layer.info.clearBehind
                     || layer.info.canRotate || layer.info.gradientInfo);
    }

    // Without content, two layers; a second call differs only in its ids.
    const Badge &triangle = Badge::knownCases()[13];
    // The empty first set means there is no content, so only the eraser over {0} and the platter
    // over {1} are made.
    const AnnotationComponent a = triangle.makeComponent({{}, {1}, {0}});
    const AnnotationComponent b = triangle.makeComponent({{}, {1}, {0}});
    ASSERT_EQ(a.children.size(), 2u);
    EXPECT_EQ(std::get<Layer<Info>>(a.children[0].node).info.tags,
              (Strings{"_badge", "trianglebadge.exclamationmark"}));
    EXPECT_NE(a, b);
    EXPECT_NE(a.id, b.id);
    int n = 0;
    // Each side replaces ids with its own counter starting at 0. Equal results then show that the
    // two trees have the same shape and layers, and that the fresh ids were the sole difference.
    EXPECT_EQ(a.mapIDs([&](const std::string &) { return std::to_string(n++); }),
              b.mapIDs([m = 0](const std::string &) mutable { return std::to_string(m++); }));
}

TEST(Badge, KeysAddTheirBranchToGeneratedNames)
{
    // The path already has a branch and a locale, so the cases can show that the badge branch is
    // appended after it and whether the locale is kept or replaced.
    const RepertoirePath<std::string> start{"folder", {RepertoireBranch::enclosure("circle")}, {true, Locale{"hi"}, false}};
    // An ".ar" ending leaves the branch name and becomes the locale, replacing "hi". An ".alt"
    // ending is dropped and the locale stays.
    const struct {
        const char *key;
        std::string branch;
        std::optional<Locale> locale;
    } cases[] = {
        {"badge.plus", "badge.plus", Locale{"hi"}},
        {"badge.questionmark.ar", "badge.questionmark", Locale{"ar"}},
        {"badge.sparkles.alt", "badge.sparkles", Locale{"hi"}},
    };
    for (const auto &c : cases) {
        // modifyGeneratedPath() changes its argument in place, so each case works on a copy;
        // otherwise the branches would pile up from case to case.
        RepertoirePath<std::string> path = start;
        Badge::Key(c.key).modifyGeneratedPath(path);
        EXPECT_EQ(path.branches,
                  (std::vector<RepertoireBranch>{RepertoireBranch::enclosure("circle"), RepertoireBranch::badge(c.branch)}))
            << c.key;
        EXPECT_EQ(path.leaf.locale, c.locale) << c.key;
        EXPECT_TRUE(path.leaf.isFilled);
    }
}

TEST(Badge, KeysAreCodedAsOneString)
{
    // A key is written as a bare JSON string, not as an object. Reading it from a number throws
    // instead of giving a key.
    const nlohmann::json json = Badge::Key("badge.plus");
    EXPECT_EQ(json, nlohmann::json("badge.plus"));
    EXPECT_EQ(json.get<Badge::Key>(), Badge::Key("badge.plus"));
    EXPECT_THROW(nlohmann::json(3).get<Badge::Key>(), nlohmann::json::exception);
}

} // namespace
