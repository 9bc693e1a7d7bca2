/*
 * Resolves colour names by trying the special names first, then custom names, then the rows parsed
 * from the colour table. The lookup with a hierarchy level builds on the plain one and scales the
 * alpha of its result by a percentage from the same row. A remapped mapper renames and then
 * forwards to the mapper it wraps. One shared mapper is built on first use from table bytes that
 * are also loaded once, and nullopt tells the caller to use a fallback.
 */
#include "TessaryShared/rendering/ColorNameMapper.h"

#include "platform/support/Log.h"

namespace TessaryShared {

namespace {

const Platform::Logger &renderingLog()
{
    static const Platform::Logger logger("com.orthane.Tessary", "rendering");
    return logger;
}

std::optional<SystemAppearance::Mode> backgroundMode(const std::optional<ColorName> &background)
{
    // An absent background equals neither name, so it falls through to nullopt just as an
    // unrelated colour name does.
    if (background == ColorName::lightSymbolBackground)
        return SystemAppearance::Mode::light;
    if (background == ColorName::darkSymbolBackground)
        return SystemAppearance::Mode::dark;
    return std::nullopt;
}

int percentFor(const std::map<HierarchyLevel, int> &opacities, HierarchyLevel level)
{
    // A level without an entry counts as 100 percent, which leaves the alpha unchanged.
    auto found = opacities.find(level);
    return found == opacities.end() ? 100 : found->second;
}

} // namespace

RemappedColorNameMapper ColorNameMapperProtocol::remappingColorNames(std::function<ColorName(const ColorName &)> remap) const
{
    // Wrapping a copy lets the result outlive this mapper. When remappings are chained, the one
    // added last sees the name first.
    return RemappedColorNameMapper(copy(), std::move(remap));
}

std::optional<PlatformColor> RemappedColorNameMapper::platformColor(const ColorName &name,
                                                                    const std::optional<ColorName> &backgroundAppearance) const
{
    return wrapped_->platformColor(remap_(name), backgroundAppearance);
}

std::optional<PlatformColor> RemappedColorNameMapper::platformColor(const ColorName &name, HierarchyLevel hierarchyLevel,
                                                                    const std::optional<ColorName> &backgroundAppearance) const
{
    // The renamed colour also decides which row supplies the hierarchy percentages.
    return wrapped_->platformColor(remap_(name), hierarchyLevel, backgroundAppearance);
}

std::shared_ptr<const ColorNameMapperProtocol> RemappedColorNameMapper::copy() const
{
    // Copies the remap function but shares the wrapped mapper.
    return std::make_shared<RemappedColorNameMapper>(*this);
}

ColorNameMapper::ColorNameMapper(std::string_view systemColorsCSVData)
{
    try {
        csvRows_ = SystemColorsCSVRow::rows(systemColorsCSVData);
    } catch (const SystemColorsError &error) {
        // Without the table only system colour names go unresolved; callers
        // fall back to their own default colour.
        renderingLog().error("System colours unavailable: %s", error.what());
    }
    // When a name occurs in several rows, the last one wins. Indices are stored rather than
    // pointers because they stay valid when a mapper is copied along with its rows.
    for (std::size_t i = 0; i < csvRows_.size(); ++i) {
        if (csvRows_[i].brintelName)
            csvLookup_.insert_or_assign(*csvRows_[i].brintelName, i);
    }
}

const QByteArray &ColorNameMapper::systemColorsCSVData()
{
    // The result of the first load is kept for the life of the process, so a missing table is
    // logged once and not looked for again.
    static const QByteArray data = [] {
        auto bytes = FrameworkResources::data("colors.csv");
        if (!bytes) {
            renderingLog().error("The framework's system-colour table is missing.");
            return QByteArray();
        }
        return *bytes;
    }();
    return data;
}

std::shared_ptr<const ColorNameMapper> ColorNameMapper::sharedPointer()
{
    static const std::shared_ptr<const ColorNameMapper> mapper = std::make_shared<const ColorNameMapper>(
        std::string_view(systemColorsCSVData().constData(), static_cast<std::size_t>(systemColorsCSVData().size())));
    return mapper;
}

const ColorNameMapper &ColorNameMapper::shared() { return *sharedPointer(); }

std::shared_ptr<const ColorNameMapperProtocol> ColorNameMapper::copy() const
{
    // The shared mapper never changes: hand out the one instance.
    if (this == &shared())
        return sharedPointer();
    return std::make_shared<ColorNameMapper>(*this);
}

const SystemColorsCSVRow *ColorNameMapper::csvRow(const ColorName &brintelName) const
{
    // The pointer leads into this mapper's own rows and must not outlive them.
    auto found = csvLookup_.find(brintelName);
    return found == csvLookup_.end() ? nullptr : &csvRows_[found->second];
}

std::optional<PlatformColor> ColorNameMapper::platformColor(const ColorName &name,
                                                            const std::optional<ColorName> &backgroundAppearance) const
{
    // The names handled before the table lookup take precedence, so a table row with one of these
    // names has no effect on the colour returned here.
    if (name == ColorName::defaultSymbolBackground) {
        if (backgroundAppearance == ColorName::lightSymbolBackground)
            return FrameworkResources::namedColor("Light Symbol Background");
        if (backgroundAppearance == ColorName::darkSymbolBackground)
            return FrameworkResources::namedColor("Dark Symbol Background");
        return defaultSymbolBackgroundColor();
    }
    if (name == ColorName::darkSymbolBackground)
        return FrameworkResources::namedColor("Dark Symbol Background");
    if (name == ColorName::lightSymbolBackground)
        return FrameworkResources::namedColor("Light Symbol Background");
    if (auto custom = ColorName::parseCustom(name.rawValue))
        return PlatformColor(custom->components.gkColor(custom->colorSpace));
    if (name == ColorName::controlAccentColor || name == ColorName::tintColor)
        return PlatformColor::accentColor();
    if (name == ColorName::white)
        return PlatformColor::white();
    if (name == ColorName::black)
        return PlatformColor::black();

    const SystemColorsCSVRow *row = csvRow(name);
    if (!row)
        return std::nullopt; // unknown: the caller's fallback colour applies
    std::optional<SystemAppearance> appearance;
    // Without a light or dark background the appearance stays empty, and the row is asked for a
    // colour that is not tied to one mode.
    if (auto mode = backgroundMode(backgroundAppearance))
        appearance = SystemAppearance(*mode, false, false);
    return row->platformColor(appearance);
}

std::optional<PlatformColor> ColorNameMapper::platformColor(const ColorName &name, HierarchyLevel hierarchyLevel,
                                                            const std::optional<ColorName> &backgroundAppearance) const
{
    const SystemColorsCSVRow *row = csvRow(name);
    // A name without a row, such as a custom one, takes the default percentages, so hierarchy
    // levels work for it too.
    int light = percentFor(row ? row->lightHierarchicalOpacities : defaultHierarchicalOpacities(), hierarchyLevel);
    int dark = percentFor(row ? row->darkHierarchicalOpacities : defaultHierarchicalOpacities(), hierarchyLevel);
    auto mode = backgroundMode(backgroundAppearance);
    if (!mode) {
        auto base = platformColor(name, std::nullopt);
        if (!base)
            return std::nullopt;
        // The two percentages can differ, so with no background known both are kept. With 50 for
        // light and 60 for dark, the pair holds the base colour with its alpha times 0.5 and times
        // 0.6.
        return PlatformColor::lightDark(base->multipliedAlpha(light / 100.0), base->multipliedAlpha(dark / 100.0));
    }
    auto base = platformColor(name, backgroundAppearance);
    if (!base)
        return std::nullopt;
    // Dividing by 100.0 keeps the fraction; in integer division 50 / 100 would be 0 and the colour
    // would vanish.
    return base->multipliedAlpha((*mode == SystemAppearance::Mode::dark ? dark : light) / 100.0);
}

} // namespace TessaryShared
