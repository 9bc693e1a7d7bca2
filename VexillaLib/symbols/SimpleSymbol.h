// Simple symbols: the interpolation scalars that mix the ultralight, regular
// and black masters at a continuous configuration.
#pragma once

#include "VexillaLib/symbols/PiecewiseLinearMap.h"
#include "VexillaLib/symbols/Symbol.h"

#include <utility>

namespace VexillaLib {

class SimpleSymbol {
public:
    // Factors of the light difference (ultralight - regular) and the bold
    // difference (black - regular).
    struct ScalarPair {
        double light = 0;
        double bold = 0;

        std::pair<double, double> tuple() const { return {light, bold}; }
        static ScalarPair interpolate(const ScalarPair &start, const ScalarPair &end, double at)
        {
            return {VexillaLib::interpolate(start.light, end.light, at), VexillaLib::interpolate(start.bold, end.bold, at)};
        }
        friend bool operator==(const ScalarPair &, const ScalarPair &) = default;
    };

    enum class InterpolationScalars { historical, computed };

    // Continuous scale -> (continuous weight -> scalar pair).
    using ScalarTable = PiecewiseLinearMap<PiecewiseLinearMap<ScalarPair>>;

    static const ScalarTable &computedData();
    static const ScalarTable &historicalData();

    // All read computedData without extrapolation. A mini configuration stops the process.
    static ScalarPair scalars(const Symbol::Configuration &config);
    static ScalarPair scalars(const Symbol::ContinuousConfiguration &config);
    static ScalarPair scalars(const Symbol::Configuration &config, double scaleFactor, double weightAdjustment);

    // Masters of symbol font files, from computedData at S, M and L.
    static ScalarPair scalarsForFontFileUltrathinS();
    static ScalarPair scalarsForFontFileUltrathinM();
    static ScalarPair scalarsForFontFileUltrathinL();
    static ScalarPair scalarsForFontFileRegularS();
    static ScalarPair scalarsForFontFileRegularM();
    static ScalarPair scalarsForFontFileRegularL();
    static ScalarPair scalarsForFontFileBlackS();
    static ScalarPair scalarsForFontFileBlackM();
    static ScalarPair scalarsForFontFileBlackL();

    // Masters of a font-editor source file.
    static constexpr ScalarPair scalarsForGlyphsFileUltrathin{1.0518934081346423, 0};
    static constexpr ScalarPair scalarsForGlyphsFileRegular{-0.0584385226741468, 0};
    static constexpr ScalarPair scalarsForGlyphsFileBlack{0, 1};
};

} // namespace VexillaLib
