/*
 * Turns a widget's show, resize, move and reparent events into geometry reports by means of event
 * filters. A report reads the geometry through a proxy that holds just a reference, so a callback
 * sees the widget as it stands when it asks. Frame reports also need filters on the ancestors
 * below the named space, and that list is rebuilt when the content gets a new parent. The last
 * frame is kept so that events which leave it unchanged report nothing.
 */
#include "TessaryShared/views/GeometryViewModifiers.h"

#include <QEvent>
#include <QWidget>

namespace TessaryShared {

namespace {

QWidget *namedAncestor(const QWidget &widget, const QString &space)
{
    // The search starts at the parent, so a widget that bears the space's name itself is not taken
    // as its own space.
    for (QWidget *ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (ancestor->objectName() == space)
            return ancestor;
    return nullptr;
}

} // namespace

QSizeF GeometryProxy::size() const { return QSizeF(widget_.size()); }

// Offsets add up along the parent chain: a widget at (10, 5) in a parent at (20, 30) of the space
// has its origin at (30, 35).
QRectF GeometryProxy::frame(const QString &space) const
{
    QWidget *reference = namedAncestor(widget_, space);
    if (!reference)
        reference = widget_.window();
    // A widget that is its own window becomes its own reference, and its frame starts at (0, 0).
    const QPoint origin = reference == &widget_ ? QPoint() : widget_.mapTo(reference, QPoint());
    return QRectF(QPointF(origin), QSizeF(widget_.size()));
}

GeometrySizeViewModifier::GeometrySizeViewModifier(QWidget &content, Binding<QSizeF> size)
    : QObject(&content), content_(content), size_(std::move(size))
{
    content.installEventFilter(this);
}

bool GeometrySizeViewModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &content_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        size_.set(GeometryProxy(content_).size());
    return false;
}

GeometryActionViewModifier::GeometryActionViewModifier(QWidget &content, Action onAppear, Action onSizeChange,
                                                       Action onFrameChange, QString coordinateSpace)
    : QObject(&content), content_(content), onAppear_(std::move(onAppear)), onSizeChange_(std::move(onSizeChange)),
      onFrameChange_(std::move(onFrameChange)), coordinateSpace_(std::move(coordinateSpace))
{
    if (!onAppear_ && !onSizeChange_ && !onFrameChange_)
        return;
    content.installEventFilter(this);
    watchAncestors();
}

void GeometryActionViewModifier::watchAncestors()
{
    // A pointer is null once its ancestor has been destroyed, so filters are taken off just those
    // that still exist.
    for (const QPointer<QWidget> &widget : watched_)
        if (widget)
            widget->removeEventFilter(this);
    watched_.clear();
    if (!onFrameChange_)
        return;
    // Below the named space every ancestor's move moves the frame.
    for (QWidget *ancestor = content_.parentWidget(); ancestor && ancestor->objectName() != coordinateSpace_;
         ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        watched_.emplace_back(ancestor);
    }
}

void GeometryActionViewModifier::frameMayHaveChanged()
{
    if (!onFrameChange_)
        return;
    const GeometryProxy proxy(content_);
    const QRectF frame = proxy.frame(coordinateSpace_);
    if (lastFrame_ == frame)
        return;
    // Stored before the call, so that a layout event caused by the callback is compared with this
    // frame and not with the former one.
    lastFrame_ = frame;
    onFrameChange_(proxy);
}

bool GeometryActionViewModifier::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == &content_) {
        if (type == QEvent::Show && onAppear_)
            onAppear_(GeometryProxy(content_));
        if (type == QEvent::Resize && onSizeChange_)
            onSizeChange_(GeometryProxy(content_));
        // The filters must sit on the new parents before the frame is measured below.
        if (type == QEvent::ParentChange)
            watchAncestors();
    }
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::ParentChange)
        frameMayHaveChanged();
    return false;
}

} // namespace TessaryShared
