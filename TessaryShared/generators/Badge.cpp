/*
 * Holds the fixed table of badges and turns a row of it into annotation layers. A lookup by name
 * hands out a copy of a row; that row builds eraser, platter and content layers from the subpath
 * indices its caller supplies, and can wrap them in a group named by its key. Each of these layers
 * carries "_badge" and the name component, the same pair of tags that the badge tags modifier
 * appends. The table is built on first use and then shared as constant data.
 */
#include "TessaryShared/generators/Badge.h"

#include "platform/support/Text.h"

namespace TessaryShared {

namespace {

using Info = UnifiedLayerInfo;
using Mode = Info::MonochromeMode;
using Level = Info::UnifiedHierarchyLevel;

constexpr std::string_view badgePrefix = "badge.";
constexpr const char *badgeTag = "_badge";

// A row that stops before the last two arguments has no scalars. BadgeAnnotationGenerator::make
// then has no composite scalar to fetch a badge symbol with, and detects the badge among the
// subpaths instead.
Badge row(const char *key, std::optional<std::int64_t> platterCount, const ColorName &platterColor,
          std::set<std::string> aliases = {}, std::optional<char32_t> nonComposite = std::nullopt,
          std::optional<char32_t> composite = std::nullopt)
{
    return Badge{key, platterCount, platterColor, std::move(aliases), nonComposite, composite};
}

// One layer of a badge: the shared tags and flags, the mode parts given.
AnnotationComponent badgeLayer(const SubpathIndexSet &subpaths, const std::vector<std::string> &tags, Mode mode,
                               const ColorName &multicolor, Level hierarchical, bool canPulse)
{
    Info info;
    info.monochrome = mode;
    info.multicolor = Info::MulticolorInfo(multicolor, Percentage::oneHundred);
    info.hierarchical = hierarchical;
    // One mode fills both fields, so a layer that erases in monochrome has the erasing behaviour
    // in its shape group too.
    info.shapeGroupBehavior = mode;
    info.tags = tags;
    info.canPulse = canPulse;
    return component(Layer<Info>(std::move(info), subpaths), LayerTree<Info>::newID());
}

} // namespace

const Badge &Badge::plus()
{
    static const Badge value = row("badge.plus", 1, ColorName::systemGreenColor, {}, 0x10275A, 0x1027D2);
    return value;
}

const std::vector<Badge> &Badge::knownCases()
{
    // Initialised once, on the first call, even if several threads arrive together; later calls
    // return a reference to the same vector.
    static const std::vector<Badge> cases = [] {
        const ColorName &tint = ColorName::tintColor;
        const ColorName &red = ColorName::systemRedColor;
        const ColorName &orange = ColorName::systemOrangeColor;
        const ColorName &blue = ColorName::systemBlueColor;
        const std::nullopt_t none = std::nullopt;
        return std::vector<Badge>{
            row("badge.arrow.down", 1, tint, {"arrowDown"}, 0x102767, 0x1027DF),
            row("badge.arrow.up", 1, tint, {"arrowUp"}, 0x102766, 0x1027DE),
            row("badge", none, red, {}, 0x102759, 0x1027D1),
            plus(),
            row("badge.minus", 1, red, {}, 0x10275B, 0x1027D3),
            row("badge.questionmark", 1, orange, {"questionMark"}, 0x10275C, 0x1027D4),
            row("badge.questionmark.ar", 1, orange, {"questionMarkAR"}, 0x10275D, 0x1027D5),
            row("badge.checkmark", 1, blue, {"checkMark"}, 0x10275E, 0x1027D6),
            row("badge.xmark", 1, red, {"xMark"}, 0x10275F, 0x1027D7),
            row("badge.exclamationmark", 1, red, {"exclamationMark"}, 0x102760, 0x1027D8),
            row("badge.ellipsis", 1, tint, {}, 0x102761, 0x1027D9),
            row("badge.clock", 1, tint, {}, 0x102762, 0x1027DA),
            row("badge.person.crop", 1, tint, {"personCrop"}, 0x102763, 0x1027DB),
            row("trianglebadge.exclamationmark", 1, ColorName::systemYellowColor, {"triangleExclamationMark"},
                0x10276B, 0x1027E3),
            row("badge.play", 1, tint, {}, 0x102764, 0x1027DC),
            row("badge.pause", 1, tint, {}, 0x102765, 0x1027DD),
            row("badge.gearshape", none, tint, {"gearshape"}, 0x10276A, 0x1027E2),
            row("badge.arrow.forward", 1, tint, {"arrowForward"}),
            row("badge.sparkles", none, tint, {}, 0x102895, 0x102896),
            row("badge.sparkles.alt", none, tint, {}, 0x102CA2, 0x102CA3),
            row("badge.shield.checkmark", 1, tint, {"shieldCheckmark"}),
            row("badge.shield.exclamationmark", 1, tint, {"shieldExclamationMark"}),
            row("badge.shield.half.filled", none, tint, {"shieldHalfFilled"}),
            row("badge.location", 1, blue, {}, 0x102893, 0x102894),
            row("badge.automatic", 1, tint),
            row("badge.record", none, tint),
            row("badge.pin.point.of.interest", none, tint, {"pinPointOfInterest"}, 0x102897, 0x102898),
            row("badge.app.2.stack.3d", none, tint, {"app2Stack3D"}),
            row("badge.key", none, tint),
            row("badge.hourglass", none, ColorName::systemIndigoColor),
            row("badge.heart", 1, red),
            row("badge.camera", none, tint),
            row("badge.video", none, tint),
            row("badge.nimbra", 1, ColorName::systemCyanColor),
            row("badge.wifi", none, tint, {}, 0x10288F, 0x102890),
            row("badge.chronelle", none, tint),
        };
    }();
    return cases;
}

std::optional<Badge> Badge::known(std::string_view named)
{
    // "badge.arrow.down", "arrow.down" and "arrowDown" all find the first row, by key, name
    // component and alias in turn. The alias set holds std::string, hence the conversion for its
    // lookup.
    for (const Badge &badge : knownCases())
        if (named == badge.key.rawValue || named == badge.nameComponent() || badge.aliases.contains(std::string(named)))
            return badge;
    return std::nullopt;
}

std::string Badge::Key::nameComponent() const
{
    const std::string &raw = rawValue;
    // The prefix includes the dot, so "badge" does not match and comes back whole, while
    // "badge.arrow.down" loses six characters and gives "arrow.down".
    if (!raw.starts_with(badgePrefix))
        return raw;
    return raw.substr(badgePrefix.size());
}

// "badge.arrow.down" gives "badge", "arrow" and "down"; unlike nameComponent, this keeps the
// prefix.
std::vector<std::string> Badge::nameSuffixComponents() const { return Platform::splitAt(key.rawValue, '.'); }

AnnotationComponents Badge::layerComponents(const BadgeSubpathIndices &indices) const
{
    const std::vector<std::string> tags{badgeTag, nameComponent()};
    // These two layers are made even when their index sets are empty. The eraser is the one layer
    // that cannot pulse.
    AnnotationComponents layers{
        badgeLayer(indices.eraser, tags, Mode::erase, ColorName::unifiedErase, Level::erase, false),
        badgeLayer(indices.platter, tags, Mode::draw, platterColorName, Level::primary, true),
    };
    // Content is empty for a detected badge without a platter count, since detectBadge then gives
    // every remaining subpath to the platter. Where there is content, it is erased in monochrome
    // but white in multicolour.
    if (!indices.content.empty())
        layers.push_back(badgeLayer(indices.content, tags, Mode::erase, ColorName::white, Level::erase, true));
    return layers;
}

AnnotationComponent Badge::makeComponent(const BadgeSubpathIndices &with) const
{
    // Made in its own statement, so the group's id is drawn before those of its layers, whatever
    // order the call's arguments are evaluated in.
    std::string id = LayerTree<Info>::newID();
    return component(LayerGroup{key.rawValue, true}, std::move(id), layerComponents(with));
}

std::pair<std::string, std::optional<std::string>> Badge::Key::generatedBranch() const
{
    // The whole key is compared, so plain "badge.questionmark" falls through to the last line and
    // names its own branch without a locale.
    if (rawValue == "badge.questionmark.ar")
        return {"badge.questionmark", "ar"};
    if (rawValue == "badge.sparkles.alt")
        return {"badge.sparkles", std::nullopt};
    return {rawValue, std::nullopt};
}

} // namespace TessaryShared

std::size_t std::hash<TessaryShared::Badge>::operator()(const TessaryShared::Badge &b) const noexcept
{
    std::size_t seed = std::hash<TessaryShared::Badge::Key>{}(b.key);
    auto mix = [&seed](std::size_t v) { TessaryShared::MetricsHashing::combine(seed, v); };
    // Adding 1 keeps a stored 0 apart from an absent value where integers hash to themselves: a
    // count of 0 mixes in 1, no count mixes in 0.
    mix(b.platterSubpathIndexCount ? std::hash<std::int64_t>{}(*b.platterSubpathIndexCount) + 1 : 0);
    mix(std::hash<std::string>{}(b.platterColorName.rawValue));
    // The set iterates in sorted order, so equal alias sets are mixed in the same sequence and
    // equal badges get equal hashes.
    for (const std::string &alias : b.aliases)
        mix(std::hash<std::string>{}(alias));
    mix(b.nonCompositePUA ? std::hash<char32_t>{}(*b.nonCompositePUA) + 1 : 0);
    mix(b.compositePUA ? std::hash<char32_t>{}(*b.compositePUA) + 1 : 0);
    return seed;
}
