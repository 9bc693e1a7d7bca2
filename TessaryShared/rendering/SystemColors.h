// Appearances, platform colours that follow the appearance, the rows of the
// system-colour table, and the framework's own colour and image resources.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "platform/raster/RasterImage.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QColor;
class QPalette;

namespace TessaryShared {

struct SystemAppearance {
    enum class Mode { light, dark };

    Mode mode = Mode::light;
    bool hasIncreasedContrast = false;
    bool isVibrant = false;

    SystemAppearance() = default;
    constexpr SystemAppearance(Mode mode, bool hasIncreasedContrast, bool isVibrant)
        : mode(mode), hasIncreasedContrast(hasIncreasedContrast), isVibrant(isVibrant) {}

    // light before dark, then without before with increased contrast, then
    // not vibrant before vibrant.
    static const std::array<SystemAppearance, 8> &allCases();
    static constexpr std::array<Mode, 2> allModes{Mode::light, Mode::dark};

    // "Light Standard", "Dark Vibrant Increased Contrast", ...: the column
    // title of the system-colour table.
    std::string columnTitle() const;
    // The platform's name of the appearance ("light", "vibrant-dark",
    // "high-contrast-vibrant-light", ...).
    std::string_view vyAppearanceName() const;

    // What the application draws in now: dark when the palette's window colour
    // is dark, standard contrast, not vibrant. Light without an application.
    static SystemAppearance current();
    // What current() answers in a process without a window system.
    static constexpr SystemAppearance withoutWindowSystem() { return SystemAppearance(Mode::light, false, false); }

    friend bool operator==(const SystemAppearance &, const SystemAppearance &) = default;
    friend auto operator<=>(const SystemAppearance &, const SystemAppearance &) = default;
};

// What this Qt cannot be asked directly: it has no accent colour role and no
// colour-scheme hint. The accent is a palette's highlight, and a palette is
// dark when its window colour is darker than mid grey.
namespace PaletteAppearance {
SystemAppearance::Mode colorScheme(const QPalette &palette);
QColor accentColor(const QPalette &palette);
} // namespace PaletteAppearance

// A platform colour: one fixed colour, or a dynamic one that the appearance it
// is drawn in decides.
class PlatformColor {
public:
    using AppearanceColors = std::vector<std::pair<SystemAppearance, GkColor>>;

    PlatformColor(GkColor color) : value_(color) {} // NOLINT: a fixed colour is a platform colour
    // Drawn in appearance A: the entry of the best match for A among the
    // entries (same mode required; then contrast, then vibrancy decide);
    // plain black when none matches.
    static PlatformColor perAppearance(AppearanceColors colors);
    // `dark` when drawn in a dark appearance, else `light`.
    static PlatformColor lightDark(PlatformColor light, PlatformColor dark);

    static PlatformColor white() { return PlatformColor(GkColor::white()); }
    static PlatformColor black() { return PlatformColor(GkColor::black()); }
    // The accent (the palette's highlight) and the text background (the
    // palette's base), read when asked; fixed colours without an application.
    static PlatformColor accentColor();
    static PlatformColor textBackgroundColor();
    // What accentColor() answers without an application: the highlight of the
    // toolkit's own palette, which a platform without a theme (the offscreen
    // one) gives too, so that drawing without a platform looks as drawing with
    // that one.
    static constexpr GkColor accentWithoutWindowSystem()
    {
        return GkColor{GkColorSpace::sRGB, {48 / 255.0, 140 / 255.0, 198 / 255.0}, 1};
    }

    bool isDynamic() const { return !std::holds_alternative<GkColor>(value_); }
    const GkColor *fixedColor() const { return std::get_if<GkColor>(&value_); }
    const AppearanceColors *appearanceColors() const { return std::get_if<AppearanceColors>(&value_); }

    GkColor resolved(const SystemAppearance &appearance) const;
    GkColor resolvedForCurrentAppearance() const { return resolved(SystemAppearance::current()); }

    // Every colour it can take with its alpha multiplied by `factor`, kept
    // within 0...1.
    PlatformColor multipliedAlpha(double factor) const;

    friend bool operator==(const PlatformColor &a, const PlatformColor &b);

private:
    struct LightDark;
    using Value = std::variant<GkColor, AppearanceColors, std::shared_ptr<const LightDark>>;
    explicit PlatformColor(Value value) : value_(std::move(value)) {}
    Value value_;
};

class SystemColorsError : public TessaryShared::Error {
public:
    enum class Case { emptyData, malformedTable, invalidCell };
    SystemColorsError(Case c, std::string message) : TessaryShared::Error(std::move(message)), case_(c) {}
    Case errorCase() const { return case_; }

private:
    Case case_;
};

struct SystemColorsCSVRow {
    ColorName name;
    bool isReadyForTessaryApp = false;
    std::optional<ColorName> brintelName;
    std::map<SystemAppearance, RGBComponents> brintelRGBValuesByAppearance;
    std::map<SystemAppearance, float> brintelOpacitiesByAppearance;
    std::map<HierarchyLevel, int> lightHierarchicalOpacities;
    std::map<HierarchyLevel, int> darkHierarchicalOpacities;

    // Rows in file order; rows without "Color Name" or "Brintel Color Name"
    // are skipped. Throws SystemColorsError for empty data, malformed CSV or a
    // Boolean or integer cell that does not read as its type.
    static std::vector<SystemColorsCSVRow> rows(std::string_view csvData);

    // The fixed sRGB colour of exactly `appearance` when the row has one,
    // otherwise the dynamic colour.
    PlatformColor platformColor(const std::optional<SystemAppearance> &appearance) const;
    PlatformColor vyColor(const std::optional<SystemAppearance> &appearance) const { return platformColor(appearance); }
    // Every appearance the row has, resolved by the appearance drawn in.
    PlatformColor platformColor() const;
    PlatformColor vyColor() const { return platformColor(); }

    friend bool operator==(const SystemColorsCSVRow &, const SystemColorsCSVRow &) = default;
};

// Primary 100, secondary 50, tertiary 25 (no default for quaternary).
const std::map<HierarchyLevel, int> &defaultHierarchicalOpacities();

// An appearance cell "r, g, b[, alpha%]": nullopt with fewer than three parts;
// a part that is not an 8-bit decimal number reads 0; an alpha over 100 % reads
// 100 %.
struct AppearanceCell {
    RGBComponents rgb;
    std::optional<float> opacity; // alpha 0...1 from the fourth part
};
std::optional<AppearanceCell> parseAppearanceCell(std::string_view cell);

namespace FrameworkResources {
// The bytes of a resource of the framework ("colors.csv", ...); nullopt when
// it is missing or unreadable.
std::optional<QByteArray> data(std::string_view name);
// A named colour of the framework ("Light Symbol Background", "Dark Symbol
// Background", "Swatch Border"), dynamic per appearance; nullopt when missing.
std::optional<PlatformColor> namedColor(std::string_view name);
// An image of the framework by name without extension ("sentira-gradient").
std::optional<QImage> image(std::string_view name);
// The same as a bitmap of our own, read once.
const std::optional<Platform::RasterImage> &rasterImage(std::string_view name);
} // namespace FrameworkResources

// "Dark Symbol Background" when drawn in a dark appearance, else "Light
// Symbol Background"; the text-background colour stands in for a missing one.
const PlatformColor &defaultSymbolBackgroundColor();

// The brintel names of the table rows marked ready for the application, in
// table order (built once from the shared mapper).
const std::vector<ColorName> &selectableSystemColorNames();

} // namespace TessaryShared
