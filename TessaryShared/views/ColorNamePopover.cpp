/*
 * Lays out a colour choice as a column: separators, a tool button per system entry, and a row with
 * a colour well for the custom entry. Buttons write their name straight to the caller's binding,
 * while the well writes through a binding made from that one and the popover's own last custom
 * colour. Swatches are drawn once the column is built and again on a palette change, walking the
 * same entry list so that buttons and entries stay paired.
 */
#include "TessaryShared/views/ColorNamePopover.h"

#include "TessaryShared/rendering/ColorSwatch.h"
#include "TessaryShared/views/ColorWell.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace TessaryShared {

using Selection = ColorNamePickerSelection;

// A null mapper is replaced by the shared one, because updateSwatches dereferences it unchecked.
ColorNamePopover::ColorNamePopover(Binding<std::optional<ColorName>> colorName, std::vector<Selection> selectables,
                                   std::shared_ptr<const ColorNameMapperProtocol> mapper,
                                   ColorName backgroundAppearance, QWidget *parent)
    : QWidget(parent), colorName_(std::move(colorName)), selectable_(std::move(selectables)),
      mapper_(mapper ? std::move(mapper) : ColorNameMapper::sharedPointer()),
      backgroundAppearance_(std::move(backgroundAppearance))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    for (const Selection &entry : selectable_) {
        switch (entry.kind) {
        case Selection::Kind::none: break; // the popover cannot clear the colour
        case Selection::Kind::divider: {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            column->addWidget(line);
            break;
        }
        case Selection::Kind::system: {
            auto *button = new QToolButton(this);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(static_cast<int>(swatchWidth), static_cast<int>(swatchHeight)));
            button->setText(colorNamePickerTitle(entry));
            // Written even when it already is the colour.
            connect(button, &QToolButton::clicked, this, [this, name = entry.name] { colorName_.set(name); });
            column->addWidget(button, 0, Qt::AlignLeading);
            // Buttons are stored in entry order, which updateSwatches relies on: for none, red,
            // divider, blue, red is button 0 and blue is button 1.
            colorButtons_.push_back(button);
            break;
        }
        case Selection::Kind::custom: {
            auto *row = new QHBoxLayout;
            // The last custom colour lives in the popover, so the well can still offer it after a
            // named button has replaced the current colour.
            colorWell_ = new LegacyColorWell(
                ColorNamePickerBindings::popoverCustomColor(colorName_, customColorName_.binding()), this);
            colorWell_->setFixedSize(26, 16);
            auto *title = new QLabel(colorNamePickerTitle(entry), this);
            title->setBuddy(colorWell_);
            row->addWidget(colorWell_, 0, Qt::AlignCenter);
            // The title sits 2 points closer to the well.
            row->addSpacing(-2);
            row->addWidget(title);
            row->addStretch(1);
            column->addLayout(row);
            break;
        }
        }
    }
    updateSwatches();
}

// Child widgets are otherwise deleted by the QWidget base destructor, after this class's members
// are gone. Without a custom row the pointer is null and the delete does nothing.
ColorNamePopover::~ColorNamePopover()
{
    // The well's binding reads this popover's state: it goes first.
    delete colorWell_;
}

void ColorNamePopover::changeEvent(QEvent *event)
{
    // The swatches' colour scheme is derived from the palette, so a switch between light and dark
    // is picked up here.
    if (event->type() == QEvent::PaletteChange)
        updateSwatches();
    QWidget::changeEvent(event);
}

void ColorNamePopover::updateSwatches()
{
    const ColorNameSwatches swatches{*mapper_, backgroundAppearance_, PaletteAppearance::colorScheme(palette())};
    // Advances on system entries only, as the other kinds have no button.
    std::size_t button = 0;
    for (const Selection &entry : selectable_) {
        if (entry.kind != Selection::Kind::system)
            continue;
        colorButtons_[button++]->setIcon(QIcon(QPixmap::fromImage(swatches.rectangle(entry.name, devicePixelRatioF()))));
    }
}

} // namespace TessaryShared
