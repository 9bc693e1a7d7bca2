// The list form of the colour-name choice, for a popover: one borderless
// button per named colour (its swatch and title), and a row with a colour
// well for the custom colour. No opacity, and no way to clear the colour.
#pragma once

#include "TessaryShared/views/ColorNamePicker.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace TessaryShared {

class ColorNamePopover : public QWidget {
public:
    static constexpr int padding = 12;

    ColorNamePopover(Binding<std::optional<ColorName>> colorName, std::vector<ColorNamePickerSelection> selectables,
                     std::shared_ptr<const ColorNameMapperProtocol> mapper, ColorName backgroundAppearance,
                     QWidget *parent = nullptr);
    ~ColorNamePopover() override;

    const ColorName &customColorName() const { return customColorName_.get(); }
    // The button of each named row, in order.
    const std::vector<QAbstractButton *> &colorButtons() const { return colorButtons_; }
    // The custom row's well; null without a custom row.
    LegacyColorWell *colorWell() const { return colorWell_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateSwatches();

    Binding<std::optional<ColorName>> colorName_;
    std::vector<ColorNamePickerSelection> selectable_;
    std::shared_ptr<const ColorNameMapperProtocol> mapper_;
    ColorName backgroundAppearance_;
    State<ColorName> customColorName_{defaultCustomColorName()};
    std::vector<QAbstractButton *> colorButtons_;
    LegacyColorWell *colorWell_ = nullptr;
};

} // namespace TessaryShared
