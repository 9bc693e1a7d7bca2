/*
 * Builds tinted image toggles and the bar that keeps a row of them in step with its bindings. A
 * click writes the bound value and then asks the watcher for a reread; reread() copies the
 * bindings' values onto the buttons, so the bindings decide what is shown. The bar picks its
 * tinted or segmented form once, in its constructor, and later code relies on that choice and on
 * entries, buttons and group ids sharing one index. A border frame and a sizing helper stand at
 * the end.
 */
#include "TessaryShared/editor/ToggleBar.h"

#include "TessaryShared/editor/EditorImages.h"

#include "platform/app/UserDefaults.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace TessaryShared {

namespace {
constexpr QSizeF imageSize{16, 16};
constexpr qreal disabledOpacity = 0.6;
} // namespace

bool differentiateWithoutColor(const Platform::UserDefaults &defaults)
{
    // The answer is a snapshot: a bar takes it as a constructor argument and does not change form
    // when the default changes later.
    return defaults.boolean(differentiateWithoutColorKey).value_or(false);
}

QColor toggleTint(bool isOn, bool useAlternateColors, const QPalette &palette)
{
    // The alternate colours ignore the palette: opaque white for on, white at 60 % for off.
    if (useAlternateColors) {
        QColor white(Qt::white);
        if (!isOn)
            white.setAlphaF(0.6);
        return white;
    }
    if (isOn)
        return palette.color(QPalette::Highlight); // the accent colour
    QColor secondary = palette.color(QPalette::WindowText);
    secondary.setAlphaF(0.5);
    return secondary;
}

// --- ToggleButton -------------------------------------------------------------------

ToggleButton::ToggleButton(std::string imageName, Binding<bool> isOn, bool useAlternateColors, QWidget *parent)
    : ToggleButton(std::move(imageName), isOn.get(), [isOn] { isOn.set(!isOn.get()); }, useAlternateColors, parent)
{
}

// The other constructor ends here too, with an action that flips its own copy of the binding.
// isOn_ is only the value to show: pressing runs the action and leaves isOn_ alone, so the owner
// must call setOn() afterwards, as the bar does through reread().
ToggleButton::ToggleButton(std::string imageName, bool isOn, std::function<void()> action, bool useAlternateColors,
                           QWidget *parent)
    : QToolButton(parent), imageName_(std::move(imageName)), isOn_(isOn), useAlternateColors_(useAlternateColors),
      action_(std::move(action))
{
    setAutoRaise(true); // borderless
    setIconSize(imageSize.toSize());
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, this, &ToggleButton::press);
    updateIcon();
}

void ToggleButton::setOn(bool on)
{
    if (isOn_ == on)
        return;
    isOn_ = on;
    updateIcon();
}

void ToggleButton::setUseAlternateColors(bool alternate)
{
    if (useAlternateColors_ == alternate)
        return;
    useAlternateColors_ = alternate;
    updateIcon();
}

void ToggleButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // tint() reads the palette, so the finished icon would keep its old colour after a palette
    // change.
    if (event->type() == QEvent::PaletteChange)
        updateIcon();
}

void ToggleButton::press()
{
    // Calling an empty std::function throws, so a button without an action does nothing.
    if (action_)
        action_();
}

// The tint is drawn into the icon, so whatever tint() depends on (state, alternate colours,
// palette) must lead here when it changes.
void ToggleButton::updateIcon() { setIcon(EditorImages::icon(imageName_, imageSize, tint())); }

// --- ToggleBar ----------------------------------------------------------------------

ToggleBar::ToggleBar(std::vector<Entry> entries, bool useAlternateColors, bool differentiateWithoutColor,
                     QWidget *parent)
    : QWidget(parent), entries_(std::move(entries)), useAlternateColors_(useAlternateColors),
      segmented_(differentiateWithoutColor), watcher_([this] { reread(); })
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(segmented_ ? 0 : 2);
    if (segmented_) {
        group_ = new QButtonGroup(this);
        // Button groups are exclusive by default, and checking one segment would then uncheck
        // another.
        group_->setExclusive(false); // any number of segments may be selected
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry &entry = entries_[i];
        QToolButton *button;
        if (segmented_) {
            button = new QToolButton(this);
            button->setCheckable(true);
            button->setIcon(EditorImages::icon(entry.imageName, imageSize, palette().color(QPalette::ButtonText)));
            button->setIconSize(imageSize.toSize());
            group_->addButton(button, static_cast<int>(i));
        } else {
            auto *toggle = new ToggleButton(entry.imageName, entry.binding, useAlternateColors_, this);
            // ToggleButton's constructor connected press() first, and Qt calls slots in connection
            // order, so the binding is already flipped when the reread is requested.
            connect(toggle, &QToolButton::clicked, this, [this] { watcher_.setNeedsReread(); });
            button = toggle;
            if (entry.disabled) {
                auto *dim = new QGraphicsOpacityEffect(button);
                dim->setOpacity(disabledOpacity);
                button->setGraphicsEffect(dim);
            }
        }
        button->setToolTip(QString::fromStdString(entry.tooltip));
        button->setAccessibleName(QString::fromStdString(entry.tooltip));
        button->setEnabled(!entry.disabled);
        layout->addWidget(button);
        buttons_.push_back(button);
        watcher_.watch(entry.binding);
    }
    if (group_)
        connect(group_, &QButtonGroup::idClicked, this, &ToggleBar::segmentClicked);
    // Segments start unchecked, so this first pass is what shows their initial values.
    reread();
}

void ToggleBar::reread()
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool on = entries_[i].binding.get();
        if (segmented_) {
            // Keeps toggled from being emitted, so showing a bound value does not look like a
            // user's change to listeners.
            QSignalBlocker block(buttons_[i]);
            buttons_[i]->setChecked(on);
        } else {
            // The cast holds because the constructor makes only ToggleButtons when segmented_ is
            // false.
            static_cast<ToggleButton *>(buttons_[i])->setOn(on);
        }
    }
}

void ToggleBar::segmentClicked(int index)
{
    // Only the clicked segment's binding is written; an index the bar does
    // not have writes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    // A checkable button changes its state before it reports the click, so isChecked() is already
    // the new value.
    entries_[static_cast<std::size_t>(index)].binding.set(buttons_[static_cast<std::size_t>(index)]->isChecked());
    watcher_.setNeedsReread();
}

// --- Frames -------------------------------------------------------------------------

RoundedBorderFrame::RoundedBorderFrame(qreal cornerRadius, QWidget *parent)
    : QFrame(parent), cornerRadius_(cornerRadius)
{
    // With no frame shape the base class paints no border of its own; the 1-point margins keep the
    // content off the one drawn below.
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
}

void RoundedBorderFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor separator = palette().color(QPalette::WindowText);
    separator.setAlphaF(0.2);
    QPen pen(separator, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    // The pen is centred on its path, so the half-point inset keeps the whole stroke inside: at
    // width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius_, cornerRadius_);
}

void setFlexibleButtonSizing(QWidget *button)
{
    button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
}

} // namespace TessaryShared
