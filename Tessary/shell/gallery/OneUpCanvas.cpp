/*
 * Shows one symbol centred in the widget, with layout guides over it, and lets the mouse move a
 * derived symbol in place. setSymbol() rebuilds the child views, while reread() refreshes the
 * existing ones from the symbol, the bindings and the widget's size. A press makes a
 * DerivedSymbolDrag, which writes each move straight into the symbol; the symbol's change
 * notification then brings the view up to date through watcher_. The drag also holds the symbol's
 * undo merge key and the layout guides switch, so every way out of a drag has to go through
 * finish().
 */
#include "Tessary/shell/gallery/OneUpCanvas.h"

#include "TessaryShared/views/LayoutGuides.h"

#include "Tessary/symbols/DerivedSymbolPositioning.h"
#include "TessaryShared/views/AnimationClock.h"
#include "TessaryShared/views/SymbolPreviews.h"
#include "TessaryShared/views/SymbolView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessary {

using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
namespace Positionings = DerivedSymbolPositioning;

// --- Geometry ----------------------------------------------------------------------

double OneUpCanvasGeometry::pointSize(QSizeF canvas)
{
    // The shorter side decides, so the symbol fits both ways: a canvas of 400 by 300 gives 0.75 *
    // 300 = 225 points. An empty canvas gives 0.
    const double side = std::min(canvas.width(), canvas.height());
    return std::isfinite(side) && side > 0 ? 0.75 * side : 0;
}

SymbolRenderingMetrics OneUpCanvasGeometry::metrics(HaldenWeight weight, QSizeF canvas)
{
    return SymbolRenderingMetrics(weight, pointSize(canvas), HaldenScale::small);
}

// --- Drag ----------------------------------------------------------------------------

DerivedSymbolDrag::DerivedSymbolDrag(std::shared_ptr<DerivedSymbol> symbol, SymbolRenderingMetrics metrics,
                                     GkAffineTransform symbolToView, TessaryShared::Binding<bool> showLayoutGuides)
    : symbol_(std::move(symbol)), metrics_(metrics), viewToSymbol_(GkAffineTransformInvert(symbolToView)),
      showLayoutGuides_(std::move(showLayoutGuides))
{
}

// A drag that is dropped midway must not leave its merge key on the symbol or the guides switched
// on.
DerivedSymbolDrag::~DerivedSymbolDrag() { cancelled(); }

bool DerivedSymbolDrag::isDragEnabled(const DerivedSymbol &symbol, HaldenWeight weight)
{
    return Positionings::isEditable(symbol, weight);
}

// Takes view positions and applies only the step since the last call, because adjustTreatment()
// adds to what is there. With a view scale of 1, a start at x 100 followed by calls at 110 and 115
// moves the symbol by 10 and then by 5. The metrics and the transform are those of the press, so a
// resize or a new weight during the drag changes neither the mapping nor the master being moved.
void DerivedSymbolDrag::changed(QPointF start, QPointF location)
{
    if (!symbol_ || !isDragEnabled(*symbol_, metrics_.weight))
        return;
    const GkPoint previous =
        lastDragPoint_ ? *lastDragPoint_ : GkPointApplyAffineTransform(GkPoint{start.x(), start.y()}, viewToSymbol_);
    const GkPoint current = GkPointApplyAffineTransform(GkPoint{location.x(), location.y()}, viewToSymbol_);
    if (!active_) {
        // Every write of the drag merges into the step of its first: the
        // whole drag is one step.
        active_ = true;
        // The random part keeps two drags of the same symbol from merging into one step.
        symbol_->setUndoMergeKey("component drag " + Platform::Uuid::random().uuidString());
        showLayoutGuides_.set(true);
    }
    // The symbol moves the master the weight names by the translation, in
    // the canvas's points at the canvas's metrics; far drags stop at the
    // ends of the editor's ranges (an endless one would store no number).
    const GkSize by{current.x - previous.x, current.y - previous.y};
    if (std::isfinite(by.width) && std::isfinite(by.height))
        symbol_->adjustTreatment(by, metrics_);
    const Positionings::Positioning moved = Positionings::shown(*symbol_, metrics_.weight);
    // Stored only when the move went past a range. The pointer's position is still taken as the
    // last point, so turning back moves the symbol at once, without first covering the overshoot.
    if (Positionings::clamped(moved) != moved)
        Positionings::store(*symbol_, metrics_.weight, moved);
    lastDragPoint_ = current;
}

void DerivedSymbolDrag::ended() { finish(); }

// Ends the drag just as ended() does: the moves already written stay in the symbol.
void DerivedSymbolDrag::cancelled() { finish(); }

void DerivedSymbolDrag::finish()
{
    // Makes a second call harmless, as when the destructor follows ended(). active_ is set only
    // after changed() has found a symbol, so symbol_ is not null below.
    if (!active_)
        return;
    active_ = false;
    lastDragPoint_.reset();
    symbol_->setUndoMergeKey({});
    showLayoutGuides_.set(false);
}

// --- Canvas --------------------------------------------------------------------------

OneUpSymbolCanvas::OneUpSymbolCanvas(TessaryShared::RenderingModel renderingModel,
                                     TessaryShared::Binding<HaldenWeight> weight,
                                     TessaryShared::Binding<bool> showLayoutGuides, QWidget *parent)
    : QWidget(parent), renderingModel_(std::move(renderingModel)), weight_(std::move(weight)),
      showLayoutGuides_(std::move(showLayoutGuides)), watcher_([this] { reread(); })
{
    // A click gives the canvas the keyboard, which it needs to receive Escape during a drag.
    setFocusPolicy(Qt::ClickFocus);
    watcher_.watch(weight_);
    watcher_.watch(showLayoutGuides_);
}

OneUpSymbolCanvas::~OneUpSymbolCanvas() { cancelDrag(); }

void OneUpSymbolCanvas::setSymbol(TskSymbolPtr symbol)
{
    // The drag writes to the old symbol, so it ends before that symbol is replaced.
    cancelDrag();
    symbol_ = std::move(symbol);
    symbolSink_.cancel();
    if (symbol_)
        symbolSink_ = symbol_->objectWillChange().sink([this] { watcher_.setNeedsReread(); });
    rebuild();
}

void OneUpSymbolCanvas::setRenderingModel(TessaryShared::RenderingModel model)
{
    renderingModel_ = std::move(model);
    if (previews_)
        previews_->setRenderingModel(renderingModel_);
    reread();
    // The background colour is painted by the canvas itself, not by a child view, so it needs a
    // repaint of its own.
    update();
}

void OneUpSymbolCanvas::setAnimationRequest(TessaryShared::SymbolAnimationRequest request)
{
    // Kept even without a view, since rebuild() starts the next one from it.
    request_ = request;
    if (view_)
        view_->setSymbolAnimationRequest(std::move(request));
}

void OneUpSymbolCanvas::setFrameClock(TessaryShared::AnimationClock *clock)
{
    clock_ = clock;
    if (view_)
        view_->setFrameClock(clock);
}

SymbolRenderingMetrics OneUpSymbolCanvas::metrics() const
{
    return OneUpCanvasGeometry::metrics(weight_.get(), QSizeF(size()));
}

GkAffineTransform OneUpSymbolCanvas::symbolToView() const
{
    // Without a symbol there is nothing to centre. Otherwise this is the transform whose inverse a
    // drag uses to map the mouse into the symbol.
    if (!symbol_)
        return GkAffineTransformIdentity;
    return TessaryShared::SymbolRenderer::centeringTransform(*symbol_, GkRect{{0, 0}, {double(width()), double(height())}},
                                                             metrics());
}

void OneUpSymbolCanvas::rebuild()
{
    // The view goes before the guides because its onRenderingInfoChange callback holds a plain
    // pointer to them. The pointers are cleared as well: reread() takes a non-null view_ to mean
    // that guides_ and symbol_ exist too.
    delete view_;
    view_ = nullptr;
    delete previews_;
    previews_ = nullptr;
    delete guides_;
    guides_ = nullptr;
    if (!symbol_) {
        update();
        return;
    }
    // The window's request is where the new view starts from: a symbol
    // chosen later does not replay what already played.
    TessaryShared::SymbolViewEnvironment environment;
    environment.symbolAnimationRequest = request_;
    view_ = new TessaryShared::SymbolView(symbol_->snapshot(), environment, this);
    // Presses have to reach the canvas, which runs the drag, and not stop at the view covering it.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    view_->setFrameClock(clock_);
    view_->setGeometry(rect());
    guides_ = new TessaryShared::LayoutGuides(this);
    view_->onRenderingInfoChange = [guides = guides_](const std::optional<TessaryShared::SymbolRenderingInfo> &info) {
        guides->setRenderingInfo(info);
    };
    if (std::dynamic_pointer_cast<DerivedSymbol>(symbol_)) {
        // The binding captures this copy, which keeps the symbol and its change publisher alive as
        // long as the previews use them. Its setter does nothing, so the previews cannot write to
        // the symbol.
        const TskSymbolPtr symbol = symbol_;
        previews_ = new TessaryShared::SymbolPreviews(
            TessaryShared::Binding<TessaryShared::RenderableSymbolSnapshot>([symbol] { return symbol->snapshot(); },
                                                                            [](TessaryShared::RenderableSymbolSnapshot) {},
                                                                            &symbol->objectWillChange()),
            renderingModel_, weight_, this);
    }
    reread();
    view_->setSymbolAnimationRequest(request_);
    view_->show();
    guides_->show();
    if (previews_)
        previews_->show();
}

void OneUpSymbolCanvas::reread()
{
    if (!view_)
        return;
    view_->setGeometry(rect());
    guides_->setGeometry(rect());
    guides_->setShowLayoutGuides(showLayoutGuides_.get());
    // Starts from the view's present environment, so that replacing the renderer and the metrics
    // leaves its other values, such as the animation request, as they are.
    TessaryShared::SymbolViewEnvironment environment = view_->environment();
    environment.symbolRenderer =
        renderingModel_.centered(GkRect{{0, 0}, {double(width()), double(height())}}).eraseToAnySymbolRenderer();
    environment.symbolRenderingMetrics = metrics();
    view_->setSnapshot(symbol_->snapshot());
    view_->setEnvironment(std::move(environment));
    // Centred along the top edge: previews 200 wide in a canvas of 500 start at x 150.
    if (previews_)
        previews_->move((width() - previews_->width()) / 2, 0);
}

void OneUpSymbolCanvas::cancelDrag()
{
    if (drag_)
        drag_->cancelled();
    drag_.reset();
}

void OneUpSymbolCanvas::mousePressEvent(QMouseEvent *event)
{
    // The cast gives null for no symbol as well as for one that is not derived, and both pass the
    // press on.
    auto derived = std::dynamic_pointer_cast<DerivedSymbol>(symbol_);
    if (event->button() != Qt::LeftButton || !derived || !DerivedSymbolDrag::isDragEnabled(*derived, weight_.get())) {
        QWidget::mousePressEvent(event);
        return;
    }
    cancelDrag();
    drag_ = std::make_unique<DerivedSymbolDrag>(derived, metrics(), symbolToView(), showLayoutGuides_);
    dragStart_ = event->position();
    // A move of zero length starts the drag at the press itself, so the guides show before the
    // mouse moves.
    drag_->changed(dragStart_, dragStart_);
    event->accept();
}

void OneUpSymbolCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!drag_)
        return QWidget::mouseMoveEvent(event);
    drag_->changed(dragStart_, event->position());
}

void OneUpSymbolCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!drag_)
        return QWidget::mouseReleaseEvent(event);
    // The release position is applied before the drag ends, so the last stretch still belongs to
    // the same undo step.
    drag_->changed(dragStart_, event->position());
    drag_->ended();
    drag_.reset();
}

void OneUpSymbolCanvas::keyPressEvent(QKeyEvent *event)
{
    // Escape is consumed only while a drag runs. Later moves with the button still down find no
    // drag_ and go to the base class.
    if (drag_ && event->key() == Qt::Key_Escape) {
        cancelDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OneUpSymbolCanvas::event(QEvent *event)
{
    // A drag loses its mouse when the window does: it ends there.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        cancelDrag();
    return QWidget::event(event);
}

void OneUpSymbolCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The child geometry, the centring rectangle and the point size all depend on the widget's
    // size.
    reread();
}

void OneUpSymbolCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (auto background = renderingModel_.backgroundColor.effectivePlatformColor())
        painter.fillRect(rect(), background->resolvedForCurrentAppearance().qColor());
}

} // namespace Tessary
