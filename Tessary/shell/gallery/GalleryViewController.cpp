/*
 * Stacks a one-up canvas, a separator and the strip in a column, and puts an editing canvas in
 * place of the one-up canvas while the annotation model has a symbol and no error. Changes of the
 * navigation and inspector models reach reload() through update_; it picks the canvas and hands
 * the one-up canvas its symbol, rendering model and animation request. The weight takes another
 * path: both canvases hold a binding to the font picker's model and read it there. Both also play
 * on the same frame clock.
 */
#include "Tessary/shell/gallery/GalleryViewController.h"

#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "TessaryShared/views/Binding.h"

#include <QFrame>
#include <QVBoxLayout>

namespace Tessary {

using TessaryShared::Binding;
using TessaryShared::HaldenWeight;

GalleryViewController::GalleryViewController(GlyphCollectionController &strip, QWidget *stripView,
                                             WindowContext &context, QWidget *parent)
    : QWidget(parent), strip_(strip), stripView_(stripView), navigationModel_(context.models().navigationModel),
      rightSidebarModel_(context.models().rightSidebarModel), fontPickerModel_(context.models().fontPickerModel),
      context_(context), clock_(&context.animationClock())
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
    // The strip becomes a child and is deleted with the gallery. strip_ refers to the same
    // browser, so it is valid just as long.
    stripView_->setParent(this);
    stripView_->setFixedHeight(stripHeight);
    column->addWidget(stripView_);
    canvas_->setFrameClock(clock_);

    context_.commands().addRoute("selectAll:", this, [this] { return selectAllSubpaths(); });
    update_.follow(navigationModel_->objectWillChange());
    update_.follow(rightSidebarModel_->objectWillChange());
    // update_ reacts to changes, so the state the models already have is read once here.
    reload();
}

GalleryViewController::~GalleryViewController()
{
    // The Select All route captures this and must not outlive the gallery.
    context_.commands().removeRoutes(this);
}

bool GalleryViewController::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    update_.browserEvent(*event);
    return handled;
}

bool GalleryViewController::selectAllSubpaths()
{
    if (!editor_ || !isVisible())
        return false;
    editor_->selectAllSubpaths();
    return true;
}

void GalleryViewController::showEditingCanvas(const std::shared_ptr<AnnotationModel> &model)
{
    // Each reload while editing comes through here, so an unchanged model and symbol keep their
    // canvas and whatever is being dragged or selected in it. editedSymbol_ shares ownership, so a
    // new symbol cannot turn up at the old one's address and pass for it.
    if (editor_ && editor_->model() == model && editedSymbol_ == model->customSymbol())
        return;
    // Nothing of the last symbol's editing carries over to the next.
    delete editor_;
    editedSymbol_ = model->customSymbol();
    editor_ = new CanvasWrapper(
        model, *rightSidebarModel_,
        Binding<HaldenWeight>::property(*fontPickerModel_, &FontPickerModel::selectedWeight,
                                        &FontPickerModel::setSelectedWeight));
    editor_->setMinimumSize(canvas_->minimumSize());
    editor_->setFrameClock(clock_);
    // Index 0 is above canvas_, which stays in the column but takes no room once reload() hides
    // it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, editor_, 1);
}

void GalleryViewController::reload()
{
    ++reloadCount_;
    // A drawn symbol that can be annotated is edited in place of being shown.
    const std::shared_ptr<AnnotationModel> model = navigationModel_->annotationModel();
    const bool editing = model && model->customSymbol() && !model->annotationError();
    if (editing) {
        showEditingCanvas(model);
        editor_->show();
    } else if (editor_) {
        delete editor_;
        editor_ = nullptr;
        editedSymbol_.reset();
    }
    canvas_->setVisible(!editing);
    // While editing, the one-up canvas gets no symbol, which ends its drag and drops its views
    // instead of keeping them up to date unseen.
    const TskSymbolPtr symbol = editing ? nullptr : navigationModel_->firstSelectedSymbol();
    // setSymbol() ends a drag and rebuilds the views, so it must not run for a reload that
    // something else caused.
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

} // namespace Tessary
