// The colour-name picker over one colour of the rendering model: bindings that
// turn a UserColor (or an optional one) into a colour name and an opacity.
#pragma once

#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/views/ColorNamePicker.h"

#include <optional>
#include <vector>

namespace TessaryShared {

namespace UserColorPickerBindings {

// A chosen name replaces the colour's name; the other fields stay.
Binding<ColorName> colorName(const Binding<UserColor> &selection);
Binding<double> opacity(const Binding<UserColor> &selection);

// None clears the colour; a chosen name makes a new colour of that name with
// `opacity`'s current value (1 without `showOpacity`), no hierarchy level and
// the default symbol background.
Binding<std::optional<ColorName>> colorName(const Binding<std::optional<UserColor>> &selection,
                                            const Binding<double> &opacity, bool showOpacity);
// 1 without a colour; a write changes an existing colour only.
Binding<double> opacity(const Binding<std::optional<UserColor>> &selection);

} // namespace UserColorPickerBindings

class UserColorPicker : public ColorNamePicker {
public:
    // The offered names, then a custom entry; the optional form has a none
    // entry first. The shared colour-name mapper draws the swatches.
    UserColorPicker(const Binding<UserColor> &selection, const std::vector<ColorName> &selectable, bool showOpacity,
                    ColorName backgroundAppearance, QWidget *parent = nullptr);
    UserColorPicker(const Binding<std::optional<UserColor>> &selection, const std::vector<ColorName> &selectable,
                    bool showOpacity, ColorName backgroundAppearance, QWidget *parent = nullptr);
};

} // namespace TessaryShared
