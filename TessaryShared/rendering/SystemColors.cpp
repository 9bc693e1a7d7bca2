/*
 * Reads colour tables stored as CSV and turns their cells into colours that can vary by mode,
 * contrast and vibrancy. A cell passes through parseAppearanceCell into either a
 * SystemColorsCSVRow or the named-colour map, then becomes a PlatformColor, which yields a
 * concrete GkColor only when resolved for an appearance. The titles built by SystemAppearance tie
 * the table columns to the eight appearances. Named colours, images, the default background and
 * the selectable names are computed on first use and kept for the life of the process.
 */
#include "TessaryShared/rendering/SystemColors.h"

#include "TessaryShared/rendering/ColorNameMapper.h"
#include "platform/raster/Png.h"
#include "platform/support/Csv.h"
#include "platform/support/Log.h"
#include "platform/support/Text.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

// The compiled-in resources live in the static component; registering them
// from here keeps the linker from dropping them.
static void registerFrameworkResources()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so this function stands at file scope.
    // The static makes registration run once, even when several threads arrive together.
    static const bool registered = [] {
        Q_INIT_RESOURCE(TessaryShared);
        return true;
    }();
    (void)registered;
}

namespace TessaryShared {

namespace {

const Platform::Logger &renderingLog()
{
    static const Platform::Logger logger("com.orthane.Tessary", "rendering");
    return logger;
}

// An unsigned 8-bit decimal number, or 0.
std::uint8_t byteOrZero(std::string_view text)
{
    // from_chars stops at the first character that is not a digit, so the end check is what turns
    // "12x" into 0. "256" parses but is out of range and gives 0 as well.
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 255)
        return 0;
    return static_cast<std::uint8_t>(value);
}

} // namespace

// --- SystemAppearance ---------------------------------------------------

const std::array<SystemAppearance, 8> &SystemAppearance::allCases()
{
    static const std::array<SystemAppearance, 8> cases{
        SystemAppearance(Mode::light, false, false), SystemAppearance(Mode::light, false, true),
        SystemAppearance(Mode::light, true, false),  SystemAppearance(Mode::light, true, true),
        SystemAppearance(Mode::dark, false, false),  SystemAppearance(Mode::dark, false, true),
        SystemAppearance(Mode::dark, true, false),   SystemAppearance(Mode::dark, true, true),
    };
    return cases;
}

// The colour tables are searched by this text, so it must match their column headings. Dark,
// vibrant and increased contrast gives "Dark Vibrant Increased Contrast".
std::string SystemAppearance::columnTitle() const
{
    std::string title = mode == Mode::dark ? "Dark" : "Light";
    if (isVibrant)
        title += " Vibrant";
    title += hasIncreasedContrast ? " Increased Contrast" : " Standard";
    return title;
}

std::string_view SystemAppearance::vyAppearanceName() const
{
    static constexpr std::string_view names[8] = {
        "light", "vibrant-light", "high-contrast-light", "high-contrast-vibrant-light",
        "dark",  "vibrant-dark",  "high-contrast-dark",  "high-contrast-vibrant-dark",
    };
    // The traits act as bits 4, 2 and 1 into the table above, so its order is tied to this sum.
    // Dark with increased contrast and no vibrancy is 4 + 2 + 0 = 6, "high-contrast-dark".
    int index = (mode == Mode::dark ? 4 : 0) + (hasIncreasedContrast ? 2 : 0) + (isVibrant ? 1 : 0);
    return names[index];
}

// --- PlatformColor ------------------------------------------------------

struct PlatformColor::LightDark {
    // Each half is a whole PlatformColor and may itself vary by appearance. The pair is held
    // through a shared pointer because a class cannot contain itself by value; it is const, so
    // copies can share it.
    PlatformColor light;
    PlatformColor dark;
};

PlatformColor PlatformColor::perAppearance(AppearanceColors colors) { return PlatformColor(Value(std::move(colors))); }

PlatformColor PlatformColor::lightDark(PlatformColor light, PlatformColor dark)
{
    return PlatformColor(Value(std::make_shared<const LightDark>(LightDark{std::move(light), std::move(dark)})));
}

// A fixed colour ignores the appearance, a list picks its nearest entry, and a pair chooses a half
// by mode and resolves it with the same appearance, so the recursion ends at a fixed colour or a
// list.
GkColor PlatformColor::resolved(const SystemAppearance &appearance) const
{
    if (const GkColor *fixed = std::get_if<GkColor>(&value_))
        return *fixed;
    if (const AppearanceColors *colors = std::get_if<AppearanceColors>(&value_)) {
        const GkColor *best = nullptr;
        int bestScore = -1;
        for (const auto &[candidate, color] : *colors) {
            if (candidate.mode != appearance.mode)
                continue;
            // A contrast match outweighs a vibrancy match. When dark, vibrant, increased contrast
            // is wanted, a dark, plain, increased entry scores 2 and beats a dark, vibrant,
            // standard one with 1.
            int score = (candidate.hasIncreasedContrast == appearance.hasIncreasedContrast ? 2 : 0) +
                        (candidate.isVibrant == appearance.isVibrant ? 1 : 0);
            // Starting from -1 lets an entry that matches in mode alone, with score 0, still be
            // chosen.
            if (score > bestScore) {
                bestScore = score;
                best = &color;
            }
        }
        // Entries of the other mode are never borrowed: a list holding only light colours resolves
        // to black in dark mode.
        return best ? *best : GkColor::black();
    }
    const auto &pair = *std::get<std::shared_ptr<const LightDark>>(value_);
    return appearance.mode == SystemAppearance::Mode::dark ? pair.dark.resolved(appearance)
                                                           : pair.light.resolved(appearance);
}

// Scales the alpha but keeps the form of the value, so the result still follows the appearance. An
// alpha of 0.8 times 0.5 gives 0.4, and times 2 is held at 1. A product that is not finite gives
// 0, since std::clamp would let NaN through.
PlatformColor PlatformColor::multipliedAlpha(double factor) const
{
    // Table opacities outside 0...100 % give an alpha of 0 or 1, never beyond.
    auto scaled = [factor](double alpha) { return std::isfinite(alpha * factor) ? std::clamp(alpha * factor, 0.0, 1.0) : 0.0; };
    if (const GkColor *fixed = std::get_if<GkColor>(&value_))
        return PlatformColor(fixed->withAlpha(scaled(fixed->alpha)));
    if (const AppearanceColors *colors = std::get_if<AppearanceColors>(&value_)) {
        AppearanceColors scaledColors = *colors;
        for (auto &entry : scaledColors)
            entry.second.alpha = scaled(entry.second.alpha);
        return perAppearance(std::move(scaledColors));
    }
    const auto &pair = *std::get<std::shared_ptr<const LightDark>>(value_);
    return lightDark(pair.light.multipliedAlpha(factor), pair.dark.multipliedAlpha(factor));
}

// Colours of different forms are unequal even if they would resolve alike. Pairs are compared by
// their halves, because the variant's own comparison would look at the shared pointers and tell
// apart equal pairs built separately.
bool operator==(const PlatformColor &a, const PlatformColor &b)
{
    if (a.value_.index() != b.value_.index())
        return false;
    if (auto *pa = std::get_if<std::shared_ptr<const PlatformColor::LightDark>>(&a.value_)) {
        auto &pb = std::get<std::shared_ptr<const PlatformColor::LightDark>>(b.value_);
        return (*pa)->light == pb->light && (*pa)->dark == pb->dark;
    }
    return a.value_ == b.value_;
}

// --- Table rows ---------------------------------------------------------

const std::map<HierarchyLevel, int> &defaultHierarchicalOpacities()
{
    static const std::map<HierarchyLevel, int> defaults{
        {HierarchyLevel::primary, 100}, {HierarchyLevel::secondary, 50}, {HierarchyLevel::tertiary, 25}};
    return defaults;
}

// Reads red, green, blue and an optional opacity in percent: "255, 128, 0, 50" gives that colour
// at 0.5. Fewer than three parts give nothing, and parts after the fourth are ignored. A part that
// is not a number from 0 to 255 counts as 0 and does not reject the cell.
std::optional<AppearanceCell> parseAppearanceCell(std::string_view cell)
{
    if (Platform::Csv::isMissing(cell))
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (true) {
        std::size_t comma = cell.find(',', at);
        parts.push_back(Platform::trimmed(cell.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at)));
        if (comma == std::string_view::npos)
            break;
        at = comma + 1;
    }
    if (parts.size() < 3)
        return std::nullopt;
    AppearanceCell result;
    result.rgb = RGBComponents(byteOrZero(parts[0]), byteOrZero(parts[1]), byteOrZero(parts[2]));
    // A left-out opacity stays unset, which the colour builders below treat as fully opaque. A
    // value of 120 is capped to 100 and gives 1.0.
    if (parts.size() >= 4)
        result.opacity = static_cast<float>(std::min<unsigned>(byteOrZero(parts[3]), 100)) / 100.0f;
    return result;
}

// Returns rows in table order, or throws SystemColorsError on empty input, unparsable CSV, or a
// flag or opacity cell of the wrong type. Rows lacking either name are left out, so the result can
// be shorter than the table.
std::vector<SystemColorsCSVRow> SystemColorsCSVRow::rows(std::string_view csvData)
{
    if (csvData.empty())
        throw SystemColorsError(SystemColorsError::Case::emptyData, "The system-colour table is empty.");
    Platform::CsvTable table;
    try {
        table = Platform::CsvTable::parse(csvData);
    } catch (const Platform::CsvError &error) {
        throw SystemColorsError(SystemColorsError::Case::malformedTable,
                                "The system-colour table is not valid CSV (line " + std::to_string(error.line()) +
                                    "): " + error.what());
    }
    auto nameColumn = table.columnIndex("Color Name");
    auto readyColumn = table.columnIndex("Tessary App Ready");
    auto brintelColumn = table.columnIndex("Brintel Color Name");
    std::vector<std::pair<SystemAppearance, std::optional<std::size_t>>> appearanceColumns;
    for (const SystemAppearance &appearance : SystemAppearance::allCases())
        appearanceColumns.emplace_back(appearance, table.columnIndex(appearance.columnTitle()));
    struct LevelColumn {
        HierarchyLevel level;
        std::optional<std::size_t> light, dark;
    };
    const std::array<LevelColumn, 3> levelColumns{{
        {HierarchyLevel::primary, table.columnIndex("Light Primary"), table.columnIndex("Dark Primary")},
        {HierarchyLevel::secondary, table.columnIndex("Light Secondary"), table.columnIndex("Dark Secondary")},
        {HierarchyLevel::tertiary, table.columnIndex("Light Tertiary"), table.columnIndex("Dark Tertiary")},
    }};

    // The index counts data rows from 0, while the message counts from 1 and includes the heading:
    // index 0 is reported as row 2.
    auto invalid = [&](std::size_t row, std::string_view column) {
        return SystemColorsError(SystemColorsError::Case::invalidCell,
                                 "The system-colour table has an invalid \"" + std::string(column) + "\" cell in row " +
                                     std::to_string(row + 2) + ".");
    };
    auto integerCell = [&](std::size_t row, std::optional<std::size_t> column, std::string_view title) -> std::optional<int> {
        if (table.isMissing(row, column))
            return std::nullopt;
        auto value = table.integer(row, column);
        // The range test has to come before the cast, which would otherwise change a value that
        // does not fit an int.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            throw invalid(row, title);
        return static_cast<int>(*value);
    };

    std::vector<SystemColorsCSVRow> rows;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        // Type checks cover every row, skipped or not: a cell that does not
        // fit its column makes the table unreadable.
        bool ready = false;
        if (!table.isMissing(row, readyColumn)) {
            auto flag = table.boolean(row, readyColumn);
            if (!flag)
                throw invalid(row, "Tessary App Ready");
            ready = *flag;
        }
        // Each row starts from a fresh copy of the defaults, and a missing cell leaves its level
        // alone. A row with only "Dark Secondary" set, to 40, ends with dark 100, 40, 25 and light
        // 100, 50, 25.
        std::map<HierarchyLevel, int> light = defaultHierarchicalOpacities();
        std::map<HierarchyLevel, int> dark = defaultHierarchicalOpacities();
        for (const LevelColumn &columns : levelColumns) {
            if (auto v = integerCell(row, columns.light, "Light hierarchical opacity"))
                light[columns.level] = *v;
            if (auto v = integerCell(row, columns.dark, "Dark hierarchical opacity"))
                dark[columns.level] = *v;
        }

        auto name = table.text(row, nameColumn);
        auto brintel = table.text(row, brintelColumn);
        if (!name || !brintel)
            continue;
        SystemColorsCSVRow out;
        out.name = ColorName(*name);
        out.isReadyForTessaryApp = ready;
        out.brintelName = ColorName(*brintel);
        for (const auto &[appearance, column] : appearanceColumns) {
            auto raw = table.rawCell(row, column);
            if (!raw)
                continue;
            // Unlike a bad flag or percentage, a colour cell that gives no colour is no error: the
            // appearance gets no entry, and platformColor later falls back to the nearest one. An
            // opacity is stored only beside an rgb value.
            if (auto cell = parseAppearanceCell(*raw)) {
                out.brintelRGBValuesByAppearance[appearance] = cell->rgb;
                if (cell->opacity)
                    out.brintelOpacitiesByAppearance[appearance] = *cell->opacity;
            }
        }
        out.lightHierarchicalOpacities = std::move(light);
        out.darkHierarchicalOpacities = std::move(dark);
        rows.push_back(std::move(out));
    }
    return rows;
}

// An exact cell gives a fixed colour, which no longer reacts to the appearance it is resolved for.
// Otherwise the varying colour is returned and the nearest match is found when it is resolved.
PlatformColor SystemColorsCSVRow::platformColor(const std::optional<SystemAppearance> &appearance) const
{
    if (appearance) {
        auto rgb = brintelRGBValuesByAppearance.find(*appearance);
        if (rgb != brintelRGBValuesByAppearance.end()) {
            auto alpha = brintelOpacitiesByAppearance.find(*appearance);
            GkColor color = rgb->second.sRGBColor();
            color.alpha = alpha == brintelOpacitiesByAppearance.end() ? 1.0 : alpha->second;
            return PlatformColor(color);
        }
    }
    return platformColor();
}

// The map holds at most one entry per appearance, so no two tie in resolved. A row without colour
// cells gives an empty list, which resolves to black.
PlatformColor SystemColorsCSVRow::platformColor() const
{
    PlatformColor::AppearanceColors colors;
    for (const auto &[appearance, rgb] : brintelRGBValuesByAppearance) {
        auto alpha = brintelOpacitiesByAppearance.find(appearance);
        GkColor color = rgb.sRGBColor();
        color.alpha = alpha == brintelOpacitiesByAppearance.end() ? 1.0 : alpha->second;
        colors.emplace_back(appearance, color);
    }
    return PlatformColor::perAppearance(std::move(colors));
}

// --- Framework resources ------------------------------------------------

std::optional<QByteArray> FrameworkResources::data(std::string_view name)
{
    // Registration has to come before the open, which finds ":/" paths only among registered
    // resources.
    registerFrameworkResources();
    QFile file(QStringLiteral(":/TessaryShared/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

namespace {

// "named-colors.csv": a "Name" column and the eight appearance columns.
const std::map<std::string, PlatformColor, std::less<>> &namedColors()
{
    // Failures are kept too: a missing table is logged once and leaves the map empty for the rest
    // of the process. std::less<> lets namedColor search by string_view without building a string.
    static const std::map<std::string, PlatformColor, std::less<>> colors = [] {
        std::map<std::string, PlatformColor, std::less<>> out;
        auto bytes = FrameworkResources::data("named-colors.csv");
        if (!bytes) {
            renderingLog().error("The framework's named colours are missing.");
            return out;
        }
        try {
            auto table = Platform::CsvTable::parse(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
            auto nameColumn = table.columnIndex("Name");
            for (std::size_t row = 0; row < table.rowCount(); ++row) {
                auto name = table.text(row, nameColumn);
                if (!name)
                    continue;
                PlatformColor::AppearanceColors entries;
                for (const SystemAppearance &appearance : SystemAppearance::allCases()) {
                    auto raw = table.rawCell(row, table.columnIndex(appearance.columnTitle()));
                    if (!raw)
                        continue;
                    if (auto cell = parseAppearanceCell(*raw)) {
                        GkColor color = cell->rgb.sRGBColor();
                        color.alpha = cell->opacity.value_or(1.0f);
                        entries.emplace_back(appearance, color);
                    }
                }
                // A row without a usable cell is left out, so namedColor returns nothing for it
                // instead of a colour that resolves to black. When a name repeats, the later
                // usable row wins.
                if (!entries.empty())
                    out.insert_or_assign(*name, PlatformColor::perAppearance(std::move(entries)));
            }
        } catch (const Platform::CsvError &error) {
            renderingLog().error("The framework's named colours cannot be read: %s", error.what());
        }
        return out;
    }();
    return colors;
}

} // namespace

std::optional<PlatformColor> FrameworkResources::namedColor(std::string_view name)
{
    const auto &colors = namedColors();
    auto found = colors.find(name);
    if (found == colors.end())
        return std::nullopt;
    return found->second;
}

const std::optional<Platform::RasterImage> &FrameworkResources::rasterImage(std::string_view name)
{
    // Few images, each read once and kept: the map's entries never move.
    static std::mutex mutex;
    static std::map<std::string, std::optional<Platform::RasterImage>, std::less<>> images;
    // The lock is held through reading and decoding, so two threads cannot decode the same image
    // twice. The returned reference outlives the lock because entries are never removed or
    // changed.
    const std::lock_guard lock(mutex);
    if (auto found = images.find(name); found != images.end())
        return found->second;
    // A missing image is stored as an empty optional, so later calls do not look for it again.
    std::optional<Platform::RasterImage> image;
    if (auto bytes = FrameworkResources::data(std::string(name) + ".png"))
        image = Platform::Png::decode(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    return images.emplace(std::string(name), std::move(image)).first->second;
}

const PlatformColor &defaultSymbolBackgroundColor()
{
    static const PlatformColor color = [] {
        // Each half is resolved with an appearance of its own mode, so the dark colour is read
        // from its Dark columns only. Each half falls back to the text background independently.
        auto light = FrameworkResources::namedColor("Light Symbol Background");
        auto dark = FrameworkResources::namedColor("Dark Symbol Background");
        return PlatformColor::lightDark(light ? *light : PlatformColor::textBackgroundColor(),
                                        dark ? *dark : PlatformColor::textBackgroundColor());
    }();
    return color;
}

const std::vector<ColorName> &selectableSystemColorNames()
{
    static const std::vector<ColorName> names = [] {
        std::vector<ColorName> out;
        // Names keep the order of csvRows, and duplicates stay. The list is a snapshot taken on
        // the first call.
        for (const SystemColorsCSVRow &row : ColorNameMapper::shared().csvRows()) {
            if (row.isReadyForTessaryApp && row.brintelName)
                out.push_back(*row.brintelName);
        }
        return out;
    }();
    return names;
}

} // namespace TessaryShared
