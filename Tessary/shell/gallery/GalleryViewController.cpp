#include "Tessary/shell/gallery/GalleryViewController.h"

#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "TessaryShared/views/Binding.h"

#include <QFrame>
#include <QVBoxLayout>

namespace Tessary {

using TessaryShared::Binding;
using TessaryShared::HaldenWeight;

GalleryViewController::GalleryViewController(GlyphCollectionController &strip, QWidget *stripView,
                                             std::shared_ptr<NavigationModel> navigationModel,
                                             std::shared_ptr<RightSidebarModel> rightSidebarModel,
                                             std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent)
    : QWidget(parent), strip_(strip), stripView_(stripView), navigationModel_(std::move(navigationModel)),
      rightSidebarModel_(std::move(rightSidebarModel)), fontPickerModel_(std::move(fontPickerModel))
{
    setObjectName(QStringLiteral("gallery"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    canvas_ = new OneUpSymbolCanvas(
        rightSidebarModel_->renderingModel(),
        Binding<HaldenWeight>::property(*fontPickerModel_, &FontPickerModel::selectedWeight,
                                        &FontPickerModel::setSelectedWeight),
        Binding<bool>::property(*rightSidebarModel_, &RightSidebarModel::showLayoutGuides,
                                &RightSidebarModel::setShowLayoutGuides));
    canvas_->setObjectName(QStringLiteral("galleryCanvas"));
    canvas_->setMinimumSize(200, 150);
    column->addWidget(canvas_, 1);
    auto *separator = new QFrame;
    separator->setObjectName(QStringLiteral("gallerySeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setForegroundRole(QPalette::Mid);
    column->addWidget(separator);
    stripView_->setParent(this);
    stripView_->setFixedHeight(stripHeight);
    column->addWidget(stripView_);

    update_.follow(navigationModel_->objectWillChange());
    update_.follow(rightSidebarModel_->objectWillChange());
    reload();
}

GalleryViewController::~GalleryViewController() = default;

void GalleryViewController::setFrameClock(TessaryShared::AnimationClock *clock)
{
    canvas_->setFrameClock(clock);
}

void GalleryViewController::reload()
{
    const TskSymbolPtr symbol = navigationModel_->firstSelectedSymbol();
    if (symbol != canvas_->symbol())
        canvas_->setSymbol(symbol);
    canvas_->setRenderingModel(rightSidebarModel_->renderingModel());
    // Only a new request restarts the canvas's playback.
    const auto &request = rightSidebarModel_->animatingModel().request();
    if (request.id != shownRequestID_) {
        shownRequestID_ = request.id;
        canvas_->setAnimationRequest(request);
    }
}

void GalleryViewController::scrollToSymbol(const TskSymbolPtr &symbol)
{
    const TskSymbolPtr first = navigationModel_->firstSelectedSymbol();
    strip_.scrollToSymbol(first ? first : symbol);
}

void GalleryViewController::setCurrentWeight(TessaryShared::HaldenWeight weight)
{
    strip_.setCurrentWeight(weight);
}

void GalleryViewController::navigationModelDidChange()
{
    strip_.navigationModelDidChange();
    reload();
}

void GalleryViewController::rightSidebarModelDidChange()
{
    strip_.rightSidebarModelDidChange();
    reload();
}

} // namespace Tessary
