/*
 * Supplies the light and bold factors with which the three small masters are mixed, for a given
 * continuous scale and weight. Two constant arrays, one computed and one historical, are each
 * turned on first use into a nested map, the outer one keyed by scale and the inner one by weight.
 * The scalars overloads reduce their arguments to one continuous point and look it up in the
 * computed map. The font file masters are fixed points of the same map, kept after their first
 * lookup. The historical map takes no part in these lookups and is only handed out whole.
 */
#include "VexillaLib/symbols/SimpleSymbol.h"

namespace VexillaLib {

namespace {

using ScalarPair = SimpleSymbol::ScalarPair;
using WeightMap = PiecewiseLinearMap<ScalarPair>;
using ScalarTable = SimpleSymbol::ScalarTable;

// One scale with its weight rows. The arrays below list scales and weights in ascending order;
// keep that order when adding a row.
struct ScaleColumn {
    double scale;
    std::vector<WeightMap::Element> weights;
};

// Columns are continuous scales; rows are continuous weights -> (light, bold).
const ScaleColumn computedColumns[] = {
    {0.2, {
        {-0.8, {0.0115, 0.0221}},
        {-0.6, {0, 0.0661}},
        {-0.4, {0, 0.435}},
        {0, {0, 0.6924}},
        {0.23, {0, 0.8145}},
        {0.3, {0, 0.9057}},
        {0.4, {-0.006, 0.9609}},
        {0.56, {0, 1.1061}},
        {0.62, {-0.1324, 1.132}},
    }},
    {0.5, {
        {-0.8, {0.6338, 0}},
        {-0.6, {0.2328, 0}},
        {-0.4, {-0.0528, 0.2287}},
        {0, {-0.0715, 0.4969}},
        {0.23, {-0.0715, 0.6859}},
        {0.3, {-0.0715, 0.7909}},
        {0.4, {-0.0739, 0.8937}},
        {0.56, {-0.076, 1.08}},
        {0.62, {-0.1325, 1.1847}},
    }},
    {1.0, {
        {-0.8, {1.0, 0}},
        {-0.6, {0.7741935483870966, 0}},
        {-0.4, {0.3333333333333333, 0}},
        {0, {0, 0}},
        {0.23, {0, 0.18}},
        {0.3, {0, 0.318}},
        {0.4, {0, 0.5}},
        {0.56, {0, 0.7639789473684211}},
        {0.62, {0, 1.0}},
    }},
    {1.276, {
        {-0.8, {1.0680143742402992, 0}},
        {-0.6, {0.8679677704534828, 0}},
        {-0.4, {0.47740059163160353, 0}},
        {0, {0.18209370032725572, 0}},
        {0.23, {0.14843750853532175, 0.1649529780564263}},
        {0.3, {0.12263442816150573, 0.2914169278996865}},
        {0.4, {0.08860427868299477, 0.45820271682340646}},
        {0.56, {0.039241864054824986, 0.7001337513061651}},
        {0.62, {-0.004885142961266188, 0.9164054336468129}},
    }},
    {1.647, {
        {-0.8, {1.1353465978260868, 0}},
        {-0.6, {0.9624792734922861, 0}},
        {-0.4, {0.624976402173913, 0}},
        {0, {0.3697913043478261, 0}},
        {0.23, {0.30034952162225337, 0.13072859799999997}},
        {0.3, {0.24711082153264766, 0.2309538564666666}},
        {0.4, {0.1768974634434575, 0.36313499444444436}},
        {0.56, {0.07504951544595084, 0.5548702715111109}},
        {0.62, {0.01599637746091113, 0.7262699888888887}},
    }},
    {2.0, {
        {-0.8, {1.1162, -0.0495}},
        {-0.6, {1.0524, -0.0104}},
        {-0.4, {0.7878, 0}},
        {0, {0.5464, 0}},
        {0.23, {0.4641, 0.1072}},
        {0.3, {0.3875, 0.2173}},
        {0.4, {0.2925, 0.352}},
        {0.56, {0.1862, 0.5134}},
        {0.62, {0.1176, 0.707}},
    }},
};

// Covers only the scales 1.0 to 1.647. Regular at 1.0 is (0.0526, 0) here, not (0, 0), so the mix
// at that point leans about 5 % towards ultralight instead of giving back the regular master. In
// the computed table the ultralight, regular and black rows at 1.0 are exactly (1, 0), (0, 0) and
// (0, 1), which reproduce the masters.
const ScaleColumn historicalColumns[] = {
    {1.0, {
        {-0.8, {0.9532631578947369, 0}},
        {-0.6, {0.7498947368421053, 0}},
        {-0.4, {0.35284210526315796, 0}},
        {0, {0.05263157894736842, 0}},
        {0.23, {0.0431578947368421, 0.18}},
        {0.3, {0.03589473684210526, 0.318}},
        {0.4, {0.02631578947368421, 0.5}},
        {0.56, {0.012421052631578944, 0.764}},
        {0.62, {0, 1.0}},
    }},
    {1.276, {
        {-0.8, {1.014519056261343, 0}},
        {-0.6, {0.8343507672001321, 0}},
        {-0.4, {0.4825936314139583, 0}},
        {0, {0.21663091899026574, 0}},
        {0.23, {0.1776373535720179, 0.1649529780564263}},
        {0.3, {0.14774228675136125, 0.29141692789968654}},
        {0.4, {0.10831545949513287, 0.45820271682340646}},
        {0.56, {0.051124896881702714, 0.7001337513061651}},
        {0.62, {0, 0.9164054336468129}},
    }},
    {1.647, {
        {-0.8, {1.0751605790432366, 0}},
        {-0.6, {0.9194708081679609, 0}},
        {-0.4, {0.615505065030518, 0}},
        {0, {0.3856773080241588, 0}},
        {0.23, {0.3162553925798102, 0.13072859744990895}},
        {0.3, {0.2630319240724763, 0.23095385549483913}},
        {0.4, {0.1928386540120794, 0.3631349929164137}},
        {0.56, {0.09101984469370145, 0.5548702691762801}},
        {0.62, {0, 0.7262699858328274}},
    }},
};

// Takes raw numbers instead of a Configuration, so a weight that is none of the nine named ones
// can be asked for.
ScalarPair computedAt(double scale, double weight)
{
    // The false turns extrapolation off, so a point outside the table takes the values at its
    // edge.
    return SimpleSymbol::computedData().lookup(
        Symbol::ContinuousConfiguration(Symbol::ContinuousScale(scale), Symbol::ContinuousWeight(weight)), false);
}

} // namespace

// The column array holds vectors and is filled during static initialization, so the first call has
// to come after that.
const ScalarTable &SimpleSymbol::computedData()
{
    // A function-local static is built once, even when several threads make the first call
    // together. The returned reference stays valid until the program exits.
    static const ScalarTable table = [] {
        std::vector<ScalarTable::Element> outer;
        for (const ScaleColumn &c : computedColumns)
            outer.emplace_back(c.scale, WeightMap(c.weights));
        return ScalarTable(std::move(outer));
    }();
    return table;
}

const ScalarTable &SimpleSymbol::historicalData()
{
    // Built apart from the computed map, so a program that never asks for historical data does not
    // pay for it.
    static const ScalarTable table = [] {
        std::vector<ScalarTable::Element> outer;
        for (const ScaleColumn &c : historicalColumns)
            outer.emplace_back(c.scale, WeightMap(c.weights));
        return ScalarTable(std::move(outer));
    }();
    return table;
}

// Regular-M becomes the point (1.276, 0) and gives (0.1821, 0), while Semibold-S becomes (1.0,
// 0.3) and gives (0, 0.318).
ScalarPair SimpleSymbol::scalars(const Symbol::Configuration &config)
{
    return computedData().lookup(config.continuous(), false);
}

ScalarPair SimpleSymbol::scalars(const Symbol::ContinuousConfiguration &config)
{
    return computedData().lookup(config, false);
}

// Factor and adjustment are folded into one continuous point before the lookup; the table itself
// knows nothing of them.
ScalarPair SimpleSymbol::scalars(const Symbol::Configuration &config, double scaleFactor, double weightAdjustment)
{
    return computedData().lookup(Symbol::ContinuousConfiguration(config, scaleFactor, weightAdjustment), false);
}

// -0.8667 lies below the first weight key, so these read the ultralight row.
ScalarPair SimpleSymbol::scalarsForFontFileUltrathinS() { static const ScalarPair p = computedAt(1.0, -0.8667); return p; }
// The row reads (1.0680, 0). A light factor above 1 goes past the ultralight master, not just up
// to it.
ScalarPair SimpleSymbol::scalarsForFontFileUltrathinM() { static const ScalarPair p = computedAt(1.276, -0.8667); return p; }
ScalarPair SimpleSymbol::scalarsForFontFileUltrathinL() { static const ScalarPair p = computedAt(1.647, -0.8667); return p; }
// Gives (0, 0): neither difference is added, which leaves the regular small master itself.
ScalarPair SimpleSymbol::scalarsForFontFileRegularS() { static const ScalarPair p = computedAt(1.0, 0); return p; }
// Light is 0.1821 here, about 18 % of the way from regular to ultralight.
ScalarPair SimpleSymbol::scalarsForFontFileRegularM() { static const ScalarPair p = computedAt(1.276, 0); return p; }
ScalarPair SimpleSymbol::scalarsForFontFileRegularL() { static const ScalarPair p = computedAt(1.647, 0); return p; }
ScalarPair SimpleSymbol::scalarsForFontFileBlackS() { static const ScalarPair p = computedAt(1.0, 0.62); return p; }
// Light is slightly negative here, -0.0049 beside a bold of 0.9164, so code using these pairs must
// not assume factors between 0 and 1.
ScalarPair SimpleSymbol::scalarsForFontFileBlackM() { static const ScalarPair p = computedAt(1.276, 0.62); return p; }
ScalarPair SimpleSymbol::scalarsForFontFileBlackL() { static const ScalarPair p = computedAt(1.647, 0.62); return p; }

} // namespace VexillaLib
