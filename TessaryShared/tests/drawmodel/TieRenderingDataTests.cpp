// The arrows the tie editor draws on the first tie of every run, and its
// cache of per-tie records.
#include "DrawModelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawModelFixtures;

GkPoint polar(double length, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {length * std::cos(a), length * std::sin(a)};
}
GkPoint plus(GkPoint a, GkPoint b) { return {a.x + b.x, a.y + b.y}; }

// A slab 600 long and 100 wide whose long sides run at 5 degrees, drawn like
// the bar: along its top side first.
constexpr GkPoint slabOrigin{200, -400};
Platform::GkPathPtr slab(MainWeight)
{
    const GkPoint u = polar(600, 5), v = polar(100, 95);
    Platform::GkMutablePathPtr path;
    const GkPoint corners[] = {slabOrigin, plus(slabOrigin, u), plus(plus(slabOrigin, u), v), plus(slabOrigin, v)};
    path.moveTo(corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i)
        path.lineTo(corners[i].x, corners[i].y);
    path.close();
    return path.snapshot();
}

void expectAngles(const std::optional<std::vector<double>> &actual, const std::vector<double> &expected)
{
    ASSERT_TRUE(actual);
    ASSERT_EQ(actual->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR((*actual)[i], expected[i], 1e-6);
}

std::optional<std::vector<double>> entry(const std::optional<TieArrowAngles> &table, const Platform::Uuid &id)
{
    if (!table || !table->contains(id))
        return std::nullopt;
    return table->at(id);
}

TEST_F(DrawModelTest, ArrowsOfARunAcrossTwoSubpathsPointAcrossThePair)
{
    Editing e;
    auto r = e.rendering();
    const Platform::Uuid start = e.add("ring", acrossRing(0));
    const Platform::Uuid next = e.add("ring", acrossRing(90));
    // From the outer circle to the inner one at 0 degrees points at 180.
    auto table = e.model.tieRenderingData(e.symbol.ties("ring", MainWeight::regular), "ring", regular, r);
    expectAngles(entry(table, start), {270});
    EXPECT_FALSE(entry(table, next)); // not the first of its run
    e.model.toggleDirection(start, "ring", regular, r);
    table = e.model.tieRenderingData(e.symbol.ties("ring", MainWeight::regular), "ring", regular, r);
    expectAngles(entry(table, start), {450});
}

TEST_F(DrawModelTest, ArrowsOfARunOnOneSubpathFollowTheOutline)
{
    {
        // Three ties across the bar drawn from the left one: its arrow points
        // right, along the outline (360, not reduced to 0).
        Editing e;
        const Platform::Uuid first = e.add("bar", acrossBar(300));
        e.add("bar", acrossBar(500));
        e.add("bar", acrossBar(700));
        const auto table =
            e.model.tieRenderingData(e.symbol.ties("bar", MainWeight::regular), "bar", regular, e.rendering());
        ASSERT_TRUE(table);
        EXPECT_EQ(table->size(), 1u);
        expectAngles(entry(table, first), {360});
    }
    {
        // A lone tie pointing at 100 degrees where the outline runs at 5: the
        // candidates 190 and 370 are compared with 5 unwrapped (185 against
        // 365), so 190 points forward and 370 backward.
        Editing e({{"slab", {0}}}, slab);
        const GkPoint start = plus(slabOrigin, polar(200, 5));
        const GkPoint end = plus(start, polar(100 / std::cos(5 * std::numbers::pi / 180), 100));
        const Platform::Uuid id = e.add("slab", {start, end});
        const auto table =
            e.model.tieRenderingData(e.symbol.ties("slab", MainWeight::regular), "slab", regular, e.rendering());
        expectAngles(entry(table, id), {190, 370});
    }
}

TEST_F(DrawModelTest, NoArrowsWithoutALayerOutline)
{
    Editing e({{"bar", {0}}, {"ghost", {9}}});
    e.add("bar", acrossBar(300));
    const auto &ties = e.symbol.ties("bar", MainWeight::regular);
    EXPECT_FALSE(e.model.tieRenderingData(ties, "nowhere", regular, e.rendering()));
    const auto none = e.model.tieRenderingData(ties, "ghost", regular, e.rendering());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(TieRenderingData, ArrowAnglesOfOneTie)
{
    const RailRoadTie a({0, 0}, {0, 1}), b({1, 0}, {1, 1});
    const std::vector<RailRoadTie> one{a}, two{a, b};
    const TieArrowAngles table{{a.id, {90, 270}}};
    struct Case {
        const char *name;
        std::optional<TieArrowAngles> table;
        bool paired;
        std::vector<RailRoadTie> ties;
        Platform::Uuid tie;
        std::optional<std::vector<double>> expected;
    };
    const Case cases[] = {
        {"its entry", table, false, one, a.id, std::vector<double>{90, 270}},
        {"a paired tie among two", table, true, two, a.id, std::vector<double>{90, 270}},
        {"a paired tie alone", table, true, one, a.id, std::nullopt},
        {"no entry", table, false, two, b.id, std::nullopt},
        {"an empty table", TieArrowAngles{}, false, one, a.id, std::nullopt},
        {"no table", std::nullopt, false, one, a.id, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arrowAngles(c.tie, c.table, c.paired, c.ties), c.expected);
    }
}

TEST(TieRenderingData, RecordsAreKeptForTheTiesShownLast)
{
    const RailRoadTie a({0, 0}, {0, 1}), b({1, 0}, {1, 1});
    const std::vector<RailRoadTie> ties{a, b};
    DrawRenderingDataModel model;
    TieRenderingData first;
    first.isStartTie = true;
    first.angles = std::vector<double>{90};
    TieRenderingData second;
    second.number = 1;
    model.setRenderingData(first, a, ties);
    model.setRenderingData(second, b, ties);
    EXPECT_EQ(model.renderingData(a, ties), first);
    EXPECT_EQ(model.renderingData(b, ties), second);

    // Any change of a tie of the array finds nothing; once records are kept
    // for the new array, those of the old one are gone.
    RailRoadTie moved = b;
    moved.end = {1, 2};
    const std::vector<RailRoadTie> changed{a, moved};
    EXPECT_FALSE(model.renderingData(a, changed));
    model.setRenderingData(second, moved, changed);
    EXPECT_EQ(model.renderingData(moved, changed), second);
    EXPECT_FALSE(model.renderingData(a, changed));
    EXPECT_FALSE(model.renderingData(a, ties));
    EXPECT_FALSE(model.renderingData(moved, ties));
}

} // namespace
