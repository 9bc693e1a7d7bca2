/*
 * A colour picker made of a pop-up of colour names, a colour well for custom colours and an
 * opacity field, together with the entries, titles and swatches it shows. Each control edits
 * through a binding built over the caller's colour name, the opacity and the custom colour the
 * picker remembers. A change announced by one of these three reaches the watcher, which has
 * reread() bring the controls and icons up to date on a later main-loop turn.
 */
#include "TessaryShared/views/ColorNamePicker.h"

#include "TessaryShared/rendering/ColorSwatch.h"
#include "TessaryShared/views/ColorWell.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/PercentageEditor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

namespace TessaryShared {

using Selection = ColorNamePickerSelection;

// Title lookup builds its keys from this id, so a changed prefix changes the translation keys too.
// The prefix also keeps a colour whose raw value is "none" or "custom" apart from the entries of
// that kind. For example, the raw value "black" gives "system-black".
std::string Selection::id() const
{
    switch (kind) {
    case Kind::none: return "none";
    case Kind::system: return "system-" + name.rawValue;
    case Kind::divider: return {};
    case Kind::custom: return "custom";
    }
    return {};
}

// Keeps the caller's order and any duplicates, puts None first when asked for and Custom last. Two
// names with None make four entries, which is what the two extra reserved places are for.
std::vector<Selection> colorNamePickerEntries(const std::vector<ColorName> &names, bool withNone)
{
    std::vector<Selection> out;
    out.reserve(names.size() + 2);
    if (withNone)
        out.push_back(Selection::none());
    for (const ColorName &name : names)
        out.push_back(Selection::system(name));
    out.push_back(Selection::custom());
    return out;
}

// The reference stays valid for the rest of the program. The colour is a middle grey, 128 of 255
// in each channel.
const ColorName &defaultCustomColorName()
{
    static const ColorName name(RGBComponents(0x80, 0x80, 0x80), SymbolColorSpace::sRGB);
    return name;
}

namespace {

// An sRGB colour of a custom name's bytes.
std::optional<GkColor> customRGBColor(const std::optional<ColorName> &name, double alpha)
{
    if (!name)
        return std::nullopt;
    const auto components = name->customRGBComponents();
    if (!components)
        return std::nullopt;
    return components->sRGBColor().withAlpha(alpha);
}

// The well's colour for the current and the last custom colour.
GkColor wellColor(const std::optional<ColorName> &current, const ColorName &lastCustom, double alpha)
{
    // The current name wins when it has custom bytes, so the well follows the model. With a system
    // colour or no name, the last custom colour shows instead, and black when that has no bytes
    // either. The caller's alpha applies in all three cases.
    if (auto color = customRGBColor(current, alpha))
        return *color;
    if (auto color = customRGBColor(lastCustom, alpha))
        return *color;
    return GkColor::black().withAlpha(alpha);
}

// The plain custom name of a picked colour: nothing when it has no sRGB bytes.
std::optional<ColorName> pickedName(const GkColor &color)
{
    // Only the components go into the name. A caller that wants to keep the picked alpha has to
    // store it elsewhere, as customColor() does in the opacity.
    const auto components = RGBComponents::fromGkColor(color);
    if (!components)
        return std::nullopt;
    return ColorName(*components, SymbolColorSpace::sRGB);
}

} // namespace

// Lets a colour name that cannot be empty serve the code written for optional ones. Reading yields
// a name every time, so the selection made from it is not None.
Binding<std::optional<ColorName>> ColorNamePickerBindings::wrapping(const Binding<ColorName> &colorName)
{
    return colorName.derived([](const ColorName &name) { return std::optional<ColorName>(name); },
                             [](ColorName &name, std::optional<ColorName> chosen) {
                                 // There is no empty state to store, so clearing the choice stores
                                 // black.
                                 name = chosen.value_or(ColorName::black);
                             });
}

Binding<Selection> ColorNamePickerBindings::selection(const Binding<std::optional<ColorName>> &colorName,
                                                      const Binding<ColorName> &customColorName)
{
    // The selection is worked out from the name at each read and stored nowhere. It announces only
    // what the colour name announces; whoever shows it must watch the remembered custom colour
    // separately.
    return Binding<Selection>(
        [colorName] {
            const auto name = colorName.get();
            if (!name)
                return Selection::none();
            // Tested before the system case: a custom name would otherwise be taken for a system
            // entry.
            if (name->isCustomRGB())
                return Selection::custom();
            return Selection::system(*name);
        },
        [colorName, customColorName](Selection chosen) {
            switch (chosen.kind) {
            case Selection::Kind::none:
            // A divider is no colour, so choosing one has the effect of None.
            case Selection::Kind::divider: colorName.set(std::nullopt); break;
            // Choosing Custom brings back the remembered colour. If that is the grey 80 80 80, the
            // name becomes this grey, and the next re-read shows the well for changing it.
            case Selection::Kind::custom: colorName.set(customColorName.get()); break;
            case Selection::Kind::system: colorName.set(std::move(chosen.name)); break;
            }
        },
        colorName.changes());
}

Binding<GkColor> ColorNamePickerBindings::customColor(const Binding<std::optional<ColorName>> &colorName,
                                                      const Binding<double> &opacity,
                                                      const Binding<ColorName> &customColorName)
{
    // One colour for the well, put together from two sources: the name gives the channels and the
    // opacity gives the alpha. Only the name's announcements are passed on, so the picker watches
    // the opacity itself.
    return Binding<GkColor>(
        [colorName, opacity, customColorName] {
            const double alpha = opacity.get();
            // An infinite or NaN opacity is read as fully opaque, which keeps it out of the
            // colour.
            const GkColor color = wellColor(colorName.get(), customColorName.get(), std::isfinite(alpha) ? alpha : 1);
            // Without a paintable form the well shows black.
            return color.convertedToSRGB() ? color : GkColor::black();
        },
        [colorName, opacity, customColorName](GkColor picked) {
            // A pick without sRGB bytes leaves both names as they are, yet its alpha is still
            // stored if finite. An alpha of 1.2 is stored as 1, and NaN leaves the old opacity.
            if (auto name = pickedName(picked)) {
                // Remembered before the model is written, because the next line moves the name
                // away. Choosing a system colour and then Custom again thus returns to this pick.
                customColorName.set(*name);
                colorName.set(std::move(*name));
            }
            // An alpha that is no fraction is not an opacity.
            if (std::isfinite(picked.alpha))
                opacity.set(std::clamp(picked.alpha, 0.0, 1.0));
        },
        colorName.changes());
}

Binding<GkColor> ColorNamePickerBindings::popoverCustomColor(const Binding<std::optional<ColorName>> &colorName,
                                                             const Binding<ColorName> &customColorName)
{
    // The same reading and writing of names as customColor(), but without an opacity: the well
    // colour is read at alpha 1 and the alpha of a pick is dropped.
    return Binding<GkColor>([colorName, customColorName] { return wellColor(colorName.get(), customColorName.get(), 1); },
                            [colorName, customColorName](GkColor picked) {
                                if (auto name = pickedName(picked)) {
                                    customColorName.set(*name);
                                    colorName.set(std::move(*name));
                                }
                            },
                            colorName.changes());
}

// --- titles and swatches -------------------------------------------------

namespace {

// English titles of the names that are not rows of the system-colour table.
QString englishSystemTitle(const ColorName &name)
{
    // The row count is spelled out: one row too many does not compile, while one too few leaves a
    // blank row with a null title at the end.
    static const std::array<std::pair<std::string_view, const char *>, 11> titles{{
        {"tintColor", "Accent Color"},
        {"controlAccentColor", "Accent Color"},
        {"black", "Black"},
        {"white", "White"},
        {"clear", "Clear"},
        {"erase", "Erase"},
        {"hidden", "Hidden"},
        {"_gradient.highlegibility", "Gradient"},
        {"defaultSymbolBackground", "Default"},
        {"lightSymbolBackground", "Light"},
        {"darkSymbolBackground", "Dark"},
    }};
    // These titles come first, so they win over a table row for the same name. A name found in
    // neither place is shown by its raw value.
    for (const auto &[raw, title] : titles) {
        if (name.rawValue == raw)
            return QString::fromUtf8(title);
    }
    if (const SystemColorsCSVRow *row = ColorNameMapper::shared().csvRow(name))
        return QString::fromStdString(row->name.rawValue);
    return QString::fromStdString(name.rawValue);
}

} // namespace

// Builds the key under which the title is looked up and passes the English text along. The system
// colour black gets the key "color-name-picker:system-black".
QString colorNamePickerTitle(const Selection &selection, const std::optional<std::string> &customNoneColorKey)
{
    const char *comment = "menu item title for color in inspector color picker";
    switch (selection.kind) {
    case Selection::Kind::none:
        // A custom key changes only which translation is looked up; the English text stays "None".
        return applicationText("color-name-picker:" + customNoneColorKey.value_or("none"), QStringLiteral("None"),
                               comment);
    case Selection::Kind::custom:
        return applicationText("color-name-picker:custom", QStringLiteral("Custom"), comment);
    case Selection::Kind::system:
        return applicationText("color-name-picker:" + selection.id(), englishSystemTitle(selection.name), comment);
    case Selection::Kind::divider: return {};
    }
    return {};
}

std::optional<PlatformColor> ColorNameSwatches::fill(const ColorName &name) const
{
    // These two names stand for no colour of their own, so they get the text background instead of
    // a question to the mapper. For the other names the mapper may answer with nothing, and the
    // swatch then has no fill.
    if (name == ColorName::unifiedErase || name == ColorName::hidden)
        return PlatformColor::textBackgroundColor();
    return mapper.vyColor(name, backgroundAppearance);
}

QIcon ColorNameSwatches::circleIcon(const ColorName &name) const
{
    const SystemAppearance appearance(colorScheme, false, false);
    // This name is drawn from an image. It gets neither fill nor border, so all its requests share
    // one cache key.
    const bool gradient = name == ColorName::sentira;
    const std::optional<PlatformColor> color = gradient ? std::nullopt : fill(name);
    const std::optional<PlatformColor> &border = swatchBorderColor();
    // Every picker of a form shows the same few swatches: each is drawn once
    // for what it shows (main thread only; a handful of custom colours at most).
    using Key = std::tuple<bool, std::optional<QRgb>, std::optional<QRgb>>;
    static std::map<Key, QIcon> drawn;
    // The key holds resolved colours and not names. Two names that look alike share an icon, and a
    // dynamic colour that resolves differently in dark mode gets a second one without any clearing
    // of the cache.
    const Key key{gradient, color ? std::optional(color->resolved(appearance).qColor().rgba()) : std::nullopt,
                  border && !gradient ? std::optional(border->resolved(appearance).qColor().rgba()) : std::nullopt};
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    // Picking many custom colours would otherwise grow the map without end. It is emptied before
    // the next icon goes in, so it holds 256 at most; icons already handed out stay valid, since
    // QIcon shares its data by count.
    if (drawn.size() >= 256)
        drawn.clear();
    // Loaded only when the icon is not in the cache. Without the image the circle stays empty,
    // because the gradient has no fill colour to fall back on.
    const std::optional<QImage> image = gradient ? FrameworkResources::image("sentira-gradient") : std::nullopt;
    QIcon icon;
    // Two sizes let Qt take the sharper one on a high-density screen.
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = side / 16.0;
        // The inset puts the outline on whole pixels at the circle's four extremes. At side 16 the
        // edge lies at 1.5 and a pen 1 wide covers 1 to 2; at side 32 the edge lies at 3 and a pen
        // 2 wide covers 2 to 4.
        const QRectF circle(1.5 * scale, 1.5 * scale, 13 * scale, 13 * scale);
        QPainterPath path;
        path.addEllipse(circle);
        if (image) {
            painter.setClipPath(path);
            painter.drawImage(circle, *image);
            painter.setClipping(false);
        } else if (const auto fillColor = std::get<1>(key)) {
            painter.fillPath(path, QColor::fromRgba(*fillColor));
        }
        // A hairline keeps white and clear swatches visible on a light menu.
        if (const auto borderColor = std::get<2>(key)) {
            QPen pen(QColor::fromRgba(*borderColor));
            pen.setWidthF(scale);
            painter.strokePath(path, pen);
        }
        // Ended first, so that the icon takes a finished pixmap that nothing paints on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    drawn.emplace(key, icon);
    return icon;
}

QImage ColorNameSwatches::rectangle(const ColorName &name, double pixelRatio) const
{
    // Rounded up so that a fractional ratio cuts nothing off: 10 units at ratio 1.25 are 12.5
    // pixels and get 13.
    QImage image(QSize(static_cast<int>(std::ceil(swatchWidth * pixelRatio)),
                       static_cast<int>(std::ceil(swatchHeight * pixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show wherever the swatch does not
    // paint.
    image.fill(Qt::transparent);
    // Set before the painter starts, so that drawing is in logical units whatever the ratio.
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    drawColorSwatch(painter, fill(name), swatchBorderColor(), SystemAppearance(colorScheme, false, false));
    return image;
}

// --- the picker ------------------------------------------------------------

struct ColorNamePicker::Configuration {
    // The public constructors fill this struct by position, so moving a field means changing each
    // of their lists.
    Binding<std::optional<ColorName>> colorName;
    Binding<double> opacity;
    std::vector<Selection> selectable;
    // May be empty; the picker then uses the shared mapper.
    Mapper mapper;
    // When false, the opacity field is still made but stays hidden.
    bool showOpacity = false;
    ColorName backgroundAppearance;
    std::optional<std::string> customNoneColorKey;
};

// For a name that cannot be empty, so None is not offered. The constant opacity drops writes,
// which lets the well write its alpha without effect.
ColorNamePicker::ColorNamePicker(const Binding<ColorName> &colorName, const std::vector<ColorName> &content,
                                 Mapper mapper, ColorName backgroundAppearance, QWidget *parent)
    : ColorNamePicker(Configuration{ColorNamePickerBindings::wrapping(colorName), Binding<double>::constant(1),
                                    colorNamePickerEntries(content, false), std::move(mapper), false, std::move(backgroundAppearance),
                                    std::nullopt},
                      parent)
{
}

// As above, but with an opacity to edit: the field shows next to a system colour, and the well
// writes its alpha into the same binding.
ColorNamePicker::ColorNamePicker(const Binding<ColorName> &colorName, Binding<double> opacity,
                                 const std::vector<ColorName> &content, Mapper mapper, ColorName backgroundAppearance,
                                 QWidget *parent)
    : ColorNamePicker(Configuration{ColorNamePickerBindings::wrapping(colorName), std::move(opacity),
                                    colorNamePickerEntries(content, false), std::move(mapper), true, std::move(backgroundAppearance),
                                    std::nullopt},
                      parent)
{
}

// The name may be empty here, so None leads the list, with a translation key the caller can
// choose.
ColorNamePicker::ColorNamePicker(Binding<std::optional<ColorName>> colorName, const std::vector<ColorName> &content,
                                 Mapper mapper, ColorName backgroundAppearance,
                                 std::optional<std::string> customNoneColorKey, QWidget *parent)
    : ColorNamePicker(Configuration{std::move(colorName), Binding<double>::constant(1), colorNamePickerEntries(content, true),
                                    std::move(mapper), false, std::move(backgroundAppearance),
                                    std::move(customNoneColorKey)},
                      parent)
{
}

ColorNamePicker::ColorNamePicker(Binding<std::optional<ColorName>> colorName, Binding<double> opacity,
                                 const std::vector<ColorName> &content, Mapper mapper, ColorName backgroundAppearance,
                                 std::optional<std::string> customNoneColorKey, QWidget *parent)
    : ColorNamePicker(Configuration{std::move(colorName), std::move(opacity), colorNamePickerEntries(content, true),
                                    std::move(mapper), true, std::move(backgroundAppearance),
                                    std::move(customNoneColorKey)},
                      parent)
{
}

// The caller's entries are used as given, dividers included. Neither None nor Custom is added, so
// the caller must list them if the user is to choose them.
ColorNamePicker::ColorNamePicker(Binding<std::optional<ColorName>> colorName, Binding<double> opacity,
                                 std::vector<Selection> selectables, Mapper mapper, ColorName backgroundAppearance,
                                 QWidget *parent)
    : ColorNamePicker(Configuration{std::move(colorName), std::move(opacity), std::move(selectables),
                                    std::move(mapper), true, std::move(backgroundAppearance), std::nullopt},
                      parent)
{
}

ColorNamePicker::ColorNamePicker(Binding<std::optional<ColorName>> colorName, Binding<double> opacity,
                                 std::vector<Selection> selectables, Mapper mapper, bool showOpacity,
                                 ColorName backgroundAppearance, QWidget *parent)
    : ColorNamePicker(Configuration{std::move(colorName), std::move(opacity), std::move(selectables),
                                    std::move(mapper), showOpacity, std::move(backgroundAppearance), std::nullopt},
                      parent)
{
}

ColorNamePicker::ColorNamePicker(Configuration configuration, QWidget *parent)
    : QWidget(parent), colorName_(std::move(configuration.colorName)), opacity_(std::move(configuration.opacity)),
      selectable_(std::move(configuration.selectable)),
      mapper_(configuration.mapper ? std::move(configuration.mapper) : ColorNameMapper::sharedPointer()),
      showOpacity_(configuration.showOpacity), backgroundAppearance_(std::move(configuration.backgroundAppearance)),
      customNoneColorKey_(std::move(configuration.customNoneColorKey)), watcher_([this] { reread(); })
{
    // The pop-up gets one item for each entry, in the same order. Titles are set here, while the
    // icons come later from updateIcons().
    std::vector<PopUpPicker<Selection>::Item> items;
    for (const Selection &entry : selectable_) {
        if (entry.kind == Selection::Kind::divider)
            items.push_back(PopUpPicker<Selection>::divider());
        else
            items.push_back(PopUpPicker<Selection>::Item{colorNamePickerTitle(entry, customNoneColorKey_), entry});
    }
    // The binding to the remembered colour points into this picker, so the control must not
    // outlive that member.
    popUp_ = new PopUpPicker<Selection>(ColorNamePickerBindings::selection(colorName_, customColorName_.binding()),
                                        items, this);
    popUp_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    popUp_->setAccessibleName(frameworkText("Color", "accessibility label of the colour pop-up of a colour picker"));

    colorWell_ = new LegacyColorWell(
        ColorNamePickerBindings::customColor(colorName_, opacity_, customColorName_.binding()), this);
    opacityEditor_ = new PercentageEditor(opacity_, this);
    opacityEditor_->setAccessibleName(frameworkText("Opacity", "accessibility label of a colour's opacity field"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pop-up takes the spare width. The well and the opacity field keep their own sizes, and
    // whichever is hidden takes no room in the layout.
    layout->addWidget(popUp_, 1);
    layout->addWidget(colorWell_, 0, Qt::AlignCenter);
    layout->addWidget(opacityEditor_, 0, Qt::AlignVCenter);
    setFixedHeight(height);
    // Focus given to the picker as a whole goes to the pop-up.
    setFocusProxy(popUp_);

    // All three sources are needed, because the selection and well bindings announce only for the
    // name. A constant opacity has no announcements, and watching it does nothing.
    watcher_.watch(colorName_);
    watcher_.watch(opacity_);
    watcher_.watch(customColorName_.changes());
    // Uses all three controls, so it must come after they are made. Called directly, it sets what
    // is visible before the picker is first shown.
    reread();
}

// Child widgets are otherwise deleted by the QWidget base class, whose destructor runs only after
// this class's members are gone.
ColorNamePicker::~ColorNamePicker()
{
    // The controls' bindings read this picker's state: they go first.
    delete popUp_;
    delete colorWell_;
    delete opacityEditor_;
}

void ColorNamePicker::setBackgroundAppearance(ColorName backgroundAppearance)
{
    // Only the icons depend on this background, so nothing else is brought up to date.
    if (backgroundAppearance == backgroundAppearance_)
        return;
    backgroundAppearance_ = std::move(backgroundAppearance);
    updateIcons();
}

void ColorNamePicker::changeEvent(QEvent *event)
{
    // Dynamic colours look different in the other appearance.
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
    // The base class still gets every event, the palette change included.
    QWidget::changeEvent(event);
}

void ColorNamePicker::setColorWellDeactivation(const Platform::Subject<> *publisher)
{
    colorWell_->setDeactivationPublisher(publisher);
}

// Shows the well or the opacity field, not both: a custom colour has its alpha edited in the well.
// It only reads the bindings, since a write here would announce a change and ask for another
// re-read.
void ColorNamePicker::reread()
{
    popUp_->reread();
    const std::optional<ColorName> name = colorName_.get();
    const bool isCustom = name && name->isCustomRGB();
    colorWell_->setVisible(isCustom);
    opacityEditor_->setVisible(!isCustom && showOpacity_);
    // With no name, or with the erase colour, the field can be visible but takes no input. A
    // system colour enables it.
    opacityEditor_->setEnabled(name && *name != ColorName::unifiedErase);
    // A pick that still came through the well's binding would replace the chosen name with a
    // custom one.
    if (!isCustom)
        colorWell_->deactivate();
    colorWell_->update();
    updateIcons();
}

// Runs on each re-read and palette change, so it compares a key of all it depends on before it
// draws.
void ColorNamePicker::updateIcons()
{
    const std::optional<ColorName> name = colorName_.get();
    // The Custom entry shows the colour in use, or else the one that choosing it would bring back.
    // This is a reference into the local name or the picker's state, so neither may change before
    // the loop ends.
    const ColorName &customEntryColor = name && name->isCustomRGB() ? *name : customColorName_.get();
    const SystemAppearance::Mode scheme = PaletteAppearance::colorScheme(palette());
    // Redrawn only when what they show changed.
    IconsKey key{backgroundAppearance_, customEntryColor, scheme, PaletteAppearance::accentColor(palette()).rgba()};
    // The accent colour is part of the key, so a new accent redraws the icons even when the name,
    // the background and the light or dark scheme are the same.
    if (key == iconsKey_)
        return;
    iconsKey_ = std::move(key);
    const ColorNameSwatches swatches{*mapper_, backgroundAppearance_, scheme};
    for (int index = 0; index < popUp_->count(); ++index) {
        const auto entry = popUp_->tag(index);
        // Items without a selection, such as separators, get no icon.
        if (!entry)
            continue;
        switch (entry->kind) {
        // None borrows the swatch of the clear colour.
        case Selection::Kind::none: popUp_->setItemIcon(index, swatches.circleIcon(ColorName("clear"))); break;
        case Selection::Kind::custom: popUp_->setItemIcon(index, swatches.circleIcon(customEntryColor)); break;
        case Selection::Kind::system: popUp_->setItemIcon(index, swatches.circleIcon(entry->name)); break;
        case Selection::Kind::divider: break;
        }
    }
}

} // namespace TessaryShared
