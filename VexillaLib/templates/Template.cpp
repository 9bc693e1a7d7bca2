/*
 * Works out which template version a symbol needs, which configurations a template carries, how
 * fonts sort, and what the template errors say. A symbol is first boiled down to a few facts, and
 * the version rules then test those facts and the layer tree from the highest version down.
 * Version properties come from one table indexed by the enum value, so table and enum must keep
 * the same order. The setups and name lists are built on first use and handed out as shared
 * constants, so callers copy one before changing it.
 */
#include "VexillaLib/templates/Template.h"

#include "VexillaLib/symbols/Font.h"
#include "VexillaLib/symbols/Glyph.h"

#include "platform/support/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace VexillaLib {

// ---- Constants

const std::vector<std::string> &Template::knownFontStyleNames()
{
    // The order matters: fontStyleRank answers with positions in this list, so moving a name
    // changes how fonts are sorted.
    static const std::vector<std::string> names = {"Ultralight", "Thin",     "Light", "Regular", "Medium",
                                                   "Semibold",   "Bold",     "Heavy", "Black"};
    return names;
}

const std::vector<std::string> &Template::computedFontStyleNames()
{
    static const std::vector<std::string> names = {"Ultralight", "Regular", "Black"};
    return names;
}

// The bound itself is excluded: 99.95 counts as the default size, 100.1 does not.
bool Template::isDefaultPointSize(double size) { return std::fabs(size - pointSize) < 0.09; }

// The match is exact and case-sensitive. "Ultralight" gives 0 and "Black" 8, while an unknown name
// gives 9, which places it after every known one.
size_t Template::fontStyleRank(std::string_view styleName)
{
    const auto &names = knownFontStyleNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == styleName)
            return i;
    return names.size();
}

std::vector<Font> Template::sortedFonts(std::vector<Font> fonts)
{
    // All unknown style names share one rank, so only a stable sort keeps them, and fonts of the
    // same style, in the order they were given.
    std::stable_sort(fonts.begin(), fonts.end(), [](const Font &a, const Font &b) {
        return fontStyleRank(a.styleName()) < fontStyleRank(b.styleName());
    });
    return fonts;
}

// ---- Versions

namespace {

// What is fixed for one version. The row's position in the table, not its raw value, ties it to a
// Version::Case.
struct VersionRow {
    float raw;
    int forgebench;
    bool writable;
};

// Rows follow the declaration order of Version::Case, because lookups index by the enum value:
// version_2_1 has value 2 and reads the third row. A new version needs its enum case, a row here
// at the same position, and entries in allCases and fromIntValue.
constexpr std::array<VersionRow, 8> versionTable = {{
    {1.0f, 11, false},
    {2.0f, 12, true},
    {2.1f, 12, false},
    {3.0f, 13, true},
    {4.0f, 14, true},
    {5.0f, 15, true},
    {6.0f, 16, true},
    {7.0f, 26, true},
}};

} // namespace

std::span<const Template::Version> Template::Version::allCases()
{
    // The array is static because the returned span only points at it; a local array would be gone
    // by the time the caller reads it.
    static const std::array<Version, 8> cases = {version_1_0, version_2_0, version_2_1, version_3_0,
                                                 version_4_0, version_5_0, version_6_0, version_7_0};
    return cases;
}

std::optional<Template::Version> Template::Version::fromRawValue(float rawValue)
{
    // Exact float comparison works here since the table holds float literals: 2.1 parsed or
    // narrowed to a float is the same value as 2.1f. There is no rounding to a near version, so
    // 2.5 gives none.
    for (Version v : allCases())
        if (v.rawValue() == rawValue)
            return v;
    return std::nullopt;
}

std::optional<Template::Version> Template::Version::fromIntValue(long long value)
{
    switch (value) {
    case 1: return version_1_0;
    case 2: return version_2_0;
    case 3: return version_3_0;
    case 4: return version_4_0;
    case 5: return version_5_0;
    case 6: return version_6_0;
    case 7: return version_7_0;
    default: return std::nullopt;
    }
}

float Template::Version::rawValue() const { return versionTable[value_].raw; }

std::string Template::Version::description() const
{
    // The float's shortest text, with ".0" for whole numbers.
    std::string text = Platform::formatFloat(rawValue());
    // Whole versions may print without a point: "7" becomes "7.0", while "2.1" is left as it is.
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

int Template::Version::forgebenchVersion() const { return versionTable[value_].forgebench; }
bool Template::Version::canBeWritten() const { return versionTable[value_].writable; }

// ---- Setups

namespace {

Template::Setup::Configurations allPublic()
{
    Template::Setup::Configurations set;
    for (const Symbol::Configuration &c : Symbol::Configuration::publicConfigurations())
        set.insert(c);
    return set;
}

// The three small configurations shared by the variable and system setups; a change here alters
// both.
Template::Setup::Configurations smallMasters()
{
    return {Symbol::Configuration(Symbol::Scale::small, Symbol::Weight::ultralight),
            Symbol::Configuration(Symbol::Scale::small, Symbol::Weight::regular),
            Symbol::Configuration(Symbol::Scale::small, Symbol::Weight::black)};
}

} // namespace

const Template::Setup &Template::Setup::staticSetup()
{
    static const Setup setup{allPublic(), {Symbol::Configuration(Symbol::Scale::medium, Symbol::Weight::regular)}};
    return setup;
}

const Template::Setup &Template::Setup::flattened()
{
    static const Setup setup{allPublic(), allPublic()};
    return setup;
}

const Template::Setup &Template::Setup::variable()
{
    static const Setup setup{smallMasters(), smallMasters()};
    return setup;
}

// Holds the same sets as variable(), so the two compare equal and cannot be told apart by value.
const Template::Setup &Template::Setup::system()
{
    static const Setup setup{smallMasters(), smallMasters()};
    return setup;
}

// Outlines and margins are collected separately, so a configuration can end up in one set and not
// in the other.
Template::Setup Template::Setup::fromSymbol(const SimpleSymbol &symbol)
{
    Setup setup;
    for (const Symbol::Configuration &c : symbol.populatedConfigurations())
        setup.outlineConfigurations.insert(c);
    for (const Symbol::Configuration &c : symbol.configurationsWithMargins())
        setup.marginConfigurations.insert(c);
    return setup;
}

Template::Setup Template::Setup::applying(const Setup &other, bool overrideMargins) const
{
    // Works on a copy, and outlines can only grow. For example, staticSetup().applying(variable(),
    // true) keeps all public outlines and has margins at the three small configurations only; with
    // false, Regular-M stays too, making four.
    Setup result = *this;
    result.outlineConfigurations.insert(other.outlineConfigurations.begin(), other.outlineConfigurations.end());
    if (overrideMargins)
        result.marginConfigurations = other.marginConfigurations;
    else
        result.marginConfigurations.insert(other.marginConfigurations.begin(), other.marginConfigurations.end());
    return result;
}

// ---- Writing options

Template::WritingOptions::WritingOptions(Version version, Version compatibilityVersion,
                                         std::shared_ptr<const FontGroup> fontGroup, LayerTree annotation,
                                         std::optional<Setup> setup, std::optional<double> pointSize,
                                         bool enforceMinimumSetup, bool verboseNodes, bool minified, bool rounded,
                                         bool includePreviewClasses, bool includeTransforms, bool allowPathClipping)
    : version(version), compatibilityVersion(compatibilityVersion), fontGroup(std::move(fontGroup)),
      annotation(std::move(annotation)), setup(std::move(setup)), pointSize(pointSize),
      enforceMinimumSetup(enforceMinimumSetup), verboseNodes(verboseNodes), minified(minified), rounded(rounded),
      includePreviewData(includePreviewClasses), includeTransforms(includeTransforms),
      allowPathClipping(allowPathClipping)
{
}

Template::WritingOptions Template::WritingOptions::withLayerSets(
    Version version, Version compatibilityVersion, std::shared_ptr<const FontGroup> fontGroup,
    const LayerSetsContainer &layerSets, std::optional<Setup> setup, std::optional<double> pointSize,
    bool enforceMinimumSetup, bool verboseNodes, bool minified, bool rounded, bool includePreviewClasses,
    bool includeTransforms, bool allowPathClipping)
{
    // Only the annotation is converted; everything else is passed on in the constructor's order.
    // The five or more neighbouring bools are matched by position alone, so a swapped pair would
    // still compile.
    return WritingOptions(version, compatibilityVersion, std::move(fontGroup), LayerTree(layerSets), std::move(setup),
                          pointSize, enforceMinimumSetup, verboseNodes, minified, rounded, includePreviewClasses,
                          includeTransforms, allowPathClipping);
}

Template::WritingOptions Template::WritingOptions::applying(std::optional<Setup> newSetup) const
{
    // The copy shares the font group with the original through the shared pointer, while the
    // annotation tree and the setup are its own.
    WritingOptions copy = *this;
    copy.setup = std::move(newSetup);
    return copy;
}

// ---- Errors

Template::Error Template::Error::unrecognizedDecoderError(std::exception_ptr underlying, std::string description)
{
    // The message is built from the description before the description is moved into text_; the
    // other way round it would read a moved-from string.
    Error e(Case::unrecognizedDecoderError, "The template reader failed: " + description);
    e.underlying_ = std::move(underlying);
    e.text_ = std::move(description);
    return e;
}

Template::Error Template::Error::missingFonts(std::string text)
{
    Error e(Case::missingFonts, text);
    e.text_ = std::move(text);
    return e;
}

Template::Error Template::Error::nodeNotFound(std::optional<std::string> name)
{
    // The name is optional, so it is tested before it is dereferenced, and moved only once the
    // message has been made.
    Error e(Case::nodeNotFound, name ? "Template node not found: " + *name : std::string("Template node not found"));
    e.text_ = std::move(name);
    return e;
}

namespace {
// Gives an error that wraps a validation result its message. The fallback covers a result that
// failed without listing any error, which would otherwise leave nothing to show.
std::string firstMessage(const TemplateValidationResult &r, const std::string &fallback)
{
    if (!r.errors.empty())
        return r.errors.front().what();
    return fallback;
}
} // namespace

Template::Error Template::Error::couldNotDecode(TemplateValidationResult result)
{
    // The message is copied out of the result first, because the next step moves the result into
    // the error.
    Error e(Case::couldNotDecode, firstMessage(result, "The template could not be read."));
    e.result_ = std::move(result);
    return e;
}

Template::Error Template::Error::invalidSymbol(TemplateValidationResult result)
{
    Error e(Case::invalidSymbol, firstMessage(result, "The symbol cannot be made into a template."));
    e.result_ = std::move(result);
    return e;
}

std::optional<std::string> Template::Error::userDescription() const
{
    // Only couldNotDecode and invalidSymbol set a result, so the other cases end here.
    if (!result_)
        return std::nullopt;
    auto joined = [](const auto &entries) {
        std::string text;
        for (const auto &entry : entries) {
            const std::string description = entry.localizedDescription();
            // Entries without a description are skipped before the separator is added, so "a", ""
            // and "b" give two lines and no blank one between them.
            if (description.empty())
                continue;
            if (!text.empty())
                text += '\n';
            text += description;
        }
        return text;
    };
    const std::string errors = joined(result_->errors);
    const std::string warnings = joined(result_->warnings);
    // Tests the joined text and not the list, so warnings that all lack a description also drop
    // the "Warnings" part. The "Errors" part is always there, even when empty.
    if (warnings.empty())
        return "Errors: " + errors;
    return "Errors: " + errors + "\nWarnings: " + warnings;
}

Template::Error Template::Error::fontNotFound()
{
    return Error(Case::fontNotFound, "The font group has no font at Regular-M.");
}

Template::Error Template::Error::hiddenMulticolorLayer()
{
    return Error(Case::hiddenMulticolorLayer, "A layer has the multicolor colour \"hidden\".");
}

// ---- Minimum version

Template::SymbolFacts Template::SymbolFacts::simple(std::span<const GlyphFacts> glyphs)
{
    SymbolFacts facts;
    std::optional<std::pair<std::optional<double>, std::optional<double>>> firstMargins;
    // Comparing each pair with the first is enough: if none differs from it, all are equal.
    // Margins (10, 10), (10, 10), (12, 10) set marginsDiffer at the third glyph. With no glyphs
    // every fact stays false.
    for (const GlyphFacts &g : glyphs) {
        std::pair<std::optional<double>, std::optional<double>> margins{g.leftMargin, g.rightMargin};
        if (!firstMargins)
            firstMargins = margins;
        else if (*firstMargins != margins)
            facts.marginsDiffer = true;
        facts.hasRotationAnchor = facts.hasRotationAnchor || g.hasRotationAnchor;
        facts.hasClipStrokeKeyframes = facts.hasClipStrokeKeyframes || g.hasClipStrokeKeyframes;
    }
    return facts;
}

Template::SymbolFacts Template::SymbolFacts::of(const Symbol &symbol)
{
    // A symbol without a simple form counts as compound, and no glyphs are examined for it.
    const SimpleSymbol *simpleSymbol = symbol.simple();
    if (!simpleSymbol)
        return compound();
    std::vector<GlyphFacts> glyphs;
    for (const Symbol::Configuration &c : Symbol::Configuration::publicConfigurations()) {
        std::optional<Glyph> g = simpleSymbol->representation(c.continuous(), false);
        // A configuration without a glyph is left out altogether; adding it with absent margins
        // would make marginsDiffer true for a symbol whose real margins all agree.
        if (!g)
            continue;
        glyphs.push_back(GlyphFacts{g->leftMargin(), g->rightMargin(), g->rotateAnchor().has_value(),
                                    !g->path().clipStrokeKeyframes().isEmpty()});
    }
    return simple(glyphs);
}

Template::Version Template::version(const Symbol &symbol, const LayerTree *tree)
{
    return version(SymbolFacts::of(symbol), tree);
}

// The checks run from the highest version to the lowest and the first match wins, so a new rule
// belongs in the block of its version. The read-only versions 1.0 and 2.1 are never returned, so
// the answer can always be written.
Template::Version Template::version(const SymbolFacts &symbol, const LayerTree *tree)
{
    if (symbol.isCompound)
        return Version::version_7_0;

    // True when at least one rendering mode has a layer that meets the condition. It dereferences
    // the tree, so it may only be called after the null check below.
    auto inSomeMode = [&](const std::function<bool(const BaseInfo &)> &where) {
        for (SVGRenderingMode mode : SVGRenderingModes::allCases)
            if (LayerTree::containsLayers(mode, where, tree->layers))
                return true;
        return false;
    };

    // Without a tree only the symbol's own facts count, so 4.0 and 5.0, which depend solely on
    // layers, cannot come out here.
    if (!tree) {
        if (symbol.hasClipStrokeKeyframes)
            return Version::version_7_0;
        if (symbol.hasRotationAnchor)
            return Version::version_6_0;
        if (symbol.marginsDiffer)
            return Version::version_3_0;
        return Version::version_2_0;
    }

    const LayerTree::Nodes &nodes = tree->layers;
    // Each feature is searched for on its own, so one found in a single mode is enough, whatever
    // the other modes hold.
    const bool v7 = inSomeMode([](const BaseInfo &b) { return b.canWiggle; })
        || inSomeMode([](const BaseInfo &b) { return b.canBounce; })
        || inSomeMode([](const BaseInfo &b) { return b.variableDrawRange.has_value(); })
        || inSomeMode([](const BaseInfo &b) { return !b.drawAttachments.empty(); }) || tree->hasCustomGradients()
        || symbol.hasClipStrokeKeyframes;
    if (v7)
        return Version::version_7_0;

    bool nestedTopLevel = false;
    // A single top-level node that is itself a tree is enough to require 6.0.
    for (const LayerTree::LayerNode &n : nodes)
        nestedTopLevel = nestedTopLevel || n.tree() != nullptr;
    const bool v6 = LayerTree::containsTaggedLayers(nodes) || nestedTopLevel
        || inSomeMode([](const BaseInfo &b) { return b.canRotate; }) || symbol.hasRotationAnchor
        || inSomeMode([](const BaseInfo &b) { return b.canBreathe; });
    if (v6)
        return Version::version_6_0;

    bool manyMotionGroups = false;
    // Groups are counted per mode and not added up: one group in each of two modes does not count,
    // two groups in one mode do.
    for (SVGRenderingMode mode : SVGRenderingModes::allCases)
        manyMotionGroups = manyMotionGroups || LayerTree::motionGroups(mode, nodes).size() > 1;
    const bool v5 = manyMotionGroups || LayerTree::containsShapes(nodes)
        || inSomeMode([](const BaseInfo &b) { return b.canPulse; });
    if (v5)
        return Version::version_5_0;

    // Monochrome needs no erase test, since having layers in that mode already requires 4.0.
    const bool v4 = LayerTree::containsLayers(SVGRenderingMode::monochrome, nodes)
        || inSomeMode([](const BaseInfo &b) { return b.variableThreshold.has_value(); })
        || LayerTree::containsEraseLayers(SVGRenderingMode::multicolor, nodes)
        || LayerTree::containsEraseLayers(SVGRenderingMode::hierarchical, nodes);
    if (v4)
        return Version::version_4_0;

    // An empty tree is treated like no tree at this point: with equal margins it still gives 2.0,
    // while any node raises the answer to 3.0.
    if (!nodes.empty() || symbol.marginsDiffer)
        return Version::version_3_0;
    return Version::version_2_0;
}

} // namespace VexillaLib
