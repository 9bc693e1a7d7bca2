/*
 * Builds a strip with two toggles and a reset button on top of the shared view model. A click
 * writes a flag through its binding, or resets the anchor with the current context; a change of a
 * flag from anywhere comes back through the watcher and only updates the checked states. The icons
 * are drawn from the widget's palette and are made anew when it changes.
 */
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"

#include "TessaryShared/overlays/OverlayImages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace TessaryShared {

namespace {

QString translated(const char *key, const char *comment)
{
    // The comment serves Qt as disambiguation, so it belongs to the lookup and has to match the
    // translation file.
    return QCoreApplication::translate("tessaryShared", key, comment);
}

// A published flag of the model.
Binding<bool> flag(SymbolOverlayViewModel &model, Platform::Published<bool> &published)
{
    // Both lambdas refer to the model's own flag, so the model must outlive the binding. In this
    // widget viewModel_ sees to that: it is declared before the bindings and therefore destroyed
    // after them.
    return Binding<bool>([&published] { return published.get(); }, [&published](bool on) { published.set(on); },
                         &model.objectWillChange());
}

QToolButton *toggle(QWidget *parent, const QString &tooltip)
{
    auto *button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

} // namespace

const QString &SymbolOverlayMenuView::showHideRotationAnchorTitle()
{
    // A function-local static keeps the text from the first call, so the translator has to be
    // installed before then; a later change of language does not reach it.
    static const QString title = translated(
        "Show/Hide Rotation Anchor", "Menu option to toggle on or off the showing of rotation anchors.");
    return title;
}

const QString &SymbolOverlayMenuView::snapToPointsTitle()
{
    static const QString title =
        translated("Snap to Points", "Menu option to toggle on or off the showing of path vertices.");
    return title;
}

const QString &SymbolOverlayMenuView::resetRotationAnchorTitle()
{
    static const QString title =
        translated("Reset Rotation Anchor", "Menu option to reset the rotation anchor back to the default.");
    return title;
}

// The initialisers read the member viewModel_, since the parameter of nearly the same name has
// been moved from by then. They rely on viewModel_ being declared ahead of the bindings.
SymbolOverlayMenuView::SymbolOverlayMenuView(std::shared_ptr<SymbolOverlayViewModel> viewModel,
                                             SymbolOverlayContext context, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), context_(std::move(context)),
      anchorToggle_(toggle(this, showHideRotationAnchorTitle())),
      verticesToggle_(toggle(this, snapToPointsTitle())), resetButton_(new QToolButton(this)),
      showRotationAnchors_(flag(*viewModel_, viewModel_->showRotationAnchors)),
      showPathVertices_(flag(*viewModel_, viewModel_->showPathVertices)), watcher_([this] { reread(); })
{
    resetButton_->setAutoRaise(true);
    resetButton_->setToolTip(resetRotationAnchorTitle());
    resetButton_->setAccessibleName(resetRotationAnchorTitle());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    auto *toggles = new QHBoxLayout;
    // The toggles touch each other as one group, while the outer layout's spacing of 12 sets the
    // reset button apart.
    toggles->setSpacing(0);
    toggles->addWidget(anchorToggle_);
    toggles->addWidget(verticesToggle_);
    layout->addLayout(toggles);
    layout->addWidget(resetButton_);
    layout->setAlignment(Qt::AlignVCenter);
    updateIcons();

    // Only a click writes: a re-read that checks a button writes nothing.
    connect(anchorToggle_, &QToolButton::clicked, this, [this](bool on) { showRotationAnchors_.set(on); });
    connect(verticesToggle_, &QToolButton::clicked, this, [this](bool on) { showPathVertices_.set(on); });
    connect(resetButton_, &QToolButton::clicked, this, [this] {
        // context_ is read through this at the click, so a reset uses what setContext() last
        // stored and not the context of construction.
        viewModel_->resetAnchor(context_.metrics, context_.document, context_.renderingModel,
                                context_.undoManager);
    });
    // Flags set elsewhere too (the canvas hides both when the preset changes).
    watcher_.watch(showRotationAnchors_);
    watcher_.watch(showPathVertices_);
    // Gives the buttons their first state; until here both are unchecked whatever the flags say.
    reread();
}

SymbolOverlayMenuView::~SymbolOverlayMenuView() = default;

void SymbolOverlayMenuView::reread()
{
    // setChecked() emits toggled but not clicked, and only clicked is connected, so reading a flag
    // back cannot write it again.
    anchorToggle_->setChecked(showRotationAnchors_.get());
    verticesToggle_->setChecked(showPathVertices_.get());
}

void SymbolOverlayMenuView::updateIcons()
{
    const QSizeF side(imageSide, imageSide);
    anchorToggle_->setIcon(OverlayImages::icon(OverlayImages::scope, side, palette()));
    verticesToggle_->setIcon(OverlayImages::icon(OverlayImages::bezierCurve, side, palette()));
    // The text colour is changed in a copy, which gives the reset arrow the secondary colour
    // without touching the widget's palette and so without causing another PaletteChange.
    QPalette secondary = palette();
    secondary.setColor(QPalette::ButtonText, OverlayColors::secondary(palette()));
    resetButton_->setIcon(OverlayImages::icon(OverlayImages::resetArrow, side, secondary));
    for (QToolButton *button : {anchorToggle_, verticesToggle_, resetButton_})
        button->setIconSize(side.toSize());
}

void SymbolOverlayMenuView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icons were drawn in the old colours and would keep them after a switch such as from
    // light to dark.
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
}

} // namespace TessaryShared
