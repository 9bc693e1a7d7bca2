/*
 * Keeps a symbol's glyphs by configuration and answers requests for other scales and weights by
 * mixing the three small masters. Copies of a symbol share one glyph map until one of them writes.
 * The mutator is derived from that map, so a change to the map has to end in updateMutator()
 * before the next query. Glyph queries meet in interpolatedGlyph(), which weighs a stored glyph
 * against the mixed one. Annotations are put on a working copy of the masters first, and its
 * interpolation then supplies the data for the stored glyphs.
 */
#include "VexillaLib/symbols/SimpleSymbol.h"

#include "VexillaLib/symbols/GlyphMutator.h"

#include "VexillaLib/layers/AnnotationStore.h"
#include "VexillaLib/paths/KeyframeSource.h"
#include "platform/support/Fatal.h"

#include <algorithm>
#include <set>

namespace VexillaLib {

using Configuration = Symbol::Configuration;

namespace {

constexpr double halfCapHeightRatio = 0.352294921875; // half of 1443/2048
constexpr double defaultMarginRatio = 0.068359375; // 35/512

const Configuration ultralightSmall(Symbol::Scale::small, Symbol::Weight::ultralight);
const Configuration regularSmall(Symbol::Scale::small, Symbol::Weight::regular);
const Configuration blackSmall(Symbol::Scale::small, Symbol::Weight::black);
const Configuration regularMedium(Symbol::Scale::medium, Symbol::Weight::regular);

bool hasBothMargins(const Glyph &g) { return g.leftMargin() && g.rightMargin(); }

// The second value makes up for what scaling does to half the cap height, so that height stays
// where it was: at scale 2 it is 0.3523 - 0.7046 = -0.3523. Scale 1 needs no transform.
std::optional<GlyphTransform> scaleTransform(double scale)
{
    if (scale == 1.0)
        return std::nullopt;
    return GlyphTransform{scale, halfCapHeightRatio - scale * halfCapHeightRatio};
}

// The result refers to one of the arguments, so those must outlive its use. A weight other than
// the three masters' stops the process.
template <class T>
const T &forWeight(Symbol::Weight weight, const T &ultralight, const T &regular, const T &black)
{
    switch (weight) {
    case Symbol::Weight::ultralight: return ultralight;
    case Symbol::Weight::regular: return regular;
    case Symbol::Weight::black: return black;
    default: TESSARY_FATAL("Programmer error, should only encounter master configs");
    }
}

bool isMaster(const Configuration &c)
{
    return std::find(SimpleSymbol::masterConfigurations.begin(), SimpleSymbol::masterConfigurations.end(), c)
        != SimpleSymbol::masterConfigurations.end();
}

// The glyph's keyframes become store, limited to the glyph's own subpaths;
// its contours are rebuilt with their share.
void setKeyframes(Glyph &g, const Path::ClipStrokeKeyframeStore &store)
{
    Path path = g.path();
    path.setClipStrokeKeyframes(store.keyframes(0, closedSubpathCount(path.path())));
    g.setPath(std::move(path));
}

} // namespace

// Copies the constants defined above, so it must stay below them: dynamic initialisation within
// one source file follows definition order.
const std::array<Configuration, 3> SimpleSymbol::masterConfigurations{ultralightSmall, regularSmall, blackSmall};

std::string_view rawValue(SymbolLanguageDirection direction)
{
    return direction == SymbolLanguageDirection::ltr ? "left-to-right" : "right-to-left";
}

// Accepts exactly the two texts that rawValue() returns; a different letter case gives no
// direction.
std::optional<SymbolLanguageDirection> languageDirectionFromRawValue(std::string_view text)
{
    if (text == "left-to-right")
        return SymbolLanguageDirection::ltr;
    if (text == "right-to-left")
        return SymbolLanguageDirection::rtl;
    return std::nullopt;
}

// The map is created here even though it is empty, because the other methods dereference
// representations_ without a null check.
SimpleSymbol::SimpleSymbol(std::string name_)
    : name(std::move(name_)), representations_(std::make_shared<Representations>())
{
}

// Storage.

SimpleSymbol::Representations &SimpleSymbol::mutableRepresentations()
{
    // A count above one means another copy of the symbol holds this map, so it is cloned before
    // the write. A pointer obtained earlier from storedRepresentation() then still points into the
    // old map.
    if (representations_.use_count() > 1)
        representations_ = std::make_shared<Representations>(*representations_);
    return *representations_;
}

// Leaves the mutator and canAnnotate as they were, so callers must run updateMutator() afterwards.
// An empty glyph erases the entry, and the contains() check avoids cloning a shared map when there
// is nothing to erase.
void SimpleSymbol::store(std::optional<Glyph> glyph, const Configuration &config)
{
    if (glyph)
        mutableRepresentations().insert_or_assign(config, std::move(*glyph));
    else if (representations_->contains(config))
        mutableRepresentations().erase(config);
}

void SimpleSymbol::setRepresentation(std::optional<Glyph> glyph, const Configuration &config)
{
    store(std::move(glyph), config);
    updateMutator();
}

// Pairs are applied in order, so for a repeated configuration the last one decides, also when it
// is empty and erases.
void SimpleSymbol::setRepresentations(std::span<const std::pair<Configuration, std::optional<Glyph>>> pairs)
{
    // Rebuilding after every pair would end in the same state; once is enough.
    for (const auto &[config, glyph] : pairs)
        store(glyph, config);
    updateMutator();
}

// Ends in the same state as the overload above, but moves the glyphs out of the caller's vector
// instead of copying them.
void SimpleSymbol::setRepresentations(std::vector<std::pair<Configuration, std::optional<Glyph>>> &&pairs)
{
    for (auto &[config, glyph] : pairs)
        store(std::move(glyph), config);
    updateMutator();
}

void SimpleSymbol::updateMutator()
{
    // Dropped first, so that a missing master, or masters that make() turns down, leave no mutator
    // built from older glyphs.
    mutator_.reset();
    const std::optional<Glyph> light = marginedRepresentation(ultralightSmall);
    const std::optional<Glyph> regular = marginedRepresentation(regularSmall);
    const std::optional<Glyph> bold = marginedRepresentation(blackSmall);
    // The regular glyph goes first here, unlike the order of masterConfigurations.
    if (light && regular && bold)
        if (std::optional<GlyphMutator> m = GlyphMutator::make(*regular, *light, *bold))
            mutator_ = std::make_shared<const GlyphMutator>(std::move(*m));

    // Looks at the stored glyphs in general, not just the masters. Contour counts of 3, 3, 3 allow
    // annotation; 3, 3, 4 do not, and neither does an empty map.
    std::set<std::int64_t> contourCounts;
    for (const auto &[config, glyph] : *representations_)
        contourCounts.insert(glyph.numContours());
    canAnnotate = contourCounts.size() == 1;
}

void SimpleSymbol::synthesizeSlashKeyframes(const std::set<std::int64_t> &subpathIndices)
{
    // Returning early avoids cloning a shared map and rebuilding the mutator for no change.
    if (subpathIndices.empty())
        return;
    for (auto &[config, glyph] : mutableRepresentations())
        glyph.synthesizeSlashKeyframes(subpathIndices);
    updateMutator();
}

// The pointer leads into the shared map, so it should not be kept across a change to the symbol.
// It is null when nothing is stored.
const Glyph *SimpleSymbol::storedRepresentation(const Configuration &config) const
{
    auto it = representations_->find(config);
    return it == representations_->end() ? nullptr : &it->second;
}

// Queries.

std::vector<Configuration> SimpleSymbol::populatedConfigurations() const
{
    // The result follows the order of publicConfigurations(); a stored glyph outside that list is
    // not reported.
    std::vector<Configuration> result;
    for (const Configuration &c : Configuration::publicConfigurations())
        if (representations_->contains(c))
            result.push_back(c);
    return result;
}

std::vector<Configuration> SimpleSymbol::configurationsWithMargins() const
{
    std::vector<Configuration> result;
    for (const Configuration &c : Configuration::publicConfigurations())
        if (const Glyph *g = storedRepresentation(c); g && hasBothMargins(*g))
            result.push_back(c);
    return result;
}

bool SimpleSymbol::hasSmallInterpolatableSources() const
{
    return std::all_of(masterConfigurations.begin(), masterConfigurations.end(),
                       [&](const Configuration &c) { return storedRepresentation(c) != nullptr; });
}

// A missing master also gives false, not only one without margins.
bool SimpleSymbol::smallSourcesHaveMargins() const
{
    return std::all_of(masterConfigurations.begin(), masterConfigurations.end(), [&](const Configuration &c) {
        const Glyph *g = storedRepresentation(c);
        return g && hasBothMargins(*g);
    });
}

namespace {

// Visits what a query would return, interpolated glyphs included, and not just stored ones.
// Configurations that yield no glyph are skipped, and visit returns false to stop early.
template <class F>
void forEachPublicGlyph(const SimpleSymbol &symbol, F &&visit)
{
    for (const Configuration &c : Configuration::publicConfigurations()) {
        const Symbol::ContinuousConfiguration cc = c.continuous();
        if (std::optional<Glyph> g = symbol.interpolatedGlyph(cc.scale.rawValue, cc.weight.rawValue, 0, 0))
            if (!visit(*g))
                return;
    }
}

} // namespace

bool SimpleSymbol::hasUniformMargins() const
{
    std::vector<MarginPair> pairs;
    forEachPublicGlyph(*this, [&](const Glyph &g) {
        const MarginPair p{g.leftMargin(), g.rightMargin()};
        if (std::find(pairs.begin(), pairs.end(), p) == pairs.end())
            pairs.push_back(p);
        // A second distinct pair settles the answer, so the walk stops there. A symbol that yields
        // no glyphs counts as uniform.
        return pairs.size() < 2;
    });
    return pairs.size() <= 1;
}

bool SimpleSymbol::hasRotateAnchor() const
{
    bool found = false;
    forEachPublicGlyph(*this, [&](const Glyph &g) {
        // Overwriting found is fine because the walk ends at the first true.
        found = g.rotateAnchor().has_value();
        return !found;
    });
    return found;
}

bool SimpleSymbol::hasClipStrokeKeyframes() const
{
    bool found = false;
    forEachPublicGlyph(*this, [&](const Glyph &g) {
        found = !g.path().clipStrokeKeyframes().isEmpty();
        return !found;
    });
    return found;
}

// Empty only when no glyph is stored for config. Margins come from regular medium, then regular
// small, if that glyph has both; otherwise they follow from the point size, so 100 points give
// 6.8359375 on each side.
std::optional<SimpleSymbol::MarginPair> SimpleSymbol::marginedMargins(const Configuration &config) const
{
    const Glyph *g = storedRepresentation(config);
    if (!g)
        return std::nullopt;
    for (const Configuration &source : {regularMedium, regularSmall})
        if (const Glyph *s = storedRepresentation(source); s && hasBothMargins(*s))
            return MarginPair{s->leftMargin(), s->rightMargin()};
    const double m = g->pointSize() * defaultMarginRatio;
    return MarginPair{m, m};
}

std::optional<Glyph> SimpleSymbol::marginedRepresentation(const Configuration &config) const
{
    const Glyph *g = storedRepresentation(config);
    if (!g)
        return std::nullopt;
    if (hasBothMargins(*g))
        return *g;
    // The dereference holds because the glyph was found above. Both margins are taken from this
    // pair, even if the glyph has one of its own.
    const MarginPair m = *marginedMargins(config);
    return g->copyApplyingMargins(m.left, m.right);
}

// Glyphs.

std::optional<Glyph> SimpleSymbol::interpolatedGlyph(double scale, double weight, double lightDelta,
                                                     double boldDelta) const
{
    const Symbol::ContinuousConfiguration at{Symbol::ContinuousScale(scale), Symbol::ContinuousWeight(weight)};

    // This scheme works from the mutator alone; stored glyphs and the two deltas play no part in
    // it.
    if (scheme_ == InterpolationScalars::historical) {
        if (!mutator_)
            return std::nullopt;
        const ScalarPair s = historicalData().lookup(at, false);
        return mutator_->extractGlyph(s, scaleTransform(scale));
    }

    // A stored glyph is a candidate only at exact table values and without deltas.
    const Glyph *candidate = nullptr;
    std::optional<Configuration> candidateConfig;
    if (lightDelta == 0 && boldDelta == 0) {
        candidateConfig = at.discrete();
        if (candidateConfig)
            candidate = storedRepresentation(*candidateConfig);
    }
    // A stored glyph with both margins is returned untouched, even when no mutator exists.
    if (candidate && hasBothMargins(*candidate))
        return *candidate;

    std::optional<Glyph> interpolated;
    if (mutator_) {
        const ScalarPair s = scalars(at);
        interpolated = mutator_->extractGlyph({s.light + lightDelta, s.bold + boldDelta}, scaleTransform(scale));
        // The mutator was built with filled-in margins for any master lacking them. In that case
        // the mixed margins are replaced by those of regular small, whatever the requested weight.
        if (interpolated && !smallSourcesHaveMargins()) {
            const std::optional<Glyph> margined = marginedRepresentation(regularSmall);
            interpolated->setLeftMargin(margined ? margined->leftMargin() : std::nullopt);
            interpolated->setRightMargin(margined ? margined->rightMargin() : std::nullopt);
        }
    }
    if (!candidate)
        return interpolated;

    // The stored outline is kept and only its margins are completed. Each side prefers the
    // interpolated margin and falls back to the stored or default one.
    const std::optional<Glyph> margined = marginedRepresentation(*candidateConfig);
    std::optional<double> left = margined ? margined->leftMargin() : std::nullopt;
    std::optional<double> right = margined ? margined->rightMargin() : std::nullopt;
    if (interpolated && interpolated->leftMargin())
        left = interpolated->leftMargin();
    if (interpolated && interpolated->rightMargin())
        right = interpolated->rightMargin();
    return candidate->copyApplyingMargins(left, right);
}

std::optional<Glyph> SimpleSymbol::representation(const Configuration &config, bool rounded, double scaleFactor,
                                                  double weightAdjustment) const
{
    // Zero deltas keep a stored glyph eligible as the answer.
    return representation(config, rounded, scaleFactor, weightAdjustment, 0, 0);
}

std::optional<Glyph> SimpleSymbol::representation(const Symbol::ContinuousConfiguration &config, bool rounded) const
{
    std::optional<Glyph> g = interpolatedGlyph(config.scale.rawValue, config.weight.rawValue, 0, 0);
    if (g && rounded)
        return g->rounded();
    return g;
}

std::optional<Glyph> SimpleSymbol::representation(const Configuration &config, bool rounded, double scaleFactor,
                                                  double weightAdjustment, double lightDelta, double boldDelta) const
{
    const Symbol::ContinuousConfiguration at(config, scaleFactor, weightAdjustment);
    // Rounding comes last, so it applies to stored and interpolated glyphs alike.
    std::optional<Glyph> g = interpolatedGlyph(at.scale.rawValue, at.weight.rawValue, lightDelta, boldDelta);
    if (g && rounded)
        return g->rounded();
    return g;
}

// Annotation data.

template <class Change, class Transfer>
void SimpleSymbol::propagate(Change &&change, Transfer &&transfer)
{
    if (!canInterpolate())
        return;

    SimpleSymbol working = *this;
    // The copy gets a map of its own, so this symbol stays untouched until the new data proves
    // usable. Only masters go in: interpolatedGlyph() would hand back another stored glyph with
    // its old data instead of mixing the new.
    working.representations_ = std::make_shared<Representations>();
    for (const Configuration &c : masterConfigurations)
        if (const Glyph *g = storedRepresentation(c))
            working.representations_->insert_or_assign(c, *g);
    for (auto &[config, glyph] : *working.representations_) {
        TESSARY_REQUIRE(isMaster(config), "Programmer error, should only encounter master configs");
        change(glyph, config.weight);
    }
    // The copied mutator still reflects the data before the change, so it must be rebuilt before
    // the check and the queries below.
    working.updateMutator();
    // Masters that no longer mix with their new data would leave nothing to
    // carry the data to the other glyphs: keep the symbol as it was.
    if (!working.canInterpolate())
        return;

    for (auto &[config, glyph] : mutableRepresentations()) {
        if (config.scale == Symbol::Scale::mini)
            continue; // never drawn; it has no continuous point
        const Symbol::ContinuousConfiguration at = config.continuous();
        // The mixed glyph serves only as a source of annotation data; transfer decides what is
        // taken from it and what happens when there is none.
        const std::optional<Glyph> i = working.interpolatedGlyph(at.scale.rawValue, at.weight.rawValue, 0, 0);
        transfer(glyph, i);
    }
    updateMutator();
}

// A part that is absent or empty is skipped, so it leaves existing data of that kind in place
// instead of clearing it. Each part present runs its own propagation.
void SimpleSymbol::apply(const AnnotationEntry &annotation)
{
    if (annotation.rotationAnchor)
        apply(*annotation.rotationAnchor);
    if (!annotation.drawAttachmentData.empty())
        apply(annotation.drawAttachmentData);
    if (!annotation.clipStrokeKeyframes.isEmpty())
        apply(annotation.clipStrokeKeyframes);
}

void SimpleSymbol::apply(const AnchorSource &rotationAnchors)
{
    propagate(
        [&](Glyph &g, Symbol::Weight w) {
            g.applyFractionalRotateAnchor(
                forWeight(w, rotationAnchors.ultralight, rotationAnchors.regular, rotationAnchors.black));
        },
        [](Glyph &g, const std::optional<Glyph> &i) { g.setRotateAnchor(i ? i->rotateAnchor() : std::nullopt); });
}

void SimpleSymbol::apply(const std::vector<AttachmentMetadataSource> &drawAttachmentData)
{
    // The three lists stay parallel: entry i in each comes from source i.
    std::vector<AttachmentMetadata> ultralight, regular, black;
    for (const AttachmentMetadataSource &s : drawAttachmentData) {
        ultralight.push_back(s.ultralight());
        regular.push_back(s.regular());
        black.push_back(s.black());
    }
    propagate(
        [&](Glyph &g, Symbol::Weight w) { g.applyFractionalDrawAttachmentData(forWeight(w, ultralight, regular, black)); },
        [](Glyph &g, const std::optional<Glyph> &i) {
            g.setDrawAttachmentData(i ? i->drawAttachmentData() : std::vector<AttachmentMetadata>{});
        });
}

void SimpleSymbol::apply(const ClipStrokeKeyframeSource &clipStrokeKeyframes)
{
    propagate(
        [&](Glyph &g, Symbol::Weight w) {
            setKeyframes(g, forWeight(w, clipStrokeKeyframes.ultralight, clipStrokeKeyframes.regular,
                                      clipStrokeKeyframes.black));
        },
        [](Glyph &g, const std::optional<Glyph> &i) {
            // Without an interpolated glyph the old keyframes stay, whereas the rotate anchor and
            // the attachment data are cleared in that case.
            if (i)
                setKeyframes(g, i->path().clipStrokeKeyframes());
        });
}

} // namespace VexillaLib
