/*
 * A row of three toggle buttons, each tied to a boolean binding owned by the toolbar. A click
 * writes the binding, after which reread sets the buttons from the bindings, so they show the
 * stored values and not merely the click. setConfiguration decides which buttons appear and then
 * resizes and places the toolbar at the top right of its parent.
 */
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"

#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/rendering/ColorSwatch.h"
#include "TessaryShared/views/UILayout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace TessaryShared {

namespace {

// The connection keeps a reference to the binding, so the binding must be a member that lives as
// long as the parent, not a local. NoFocus leaves the keyboard focus where it was when a button is
// clicked.
QToolButton *toggle(QWidget *parent, Binding<bool> &binding, const std::function<void()> &afterWrite)
{
    auto *button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::toggled, parent, [&binding, afterWrite](bool on) {
        binding.set(on);
        afterWrite();
    });
    return button;
}

bool isMaster(HaldenWeight weight)
{
    return weight == HaldenWeight::ultralight || weight == HaldenWeight::regular || weight == HaldenWeight::black;
}

} // namespace

double RailRoadTieEditorToolbar::spacing()
{
    // Evaluated on the first call and kept for the rest of the run.
    static const double value = UILayout::isLucenneEnabled ? 20 : 18;
    return value;
}

RailRoadTieEditorToolbar::RailRoadTieEditorToolbar(Binding<bool> tieBinding, Binding<bool> snapBinding,
                                                   Binding<bool> identifyBinding, QWidget *parent)
    : QWidget(parent), tieBinding_(std::move(tieBinding)), snapBinding_(std::move(snapBinding)),
      identifyBinding_(std::move(identifyBinding))
{
    const auto afterWrite = [this] { reread(); };
    addTies_ = toggle(this, tieBinding_, afterWrite);
    snap_ = toggle(this, snapBinding_, afterWrite);
    numbers_ = toggle(this, identifyBinding_, afterWrite);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {addTies_, snap_, numbers_})
        layout->addWidget(button);
    // The icon size is set before setConfiguration measures the toolbar. Both calls need all three
    // buttons to exist.
    updateIcons();
    setConfiguration({});
}

RailRoadTieEditorToolbar::~RailRoadTieEditorToolbar() = default;

void RailRoadTieEditorToolbar::setConfiguration(Configuration configuration)
{
    configuration_ = configuration;
    addTies_->setVisible(configuration_.allowTieCreation);
    addTies_->setEnabled(!configuration_.disableTieCreation);
    const bool master = isMaster(configuration_.weight);
    snap_->setVisible(master);
    numbers_->setVisible(master);
    reread();
    // Hidden buttons take no room, so the size is taken after the visibility has changed, and the
    // right-aligned position after the size.
    adjustSize();
    if (parentWidget())
        placeIn(parentWidget()->rect());
}

void RailRoadTieEditorToolbar::placeIn(const QRect &area)
{
    adjustSize();
    const int inset = static_cast<int>(spacing());
    // QRect::right() is one less than the true edge, hence the 1. In an area from 0 with width
    // 400, a toolbar 90 wide and an inset of 18 give 399 + 1 - 18 - 90 = 292, so it ends at 382.
    move(area.right() + 1 - inset - width(), area.top() + inset);
}

void RailRoadTieEditorToolbar::reread()
{
    const std::pair<QToolButton *, const Binding<bool> *> pairs[] = {
        {addTies_, &tieBinding_}, {snap_, &snapBinding_}, {numbers_, &identifyBinding_}};
    for (const auto &[button, binding] : pairs) {
        // Without the blocker setChecked would emit toggled, which writes the binding and calls
        // reread again.
        const QSignalBlocker blocker(button);
        button->setChecked(binding->get());
    }
}

void RailRoadTieEditorToolbar::changeEvent(QEvent *event)
{
    // The icons are made from the palette, so they have to be made again when it changes, such as
    // on a switch to dark mode.
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
    QWidget::changeEvent(event);
}

void RailRoadTieEditorToolbar::updateIcons()
{
    const QSizeF side(imageSide, imageSide);
    addTies_->setIcon(OverlayImages::icon(OverlayImages::addTies, side, palette()));
    snap_->setIcon(OverlayImages::icon(OverlayImages::bezierCurve, side, palette()));
    numbers_->setIcon(OverlayImages::icon(OverlayImages::tieNumbers, side, palette()));
    for (QToolButton *button : {addTies_, snap_, numbers_})
        button->setIconSize(side.toSize());
}

} // namespace TessaryShared
