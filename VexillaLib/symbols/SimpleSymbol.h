// Simple symbols: master glyphs stored by configuration, and the engine that
// draws a glyph at any continuous scale and weight by mixing the ultralight,
// regular and black small masters with the interpolation scalars.
#pragma once

#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/PiecewiseLinearMap.h"
#include "VexillaLib/symbols/RenderingMode.h"
#include "VexillaLib/symbols/Symbol.h"

#include "VexillaLib/layers/SymbolDefaults.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VexillaLib {

struct AnnotationEntry;
struct ClipStrokeKeyframeSource;

// "left-to-right", "right-to-left"; reading takes exactly these two texts.
std::string_view rawValue(SymbolLanguageDirection direction);
std::optional<SymbolLanguageDirection> languageDirectionFromRawValue(std::string_view text);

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

    using LanguageDirection = SymbolLanguageDirection;
    using Appearance = SymbolAppearance;
    class GlyphMutator;

    // Left and right margin of one glyph; absent sides compare equal.
    struct MarginPair {
        std::optional<double> left;
        std::optional<double> right;
        friend bool operator==(const MarginPair &, const MarginPair &) = default;
    };

    // By scale, then weight (Configuration's own < is the partial order).
    struct ConfigurationOrder {
        bool operator()(const Symbol::Configuration &a, const Symbol::Configuration &b) const
        {
            return std::pair(a.scale.rawValue(), a.weight.rawValue()) < std::pair(b.scale.rawValue(), b.weight.rawValue());
        }
    };
    using Representations = std::map<Symbol::Configuration, Glyph, ConfigurationOrder>;

    // Ultralight-S, Regular-S, Black-S: the sources of every interpolated glyph.
    static const std::array<Symbol::Configuration, 3> masterConfigurations;

    // No glyphs, computed scalars, left-to-right, light, monochrome, no defaults set.
    explicit SimpleSymbol(std::string name);

    std::string name;
    // Recomputed whenever the stored glyphs change: all of them have the same
    // number of contours (and there is at least one).
    bool canAnnotate = false;
    bool hasLanguageDirection = false;
    LanguageDirection languageDirection = LanguageDirection::ltr;
    Appearance appearance = Appearance::light;
    RenderingMode defaultRenderingMode = RenderingMode::monochrome;
    SymbolDefaults defaults;

    const std::string &id() const { return name; }
    // Travels with copies; only the readers of older data choose historical.
    InterpolationScalars scheme() const { return scheme_; }
    void setScheme(InterpolationScalars scheme) { scheme_ = scheme; }

    // Storage. Each change rebuilds the mutator and canAnnotate at once.
    // An absent glyph removes the entry.
    void setRepresentation(std::optional<Glyph> glyph, const Symbol::Configuration &config);
    void setRepresentations(std::span<const std::pair<Symbol::Configuration, std::optional<Glyph>>> pairs);
    // The same, the glyphs moved in.
    void setRepresentations(std::vector<std::pair<Symbol::Configuration, std::optional<Glyph>>> &&pairs);
    void updateMutator();
    // Every stored glyph gets slash keyframes on the capsule contours among indices.
    void synthesizeSlashKeyframes(const std::set<std::int64_t> &subpathIndices);

    const Representations &representations() const { return *representations_; }
    // The glyph stored at config, or null.
    const Glyph *storedRepresentation(const Symbol::Configuration &config) const;
    // Null when the masters are missing or cannot be mixed.
    const GlyphMutator *mutator() const { return mutator_.get(); }

    // The public configurations (in their order) that hold a glyph.
    std::vector<Symbol::Configuration> populatedConfigurations() const;
    // The same, limited to glyphs with both margins.
    std::vector<Symbol::Configuration> configurationsWithMargins() const;
    bool hasSmallInterpolatableSources() const;
    bool canInterpolate() const { return mutator_ != nullptr; }
    bool smallSourcesHaveMargins() const;
    // Over the glyphs the engine draws at the public configurations.
    bool hasUniformMargins() const;
    bool hasRotateAnchor() const;
    bool hasClipStrokeKeyframes() const;
    // The stored glyph with margins made up when it lacks one: Regular-M's,
    // else Regular-S's, else 35/512 of its point size on each side.
    std::optional<Glyph> marginedRepresentation(const Symbol::Configuration &config) const;

    // Glyphs. With scale factor 1, no adjustment and no deltas a stored glyph
    // with both margins comes back exactly as stored.
    std::optional<Glyph> representation(const Symbol::Configuration &config, bool rounded, double scaleFactor = 1,
                                        double weightAdjustment = 0) const;
    std::optional<Glyph> representation(const Symbol::ContinuousConfiguration &config, bool rounded) const;
    std::optional<Glyph> representation(const Symbol::Configuration &config, bool rounded, double scaleFactor,
                                        double weightAdjustment, double lightDelta, double boldDelta) const;
    // The engine: continuous scale and weight, deltas added to the scalars.
    std::optional<Glyph> interpolatedGlyph(double scale, double weight, double lightDelta, double boldDelta) const;

    // Annotation data, put on the three masters and carried by interpolation
    // to every other stored glyph. A symbol that cannot interpolate, or whose
    // masters stop being interpolatable with the data, is left unchanged.
    void apply(const AnnotationEntry &annotation);
    void apply(const AnchorSource &rotationAnchors);
    void apply(const std::vector<AttachmentMetadataSource> &drawAttachmentData);
    void apply(const ClipStrokeKeyframeSource &clipStrokeKeyframes);

private:
    friend class CompoundSymbol;

    // Replaces the stored glyph without rebuilding; callers rebuild once after a batch.
    void store(std::optional<Glyph> glyph, const Symbol::Configuration &config);
    Representations &mutableRepresentations();
    std::optional<MarginPair> marginedMargins(const Symbol::Configuration &config) const;
    template <class Change, class Transfer>
    void propagate(Change &&change, Transfer &&transfer);

    std::shared_ptr<Representations> representations_; // shared by copies until one writes
    std::shared_ptr<const GlyphMutator> mutator_;
    InterpolationScalars scheme_ = InterpolationScalars::computed;
};

} // namespace VexillaLib
