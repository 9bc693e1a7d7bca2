// The colour-name picker: a pop-up of named colours (each with a swatch and a
// title), optionally led by a "none" entry and always ended by a "custom"
// entry, beside which sits a colour well while the colour is a custom
// "#RRGGBB" one, otherwise the opacity editor (when the picker shows one).
// The picker edits a binding to an optional colour name and one to an
// opacity. The bindings it makes of them are here too, for testing and for
// the popover, which offers the same choice as a list of buttons.
#pragma once

#include "TessaryShared/rendering/ColorNameMapper.h"
#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/views/Binding.h"
#include "TessaryShared/views/PopUpPicker.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

class LegacyColorWell;
class PercentageEditor;

struct ColorNamePickerSelection {
    enum class Kind { none, system, divider, custom };

    Kind kind = Kind::none;
    ColorName name; // of a system entry; empty otherwise

    static ColorNamePickerSelection none() { return {}; }
    static ColorNamePickerSelection system(ColorName name) { return {Kind::system, std::move(name)}; }
    static ColorNamePickerSelection divider() { return {Kind::divider, {}}; }
    static ColorNamePickerSelection custom() { return {Kind::custom, {}}; }

    // "none", "system-<name>", "" for every divider, "custom".
    std::string id() const;

    // By kind and, for system entries, by name.
    friend bool operator==(const ColorNamePickerSelection &a, const ColorNamePickerSelection &b)
    {
        return a.kind == b.kind && (a.kind != Kind::system || a.name == b.name);
    }
};

// One system entry per name, then the custom entry; led by a none entry when
// asked.
std::vector<ColorNamePickerSelection> colorNamePickerEntries(const std::vector<ColorName> &names, bool withNone);

// The colour a custom entry starts with: grey 0x80.
const ColorName &defaultCustomColorName();

namespace ColorNamePickerBindings {

// A non-optional colour name as an optional one: an absent colour is written
// as "black".
Binding<std::optional<ColorName>> wrapping(const Binding<ColorName> &colorName);

// The entry of the current colour: none when absent, custom for a custom RGB
// name, else the system entry of the name (whether offered or not). Choosing
// none or a divider clears the colour, custom writes the last custom colour,
// a system entry its name.
Binding<ColorNamePickerSelection> selection(const Binding<std::optional<ColorName>> &colorName,
                                            const Binding<ColorName> &customColorName);

// The colour well's colour: the red, green and blue bytes of the current
// colour when it is custom, else of the last custom colour, else black, as
// sRGB with the opacity as alpha. A picked colour becomes a plain "#RRGGBB"
// name, written to the last custom colour and then to the colour; its alpha,
// when it is a fraction, goes to the opacity.
Binding<GkColor> customColor(const Binding<std::optional<ColorName>> &colorName, const Binding<double> &opacity,
                             const Binding<ColorName> &customColorName);

// The popover's well: the same without opacity (alpha 1, a picked alpha is
// dropped); a colour without sRGB bytes changes nothing.
Binding<GkColor> popoverCustomColor(const Binding<std::optional<ColorName>> &colorName,
                                    const Binding<ColorName> &customColorName);

} // namespace ColorNamePickerBindings

// The menu title of an entry: the application's "color-name-picker:" text,
// or its English title when the application has none.
QString colorNamePickerTitle(const ColorNamePickerSelection &selection,
                             const std::optional<std::string> &customNoneColorKey = std::nullopt);

// What the swatches of the pickers draw for a name and backdrop.
struct ColorNameSwatches {
    const ColorNameMapperProtocol &mapper;
    ColorName backgroundAppearance;
    SystemAppearance::Mode colorScheme = SystemAppearance::Mode::light;

    // The fill of a name: the text background for "erase" and "hidden", else
    // the mapper's colour; none when the mapper has none.
    std::optional<PlatformColor> fill(const ColorName &name) const;
    // The pop-up's round swatch; the glow gradient's image for its name, a
    // clear circle where there is no colour.
    QIcon circleIcon(const ColorName &name) const;
    // The popover's 24 × 12 swatch; empty where there is no colour.
    QImage rectangle(const ColorName &name, double pixelRatio = 1) const;
};

class ColorNamePicker : public QWidget {
public:
    using Selection = ColorNamePickerSelection;
    using Mapper = std::shared_ptr<const ColorNameMapperProtocol>;

    static constexpr int height = 30;

    // A non-optional colour, without and with an opacity editor.
    ColorNamePicker(const Binding<ColorName> &colorName, const std::vector<ColorName> &content, Mapper mapper,
                    ColorName backgroundAppearance, QWidget *parent = nullptr);
    ColorNamePicker(const Binding<ColorName> &colorName, Binding<double> opacity, const std::vector<ColorName> &content,
                    Mapper mapper, ColorName backgroundAppearance, QWidget *parent = nullptr);
    // An optional colour, led by a none entry (titled by the custom key when
    // given), without and with an opacity editor.
    ColorNamePicker(Binding<std::optional<ColorName>> colorName, const std::vector<ColorName> &content, Mapper mapper,
                    ColorName backgroundAppearance, std::optional<std::string> customNoneColorKey,
                    QWidget *parent = nullptr);
    ColorNamePicker(Binding<std::optional<ColorName>> colorName, Binding<double> opacity,
                    const std::vector<ColorName> &content, Mapper mapper, ColorName backgroundAppearance,
                    std::optional<std::string> customNoneColorKey, QWidget *parent = nullptr);
    // The caller's entries as they are (none, dividers and custom placed by it).
    ColorNamePicker(Binding<std::optional<ColorName>> colorName, Binding<double> opacity,
                    std::vector<Selection> selectables, Mapper mapper, ColorName backgroundAppearance,
                    QWidget *parent = nullptr);
    ~ColorNamePicker() override;

    const std::vector<Selection> &selectable() const { return selectable_; }
    bool showOpacity() const { return showOpacity_; }
    const ColorName &backgroundAppearance() const { return backgroundAppearance_; }
    // The swatches are drawn against it.
    void setBackgroundAppearance(ColorName backgroundAppearance);
    const ColorName &customColorName() const { return customColorName_.get(); }
    bool usesGroupedFormStyle() const { return useGroupedFormStyle_; }
    ColorNamePicker &usingGroupedFormStyle()
    {
        useGroupedFormStyle_ = true;
        return *this;
    }
    // Its own well's deactivation publisher (the default one when null).
    void setColorWellDeactivation(const Platform::Subject<> *publisher);

    PopUpPicker<Selection> &popUp() const { return *popUp_; }
    LegacyColorWell &colorWell() const { return *colorWell_; }
    PercentageEditor &opacityEditor() const { return *opacityEditor_; }

    // Brings the companions and swatches up to date now.
    void reread();

protected:
    // Every field given, for pickers that translate their own values.
    ColorNamePicker(Binding<std::optional<ColorName>> colorName, Binding<double> opacity,
                    std::vector<Selection> selectables, Mapper mapper, bool showOpacity,
                    ColorName backgroundAppearance, QWidget *parent);
    void changeEvent(QEvent *event) override;

private:
    struct Configuration;
    ColorNamePicker(Configuration configuration, QWidget *parent);
    void updateIcons();

    Binding<std::optional<ColorName>> colorName_;
    Binding<double> opacity_;
    std::vector<Selection> selectable_;
    Mapper mapper_;
    bool showOpacity_ = false;
    ColorName backgroundAppearance_;
    std::optional<std::string> customNoneColorKey_;
    State<ColorName> customColorName_{defaultCustomColorName()};
    bool useGroupedFormStyle_ = false;

    PopUpPicker<Selection> *popUp_ = nullptr;
    LegacyColorWell *colorWell_ = nullptr;
    PercentageEditor *opacityEditor_ = nullptr;
    ModelWatcher watcher_;
    // What the swatches were last drawn for.
    struct IconsKey {
        ColorName background;
        ColorName customEntry;
        SystemAppearance::Mode scheme;
        QRgb accent; // what the accent and tint swatches show
        friend bool operator==(const IconsKey &, const IconsKey &) = default;
    };
    std::optional<IconsKey> iconsKey_;
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::ColorNamePickerSelection> {
    std::size_t operator()(const TessaryShared::ColorNamePickerSelection &selection) const noexcept
    {
        const auto index = static_cast<std::size_t>(selection.kind);
        if (selection.kind != TessaryShared::ColorNamePickerSelection::Kind::system)
            return index;
        return index * 31 + std::hash<TessaryShared::ColorName>()(selection.name);
    }
};
