/*
 * Checks the table of known enclosures and the layer infos derived from them. The first tests
 * cover the table: its size, the facts of some rows, and the lookups that turn a symbol name into
 * an enclosure. The later ones call enclosing and enclosable with and without an info to refine,
 * and compare field by field what is set anew, what is carried over and what is dropped. The
 * enclosure and its filled flag link both halves, since they decide the tags, the rotation and the
 * hierarchy level of the resulting info.
 */
#include "TessaryShared/generators/Enclosure.h"
#include "TessaryShared/generators/EnclosureAnnotations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using Info = UnifiedLayerInfo;
using Mode = Info::MonochromeMode;
using Level = Info::UnifiedHierarchyLevel;
using Strings = std::vector<std::string>;

// The totals guard the whole table, so adding or changing a row means updating them here. Two
// equal totals of 22 do not mean the same rows: viewfinder is shown but has no filled version, and
// nimbra is the reverse.
TEST(Enclosure, TableCountsAndOrder)
{
    const auto &cases = Enclosure::knownCases();
    // The size is asserted first because front and back need a list that is not empty.
    ASSERT_EQ(cases.size(), 30u);
    EXPECT_EQ(cases.front().rawValue, "circle");
    EXPECT_EQ(cases.back().rawValue, "rectangle.on.rectangle");
    auto count = [&](auto &&pred) { return std::count_if(cases.begin(), cases.end(), pred); };
    EXPECT_EQ(count([](const Enclosure &e) { return e.showsInTessaryApp(); }), 22);
    EXPECT_EQ(count([](const Enclosure &e) { return e.hasFilledVersion(); }), 22);
    EXPECT_EQ(count([](const Enclosure &e) { return e.rotationDirection().has_value(); }), 5);
    EXPECT_EQ(count([](const Enclosure &e) { return e.isStacklike(); }), 2);
    // The same list on every call.
    EXPECT_EQ(&Enclosure::knownCases(), &cases);
}

// Rows are picked so that each fact is seen both true and false, and rotation in both senses. The
// entry ring gives the same answers as star, so these facts alone cannot tell a plain row from a
// name outside the table; known does that.
TEST(Enclosure, FactsOfSomeRows)
{
    const struct {
        const char *name;
        bool filled, shows, stack;
        std::optional<RotationDirection> rotation;
    } rows[] = {
        {"circle", true, true, false, std::nullopt},
        {"square.stack", true, true, true, std::nullopt},
        {"rectangle.stack", true, true, true, std::nullopt},
        {"viewfinder", false, true, false, std::nullopt},
        {"arrow.trianglehead.clockwise", false, true, false, RotationDirection::clockwise},
        {"arrow.trianglehead.counterclockwise.rotate.90", false, true, false, RotationDirection::counterclockwise},
        {"nimbra", true, false, false, std::nullopt},
        {"ring", false, false, false, std::nullopt},
        {"star", false, false, false, std::nullopt}, // outside the table
    };
    for (const auto &r : rows) {
        const Enclosure e(r.name);
        EXPECT_EQ(e.hasFilledVersion(), r.filled) << r.name;
        EXPECT_EQ(e.showsInTessaryApp(), r.shows) << r.name;
        EXPECT_EQ(e.isStacklike(), r.stack) << r.name;
        EXPECT_EQ(e.rotationDirection(), r.rotation) << r.name;
    }
    EXPECT_EQ(Enclosure::circle.rawValue, "circle");
    EXPECT_EQ(Enclosure::square.rawValue, "square");
}

// The two lookups treat the suffix differently. known accepts a filled name only if the enclosure
// has a filled version, so viewfinder.fill gives nothing, while fromName drops one .fill from any
// name and always gives an enclosure. Only one suffix is removed: circle.fill.fill becomes
// circle.fill, which is not a known case. Matching is case-sensitive.
TEST(Enclosure, LookupsByName)
{
    const struct {
        const char *name;
        std::optional<std::string> known;
        std::string fromName;
    } cases[] = {
        {"circle", "circle", "circle"},
        {"circle.fill", "circle", "circle"},
        {"viewfinder", "viewfinder", "viewfinder"},
        {"viewfinder.fill", std::nullopt, "viewfinder"}, // no filled form, but the suffix rule
        {"star", std::nullopt, "star"},
        {"star.fill", std::nullopt, "star"},
        {"circle.fill.fill", std::nullopt, "circle.fill"},
        {"Circle", std::nullopt, "Circle"},
        {"", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        const auto known = Enclosure::known(c.name);
        // The result is mapped to its raw value so that an absent enclosure and a wrong one are
        // both reported by name.
        EXPECT_EQ(known ? std::optional<std::string>(known->rawValue) : std::nullopt, c.known) << c.name;
        EXPECT_EQ(Enclosure::fromName(c.name).rawValue, c.fromName) << c.name;
    }
}

// The raw name is the first tag and the second marks filled or stroked. Name components are the
// raw name split at its dots, so a name without dots gives a single component.
TEST(Enclosure, TagsAndNameComponents)
{
    EXPECT_EQ(Enclosure("square.stack").tags(true), (Strings{"square.stack", "_enclosure.fill"}));
    EXPECT_EQ(Enclosure::circle.tags(false), (Strings{"circle", "_enclosure.stroke"}));
    EXPECT_EQ(Enclosure("capsule.portrait").nameSuffixComponents(), (Strings{"capsule", "portrait"}));
    EXPECT_EQ(Enclosure::circle.nameSuffixComponents(), (Strings{"circle"}));
}

// Switches on the optional fields the tests look at, so that a value carried over can be told from
// one that was dropped. Only the monochrome mode varies, because the colour, level and shape group
// results follow from it.
Info refiningInfo(std::optional<Mode> mode)
{
    Info info = Info::defaultValue();
    info.monochrome = mode;
    info.tags = {"own"};
    info.drawRailRoadTies.regular.ties = {RailRoadTie({0, 0}, {1, 1})};
    info.enableVariableDraw = true;
    info.useAutovariable = true;
    info.clearBehind = true;
    info.canPulse = true;
    info.gradientInfo = GradientInfo();
    return info;
}

TEST(EnclosureInfos, EnclosingInfoFields)
{
    const ColorName red = ColorName::systemRedColor;
    const Info::MulticolorInfo redAt100(red, Percentage::oneHundred);
    const Info::MulticolorInfo eraseAt100(ColorName::unifiedErase, Percentage::oneHundred);
    const std::optional<Enclosure> circle = Enclosure::circle;
    // Without an info to refine, the mode is draw. A refined info keeps its own mode: erase turns
    // the colour into unifiedErase and the level into erase, whatever colour was passed. With no
    // mode set, colour and level stay empty too, and only the shape group falls back to draw. For
    // a drawing enclosure the level is secondary when stroked and tertiary when filled.
    const struct {
        const char *name;
        bool filled;
        std::optional<Info> refining;
        std::optional<Mode> monochrome;
        std::optional<Info::MulticolorInfo> multicolor;
        std::optional<Level> hierarchical;
        Mode shapeGroup;
        bool keepsGuides; // ties and variable draw of the refined info
        bool keepsFlags;  // autovariable and clear-behind
    } cases[] = {
        {"stroked, new", false, std::nullopt, Mode::draw, redAt100, Level::secondary, Mode::draw, false, false},
        {"filled, new", true, std::nullopt, Mode::draw, redAt100, Level::tertiary, Mode::draw, false, false},
        {"stroked, drawing", false, refiningInfo(Mode::draw), Mode::draw, redAt100, Level::secondary, Mode::draw, true,
         true},
        {"filled, drawing", true, refiningInfo(Mode::draw), Mode::draw, redAt100, Level::tertiary, Mode::draw, false,
         true},
        {"stroked, erasing", false, refiningInfo(Mode::erase), Mode::erase, eraseAt100, Level::erase, Mode::erase,
         true, true},
        {"filled, no monochrome", true, refiningInfo(std::nullopt), std::nullopt, std::nullopt, std::nullopt,
         Mode::draw, false, true},
    };
    for (const auto &c : cases) {
        // Ties and variable draw survive only in a stroked enclosure that refines an info; a
        // filled one loses them. Autovariable and clear-behind survive in both forms.
        const Info info = enclosing(circle, c.filled, red, c.refining);
        EXPECT_EQ(info.monochrome, c.monochrome) << c.name;
        EXPECT_EQ(info.multicolor, c.multicolor) << c.name;
        EXPECT_EQ(info.hierarchical, c.hierarchical) << c.name;
        EXPECT_EQ(info.shapeGroupBehavior, c.shapeGroup) << c.name;
        EXPECT_EQ(info.drawRailRoadTies.isEmpty(), !c.keepsGuides) << c.name;
        EXPECT_EQ(info.enableVariableDraw, c.keepsGuides) << c.name;
        EXPECT_EQ(info.useAutovariable, c.keepsFlags) << c.name;
        EXPECT_EQ(info.clearBehind, c.keepsFlags) << c.name;
        // The refined info's own tags, gradient and pulse never carry over.
        EXPECT_EQ(info.tags, circle->tags(c.filled)) << c.name;
        EXPECT_FALSE(info.gradientInfo) << c.name;
        EXPECT_FALSE(info.canPulse) << c.name;
        EXPECT_FALSE(info.canRotate) << c.name;
    }
    // Rotation only for enclosures with a turning sense; no tags without an enclosure.
    EXPECT_TRUE(enclosing(Enclosure("arrow.trianglehead.clockwise"), false, red, std::nullopt).canRotate);
    // A name outside the table has no turning sense, so it cannot rotate either.
    EXPECT_FALSE(enclosing(Enclosure("star"), false, red, std::nullopt).canRotate);
    const Info bare = enclosing(std::nullopt, false, red, std::nullopt);
    EXPECT_TRUE(bare.tags.empty());
    EXPECT_FALSE(bare.canRotate);
}

// The content of a filled enclosure is cut out of it, so its mode becomes erase and its colour
// white, even though the refined info says draw and red is passed. In a stroked enclosure the
// content draws in the given colour.
TEST(EnclosureInfos, EnclosableInfoFields)
{
    const ColorName red = ColorName::systemRedColor;
    const Info stroked = enclosable(false, red, std::nullopt);
    const Info filled = enclosable(true, red, refiningInfo(Mode::draw));
    EXPECT_EQ(stroked.monochrome, Mode::draw);
    EXPECT_EQ(stroked.multicolor, Info::MulticolorInfo(red, Percentage::oneHundred));
    EXPECT_EQ(stroked.shapeGroupBehavior, Mode::draw);
    EXPECT_TRUE(stroked.tags.empty());
    EXPECT_FALSE(stroked.useAutovariable);

    EXPECT_EQ(filled.monochrome, Mode::erase);
    EXPECT_EQ(filled.multicolor, Info::MulticolorInfo(ColorName::white, Percentage::oneHundred));
    EXPECT_EQ(filled.shapeGroupBehavior, Mode::erase);
    // Unlike enclosing, enclosable keeps the refined info's own tags.
    EXPECT_EQ(filled.tags, (Strings{"own"}));
    EXPECT_TRUE(filled.useAutovariable);
    // These results do not depend on the form or on the refined info. The filled info was refined
    // from one with ties, variable draw, a gradient and clear-behind, so their absence shows that
    // they are dropped. The stroked one had nothing to refine, so its pulse is set by enclosable
    // itself.
    for (const Info &info : {stroked, filled}) {
        EXPECT_EQ(info.hierarchical, Level::primary);
        EXPECT_TRUE(info.drawRailRoadTies.isEmpty());
        EXPECT_FALSE(info.enableVariableDraw);
        EXPECT_FALSE(info.gradientInfo);
        EXPECT_FALSE(info.clearBehind);
        EXPECT_TRUE(info.canPulse);
        EXPECT_FALSE(info.canRotate);
    }
}

} // namespace
