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
    return QCoreApplication::translate("tessaryShared", key, comment);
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

SymbolOverlayMenuView::SymbolOverlayMenuView(std::shared_ptr<SymbolOverlayViewModel> viewModel,
                                             SymbolOverlayContext context, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), context_(std::move(context)),
      anchorToggle_(toggle(this, showHideRotationAnchorTitle())),
      verticesToggle_(toggle(this, snapToPointsTitle())), resetButton_(new QToolButton(this))
{
    resetButton_->setAutoRaise(true);
    resetButton_->setToolTip(resetRotationAnchorTitle());
    resetButton_->setAccessibleName(resetRotationAnchorTitle());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    auto *toggles = new QHBoxLayout;
    toggles->setSpacing(0);
    toggles->addWidget(anchorToggle_);
    toggles->addWidget(verticesToggle_);
    layout->addLayout(toggles);
    layout->addWidget(resetButton_);
    layout->setAlignment(Qt::AlignVCenter);
    updateIcons();

    connect(anchorToggle_, &QToolButton::toggled, this, [this](bool on) {
        if (viewModel_->showRotationAnchors.get() != on)
            viewModel_->showRotationAnchors.set(on);
    });
    connect(verticesToggle_, &QToolButton::toggled, this, [this](bool on) {
        if (viewModel_->showPathVertices.get() != on)
            viewModel_->showPathVertices.set(on);
    });
    connect(resetButton_, &QToolButton::clicked, this, [this] {
        viewModel_->resetAnchor(context_.metrics, context_.document, context_.renderingModel,
                                context_.undoManager);
    });
    // Flags set elsewhere (the canvas hides both when the preset changes).
    subscriptions_.push_back(
        viewModel_->objectWillChange().sink([this] { showModel(); }, Platform::Delivery::mainThread));
    showModel();
}

SymbolOverlayMenuView::~SymbolOverlayMenuView() = default;

void SymbolOverlayMenuView::showModel()
{
    anchorToggle_->setChecked(viewModel_->showRotationAnchors.get());
    verticesToggle_->setChecked(viewModel_->showPathVertices.get());
}

void SymbolOverlayMenuView::updateIcons()
{
    const QSizeF side(imageSide, imageSide);
    anchorToggle_->setIcon(OverlayImages::icon(OverlayImages::scope, side, palette()));
    verticesToggle_->setIcon(OverlayImages::icon(OverlayImages::bezierCurve, side, palette()));
    QPalette secondary = palette();
    secondary.setColor(QPalette::ButtonText, OverlayColors::secondary(palette()));
    resetButton_->setIcon(OverlayImages::icon(OverlayImages::resetArrow, side, secondary));
    for (QToolButton *button : {anchorToggle_, verticesToggle_, resetButton_})
        button->setIconSize(side.toSize());
}

void SymbolOverlayMenuView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
}

} // namespace TessaryShared
