/*
 * Checks the light and bold scalars that SimpleSymbol keeps per scale and weight, and the
 * PiecewiseLinearMap they are stored in. Expected values sit in two constant arrays laid out by
 * weight, while the tables under test nest weight maps inside a scale map, so expectTable swaps
 * the indices as it compares. The later tests look up points between keys, past the ends and at
 * NaN, and then drive small hand-made maps whose results can be worked out in the head. Exact
 * comparison is used for stored cells, a tolerance of 1e-15 where interpolation rounds.
 */
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VexillaLib;
using ScalarPair = SimpleSymbol::ScalarPair;
using Config = Symbol::Configuration;
using CC = Symbol::ContinuousConfiguration;
using Weight = Symbol::Weight;
using Scale = Symbol::Scale;

namespace {

// Scale comes first and weight second, the nesting order of the tables but not the order in which
// the rows below are written. Both are plain doubles, so a swapped call still compiles and just
// looks up another point.
CC at(double scale, double weight)
{
    return CC(Symbol::ContinuousScale(scale), Symbol::ContinuousWeight(weight));
}

// N is the number of scale keys. Cell i belongs to entry i of the matching scales array, so a
// scale added there needs a cell at the same position in each row.
template <std::size_t N>
struct Row {
    double weight;
    ScalarPair cells[N];
};

// The tables as printed: one row per weight key, one cell (light, bold) per scale key.
const double computedScales[] = {0.2, 0.5, 1.0, 1.276, 1.647, 2.0};
// Rows must stay in ascending weight order, because expectTable compares them by position with the
// sorted keys of the inner maps.
const Row<6> computedRows[] = {
    {-0.8, {{0.0115, 0.0221}, {0.6338, 0}, {1.0, 0}, {1.0680143742402992, 0}, {1.1353465978260868, 0}, {1.1162, -0.0495}}},
    {-0.6, {{0, 0.0661}, {0.2328, 0}, {0.7741935483870966, 0}, {0.8679677704534828, 0}, {0.9624792734922861, 0}, {1.0524, -0.0104}}},
    {-0.4, {{0, 0.435}, {-0.0528, 0.2287}, {0.3333333333333333, 0}, {0.47740059163160353, 0}, {0.624976402173913, 0}, {0.7878, 0}}},
    {0, {{0, 0.6924}, {-0.0715, 0.4969}, {0, 0}, {0.18209370032725572, 0}, {0.3697913043478261, 0}, {0.5464, 0}}},
    {0.23, {{0, 0.8145}, {-0.0715, 0.6859}, {0, 0.18}, {0.14843750853532175, 0.1649529780564263}, {0.30034952162225337, 0.13072859799999997}, {0.4641, 0.1072}}},
    {0.3, {{0, 0.9057}, {-0.0715, 0.7909}, {0, 0.318}, {0.12263442816150573, 0.2914169278996865}, {0.24711082153264766, 0.2309538564666666}, {0.3875, 0.2173}}},
    {0.4, {{-0.006, 0.9609}, {-0.0739, 0.8937}, {0, 0.5}, {0.08860427868299477, 0.45820271682340646}, {0.1768974634434575, 0.36313499444444436}, {0.2925, 0.352}}},
    {0.56, {{0, 1.1061}, {-0.076, 1.08}, {0, 0.7639789473684211}, {0.039241864054824986, 0.7001337513061651}, {0.07504951544595084, 0.5548702715111109}, {0.1862, 0.5134}}},
    {0.62, {{-0.1324, 1.132}, {-0.1325, 1.1847}, {0, 1.0}, {-0.004885142961266188, 0.9164054336468129}, {0.01599637746091113, 0.7262699888888887}, {0.1176, 0.707}}},
};

// Only the three scales of small, medium and large appear here, so this table has a narrower range
// than the computed one and clamps earlier, at 1.0 and 1.647.
const double historicalScales[] = {1.0, 1.276, 1.647};
const Row<3> historicalRows[] = {
    {-0.8, {{0.9532631578947369, 0}, {1.014519056261343, 0}, {1.0751605790432366, 0}}},
    {-0.6, {{0.7498947368421053, 0}, {0.8343507672001321, 0}, {0.9194708081679609, 0}}},
    {-0.4, {{0.35284210526315796, 0}, {0.4825936314139583, 0}, {0.615505065030518, 0}}},
    {0, {{0.05263157894736842, 0}, {0.21663091899026574, 0}, {0.3856773080241588, 0}}},
    {0.23, {{0.0431578947368421, 0.18}, {0.1776373535720179, 0.1649529780564263}, {0.3162553925798102, 0.13072859744990895}}},
    {0.3, {{0.03589473684210526, 0.318}, {0.14774228675136125, 0.29141692789968654}, {0.2630319240724763, 0.23095385549483913}}},
    {0.4, {{0.02631578947368421, 0.5}, {0.10831545949513287, 0.45820271682340646}, {0.1928386540120794, 0.3631349929164137}}},
    {0.56, {{0.012421052631578944, 0.764}, {0.051124896881702714, 0.7001337513061651}, {0.09101984469370145, 0.5548702691762801}}},
    {0.62, {{0, 1.0}, {0, 0.9164054336468129}, {0, 0.7262699858328274}}},
};

// N and R are deduced from the arrays, and N ties the scale list to the row width, so a scale list
// and rows of different widths do not compile together.
template <std::size_t N, std::size_t R>
void expectTable(const SimpleSymbol::ScalarTable &table, const double (&scales)[N], const Row<N> (&rows)[R])
{
    // ASSERT rather than EXPECT, since the loop indexes elements() up to N and would read past the
    // end of a shorter table. ASSERT returns from this function only, which is why it has to
    // return void.
    ASSERT_EQ(table.elements().size(), N);
    for (std::size_t s = 0; s < N; ++s) {
        // Keys are compared exactly. A lookup at a named weight or scale yields the stored cell
        // only if both use the same double.
        EXPECT_EQ(table.elements()[s].first, scales[s]);
        const auto &inner = table.elements()[s].second;
        ASSERT_EQ(inner.elements().size(), R);
        for (std::size_t w = 0; w < R; ++w) {
            // Indices swap here: the table is read scale then weight, the rows weight then scale.
            // For s = 3 and w = 6 this is scale 1.276 and weight 0.4, the cell (0.0886...,
            // 0.4582...).
            const ScalarPair &expected = rows[w].cells[s];
            EXPECT_EQ(inner.elements()[w].first, rows[w].weight);
            EXPECT_EQ(inner.elements()[w].second, expected) << "scale " << scales[s] << " weight " << rows[w].weight;
            // A lookup exactly at a cell gives the cell, bit for bit.
            const ScalarPair looked = table.lookup(at(scales[s], rows[w].weight), false);
            EXPECT_EQ(looked, expected) << "lookup at scale " << scales[s] << " weight " << rows[w].weight;
        }
    }
}

} // namespace

TEST(ScalarTables, EveryCellOfTheComputedTable)
{
    expectTable(SimpleSymbol::computedData(), computedScales, computedRows);
}

TEST(ScalarTables, EveryCellOfTheHistoricalTable)
{
    expectTable(SimpleSymbol::historicalData(), historicalScales, historicalRows);
}

TEST(ScalarTables, LookupsBetweenAndBeyondTheKeys)
{
    // These three cells show that scalars() reads the computed table: the historical one has
    // 0.953... instead of 1.0 for the first point.
    EXPECT_EQ(SimpleSymbol::scalars(at(1.0, -0.8)), (ScalarPair{1.0, 0}));
    EXPECT_EQ(SimpleSymbol::scalars(at(1.0, 0)), (ScalarPair{0, 0}));
    EXPECT_EQ(SimpleSymbol::scalars(at(1.0, 0.62)), (ScalarPair{0, 1.0}));

    // 0.115 is halfway between the weight keys 0 and 0.23. At scale 1.0 bold runs from 0 to 0.18
    // there, giving 0.09, and light is 0 at both keys.
    const ScalarPair half = SimpleSymbol::scalars(at(1.0, 0.115));
    EXPECT_EQ(half.light, 0);
    EXPECT_NEAR(half.bold, 0.09, 1e-15);

    // Here the scale axis interpolates. 1.1 lies 0.1 / 0.276, about 0.362, of the way from 1.0 to
    // 1.276, so light is about 0.362 * 0.1821 = 0.066.
    const ScalarPair between = SimpleSymbol::scalars(at(1.1, 0));
    EXPECT_EQ(between.bold, 0);
    EXPECT_NEAR(between.light, (1.1 - 1.0) / 0.276 * 0.18209370032725572, 1e-15);

    // Clamped at both axes' ends, never extrapolated.
    EXPECT_EQ(SimpleSymbol::scalars(at(3.0, 0.23)), SimpleSymbol::scalars(at(2.0, 0.23)));
    EXPECT_EQ(SimpleSymbol::scalars(at(0.1, 0.23)), SimpleSymbol::scalars(at(0.2, 0.23)));
    EXPECT_EQ(SimpleSymbol::scalars(at(1.276, 0.7)), SimpleSymbol::scalars(at(1.276, 0.62)));
    EXPECT_EQ(SimpleSymbol::scalars(at(1.276, -1)), SimpleSymbol::scalars(at(1.276, -0.8)));
    // The historical table clamps to its own scale range.
    EXPECT_EQ(SimpleSymbol::historicalData().lookup(at(0.2, 0), false), (ScalarPair{0.05263157894736842, 0}));

    // Medium and bold map to the keys 1.276 and 0.4, so a named configuration ends on a stored
    // cell and needs no interpolation.
    EXPECT_EQ(SimpleSymbol::scalars(Config(Scale::medium, Weight::bold)),
              (ScalarPair{0.08860427868299477, 0.45820271682340646}));
    // The two extra arguments are a scale factor and a weight adjustment. Factor 1 keeps scale
    // 1.0, and 0.5 goes halfway from regular (0) to medium (0.23), hence 0.115.
    EXPECT_EQ(SimpleSymbol::scalars(Config(Scale::small, Weight::regular), 1, 0.5), SimpleSymbol::scalars(at(1.0, 0.115)));
}

TEST(ScalarTables, KeysThatAreNotNumbersStayInsideTheTable)
{
    // The cell at the lowest scale and lowest weight, 0.2 and -0.8: (0.0115, 0.0221).
    const ScalarPair first = SimpleSymbol::computedData().elements().front().second.elements().front().second;
    // NaN compares unequal to everything, itself included, so this would also fail if a NaN leaked
    // into the result.
    EXPECT_EQ(SimpleSymbol::scalars(at(NAN, NAN)), first);
    // Extrapolation is on for the NaN scale and off for the reference, showing that the flag does
    // not let NaN through: the first scale key, 0.2, is used.
    EXPECT_EQ(SimpleSymbol::computedData().lookup(at(NAN, 0), true).light,
              SimpleSymbol::computedData().lookup(at(0.2, 0), false).light);
    const PiecewiseLinearMap<double> map{{0, 0}, {1, 10}, {2, 30}};
    EXPECT_EQ(map.lookup(NAN, false), 0);
    EXPECT_EQ(map.lookup(NAN, true), 0);
}

TEST(ScalarTables, FixedScalarsOfMasterFiles)
{
    // The S, M and L results equal the computed cells at scales 1.0, 1.276 and 1.647, with weights
    // -0.8 for Ultrathin, 0 for Regular and 0.62 for Black. A change to one of those cells has to
    // be carried over here.
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileUltrathinS(), (ScalarPair{1.0, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileUltrathinM(), (ScalarPair{1.0680143742402992, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileUltrathinL(), (ScalarPair{1.1353465978260868, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileRegularS(), (ScalarPair{0, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileRegularM(), (ScalarPair{0.18209370032725572, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileRegularL(), (ScalarPair{0.3697913043478261, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileBlackS(), (ScalarPair{0, 1.0}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileBlackM(), (ScalarPair{-0.004885142961266188, 0.9164054336468129}));
    EXPECT_EQ(SimpleSymbol::scalarsForFontFileBlackL(), (ScalarPair{0.01599637746091113, 0.7262699888888887}));
    // The glyphs-file scalars are constants, not calls. The Ultrathin and Regular values match no
    // cell of either table, so they cannot be derived from a lookup.
    EXPECT_EQ(SimpleSymbol::scalarsForGlyphsFileUltrathin, (ScalarPair{1.0518934081346423, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForGlyphsFileRegular, (ScalarPair{-0.0584385226741468, 0}));
    EXPECT_EQ(SimpleSymbol::scalarsForGlyphsFileBlack, (ScalarPair{0, 1}));
}

TEST(PiecewiseLinearMaps, LookupClampsOrExtrapolates)
{
    // The pairs are given in descending order on purpose: the map sorts by key, and lookup relies
    // on that order to find the neighbours.
    const PiecewiseLinearMap<double> map{{1, 10}, {0, 0}};
    EXPECT_EQ(map.keys(), (std::vector<double>{0, 1}));
    struct Case { double key; bool extrapolate; double expected; };
    // The slope is 10 per unit, so with extrapolation -0.5 gives -5 and 1.5 gives 15. Without it
    // they stop at the end values 0 and 10.
    const Case cases[] = {{-0.5, true, -5}, {1.5, true, 15}, {-0.5, false, 0}, {1.5, false, 10},
                          {0.25, false, 2.5}, {0, true, 0}, {1, true, 10}};
    for (const Case &c : cases)
        EXPECT_EQ(map.lookup(c.key, c.extrapolate), c.expected) << c.key << " " << c.extrapolate;

    // A single pair defines no slope, so its value is returned for any key, even with
    // extrapolation on.
    const PiecewiseLinearMap<double> one{{3, 7}};
    for (double key : {-100.0, 3.0, 100.0})
        EXPECT_EQ(one.lookup(key, true), 7);

    // The third argument is the answer for an empty map only. With pairs present it is ignored,
    // and 0.5 interpolates to 5.
    const PiecewiseLinearMap<double> empty;
    EXPECT_EQ(empty.lookup(0.5, false, 42.0), 42);
    EXPECT_EQ(map.lookup(0.5, false, 42.0), 5);
}

TEST(PiecewiseLinearMaps, SetRemoveAndModify)
{
    PiecewiseLinearMap<double> map{{0, 0}, {2, 20}};
    map.set(2, 25); // replace
    EXPECT_EQ(map.elements().size(), 2u);
    EXPECT_EQ(map.lookup(2, false), 25);
    map.set(1, 11); // between
    map.set(5, 50); // above all
    map.set(-1, -10); // below all
    EXPECT_EQ(map.keys(), (std::vector<double>{-1, 0, 1, 2, 5}));
    // Removing a key that is absent changes nothing.
    map.remove(7);
    EXPECT_EQ(map.elements().size(), 5u);
    map.remove(1);
    EXPECT_EQ(map.keys(), (std::vector<double>{-1, 0, 2, 5}));

    // Modifying an absent key reads the interpolated value and inserts it.
    map.modify(1, false, [](double &v) { v += 1; });
    // With 1 removed, its neighbours are 0 -> 0 and 2 -> 25. The interpolated 12.5 is passed to
    // the function, which adds 1, and 13.5 is stored as a fifth pair.
    EXPECT_EQ(map.lookup(1, false), 13.5);
    EXPECT_EQ(map.keys().size(), 5u);
}

TEST(PiecewiseLinearMaps, InterpolatingMaps)
{
    // Pairs are matched by position, not by key, and the longer map's surplus is dropped. The
    // second pairs (1, 10) and (3, 30) meet at (2, 20), a key that neither partner has.
    const PiecewiseLinearMap<double> three{{0, 0}, {1, 10}, {2, 20}};
    const PiecewiseLinearMap<double> two{{0, 100}, {3, 30}};
    const auto mid = PiecewiseLinearMap<double>::interpolate(three, two, 0.5);
    ASSERT_EQ(mid.elements().size(), 2u);
    EXPECT_EQ(mid.elements()[0], (std::pair<double, double>{0, 50}));
    EXPECT_EQ(mid.elements()[1], (std::pair<double, double>{2, 20}));

    // Keys that meet collapse into one pair, the later value winning.
    const PiecewiseLinearMap<double> a{{0, 1}, {1, 2}};
    const PiecewiseLinearMap<double> b{{1, 5}, {1, 6}};
    // Position 1 selects b's end, where both keys are 1. Two pairs on one key would leave a
    // segment of zero width to divide by in a lookup.
    const auto met = PiecewiseLinearMap<double>::interpolate(a, b, 1);
    ASSERT_EQ(met.elements().size(), 1u);
    EXPECT_EQ(met.elements()[0].second, 6);

    // Equal ends give start whatever the position.
    EXPECT_EQ(interpolate(3, 3, NAN), 3);
    // The plain formula start + (end - start) * position would compute 0 * infinity here, which is
    // NaN.
    EXPECT_EQ(interpolate(3, 3, INFINITY), 3);
    // The equal-ends rule works per component: light is 1 at both ends and survives a NaN
    // position, while bold runs from 2 to 4 and becomes NaN.
    EXPECT_EQ(ScalarPair::interpolate({1, 2}, {1, 4}, NAN).light, 1);
    EXPECT_TRUE(std::isnan(ScalarPair::interpolate({1, 2}, {1, 4}, NAN).bold));
}
