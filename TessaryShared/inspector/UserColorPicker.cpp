/*
 * Splits one colour binding into a name half and an opacity half and hands both to the
 * ColorNamePicker base, which does the rest. Both halves read and write the same source, so there
 * is no second copy of the colour to keep in step. For an optional colour, a name write replaces
 * the whole value and so has to carry the old opacity over itself.
 */
#include "TessaryShared/inspector/UserColorPicker.h"

namespace TessaryShared {

Binding<ColorName> UserColorPickerBindings::colorName(const Binding<UserColor> &selection)
{
    return selection.member(&UserColor::colorName);
}

Binding<double> UserColorPickerBindings::opacity(const Binding<UserColor> &selection)
{
    return selection.member(&UserColor::opacity);
}

Binding<std::optional<ColorName>> UserColorPickerBindings::colorName(const Binding<std::optional<UserColor>> &selection,
                                                                     const Binding<double> &opacity, bool showOpacity)
{
    return Binding<std::optional<ColorName>>(
        [selection] {
            const auto color = selection.get();
            return color ? std::optional<ColorName>(color->colorName) : std::nullopt;
        },
        [selection, opacity, showOpacity](std::optional<ColorName> name) {
            if (!name) {
                selection.set(std::nullopt);
                return;
            }
            // The opacity is read before set() runs, while the old colour is still in place. With
            // the constructor's bindings, a new name for a colour at 0.4 keeps 0.4, and a name
            // chosen from none starts at 1.
            selection.set(UserColor(std::move(*name), showOpacity ? opacity.get() : 1, std::nullopt,
                                    ColorName::defaultSymbolBackground));
        },
        selection.changes());
}

Binding<double> UserColorPickerBindings::opacity(const Binding<std::optional<UserColor>> &selection)
{
    return selection.derived([](const std::optional<UserColor> &color) { return color ? color->opacity : 1.0; },
                             [](std::optional<UserColor> &color, double opacity) {
                                 if (color)
                                     color->opacity = opacity;
                             });
}

// Without showOpacity the picker sees a constant 1, but a rename writes only the name member, so a
// stored opacity of 0.4 stays in the model.
UserColorPicker::UserColorPicker(const Binding<UserColor> &selection, const std::vector<ColorName> &selectable,
                                 bool showOpacity, ColorName backgroundAppearance, QWidget *parent)
    : ColorNamePicker(ColorNamePickerBindings::wrapping(UserColorPickerBindings::colorName(selection)),
                      showOpacity ? UserColorPickerBindings::opacity(selection) : Binding<double>::constant(1),
                      colorNamePickerEntries(selectable, false), ColorNameMapper::sharedPointer(), showOpacity,
                      std::move(backgroundAppearance), parent)
{
}

// Unlike the plain form, a rename without showOpacity makes a new colour at opacity 1, even over
// one stored at 0.4.
UserColorPicker::UserColorPicker(const Binding<std::optional<UserColor>> &selection,
                                 const std::vector<ColorName> &selectable, bool showOpacity,
                                 ColorName backgroundAppearance, QWidget *parent)
    : ColorNamePicker(UserColorPickerBindings::colorName(selection, UserColorPickerBindings::opacity(selection),
                                                         showOpacity),
                      showOpacity ? UserColorPickerBindings::opacity(selection) : Binding<double>::constant(1),
                      colorNamePickerEntries(selectable, true), ColorNameMapper::sharedPointer(), showOpacity,
                      std::move(backgroundAppearance), parent)
{
}

} // namespace TessaryShared
