#include "Tessary/shell/sidebar/CategoriesOutlineView.h"

#include "Tessary/shell/sidebar/SidebarOutlineModel.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QtMath>
#include <QPointer>
#include <QStyledItemDelegate>

#include <vector>

namespace Tessary {

namespace {

// Rows of one kind (a title, or an item beside its icon) are one line of one
// font: the style lays one out for each kind and the others take its height,
// and its width beside their text's advance (within a pixel of the style's:
// nothing sizes the column by its rows), instead of every one of hundreds of
// collections being laid out whenever the outline measures itself. A text of
// several lines is laid out as it is.
class SidebarRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QStyle *style = item.widget ? item.widget->style() : nullptr;
        if (item.text.contains(QChar::LineFeed) || item.text.contains(QChar::CarriageReturn) ||
            item.text.contains(QChar::LineSeparator) || item.text.contains(QChar::ParagraphSeparator))
            return QStyledItemDelegate::sizeHint(option, index);
        const int textWidth = qCeil(QFontMetricsF(item.font).horizontalAdvance(item.text));
        for (const Kind &kind : kinds_)
            if (kind.style == style && kind.font == item.font && kind.features == item.features &&
                kind.decorationSize == item.decorationSize && kind.icon == item.icon.isNull())
                return {textWidth + kind.widthBesideText, kind.height};
        const QSize laidOut = QStyledItemDelegate::sizeHint(option, index);
        kinds_.push_back({style, item.font, item.features, item.decorationSize, item.icon.isNull(),
                          laidOut.width() - textWidth, laidOut.height()});
        return laidOut;
    }

private:
    struct Kind {
        QPointer<QStyle> style; // null once it is gone: a style made in its place is another
        QFont font;
        QStyleOptionViewItem::ViewItemFeatures features;
        QSize decorationSize;
        bool icon; // whether it has none
        int widthBesideText;
        int height;
    };
    mutable std::vector<Kind> kinds_;
};

} // namespace

// --- The outline view ------------------------------------------------------------

CategoriesOutlineView::CategoriesOutlineView(SidebarOutlineModel &model, QWidget *parent)
    : QTreeView(parent), model_(model)
{
    setItemDelegate(new SidebarRowDelegate(this));
    setModel(&model_);
}

void CategoriesOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab) {
        event->ignore();
        focusNextChild();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CategoriesOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    if (contextMenuAction)
        contextMenuAction(indexAt(event->pos()), event->globalPos());
}

SidebarDropTarget CategoriesOutlineView::proposedDrop(const QPoint &position) const
{
    const SidebarOutlineModel &model = model_;
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) {
        // Below the last row: the end of the "Library" section.
        const SidebarItem library = SidebarItem::header(SidebarItem::Header::library);
        return {library, model.rowCount(model.indexOf(library))};
    }
    const SidebarItem item = *model.item(index);
    const QRect rect = visualRect(index);
    const int band = std::max(2, rect.height() / 4);
    if (!item.selection())
        return {item, position.y() >= rect.center().y() ? 0 : -1};
    const std::optional<SidebarItem> parent = model.item(index.parent());
    if (position.y() < rect.top() + band)
        return {parent, index.row()};
    if (position.y() >= rect.bottom() - band) {
        if (isExpanded(index) && model.rowCount(index) > 0)
            return {item, 0};
        return {parent, index.row() + 1};
    }
    return {item, -1};
}

void CategoriesOutlineView::setDropTarget(std::optional<SidebarDropTarget> target)
{
    if (target == dropTarget_)
        return;
    dropTarget_ = std::move(target);
    viewport()->update();
}

void CategoriesOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag of something the sidebar reads is followed over every row, so
    // that it can land once it reaches a row that takes it.
    const QMimeData &data = *event->mimeData();
    const QStringList types = model_.mimeTypes();
    if (std::none_of(types.begin(), types.end(), [&data](const QString &type) { return data.hasFormat(type); })) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const auto validation = validateSidebarDrop(data, proposedDrop(event->position().toPoint()));
    setDropTarget(validation.operation == SidebarDragOperation::none ? std::nullopt
                                                                     : std::optional(validation.target));
}

void CategoriesOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    const auto validation = validateSidebarDrop(*event->mimeData(), proposedDrop(event->position().toPoint()));
    if (validation.operation == SidebarDragOperation::none) {
        setDropTarget(std::nullopt);
        event->ignore();
        return;
    }
    setDropTarget(validation.target);
    event->setDropAction(validation.operation == SidebarDragOperation::move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CategoriesOutlineView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget(std::nullopt);
    QTreeView::dragLeaveEvent(event);
}

void CategoriesOutlineView::dropEvent(QDropEvent *event)
{
    setDropTarget(std::nullopt);
    const auto validation = validateSidebarDrop(*event->mimeData(), proposedDrop(event->position().toPoint()));
    if (validation.operation == SidebarDragOperation::none || !dropAction ||
        !dropAction(*event->mimeData(), validation.target)) {
        event->ignore();
        return;
    }
    // The sidebar has made the change itself: the drag's source removes nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CategoriesOutlineView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!dropTarget_ || !dropTarget_->item)
        return;
    const SidebarOutlineModel &model = model_;
    const QModelIndex item = model.indexOf(*dropTarget_->item);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    if (dropTarget_->childIndex < 0) {
        if (item.isValid())
            painter.drawRoundedRect(visualRect(item).adjusted(1, 1, -2, -2), 4, 4);
        return;
    }
    const int count = model.rowCount(item);
    int y = 0;
    if (dropTarget_->childIndex < count)
        y = visualRect(model.index(dropTarget_->childIndex, 0, item)).top();
    else if (count > 0)
        y = visualRect(model.index(count - 1, 0, item)).bottom() + 1;
    else
        y = visualRect(item).bottom() + 1;
    painter.drawLine(QPoint(indentation(), y), QPoint(viewport()->width() - 4, y));
}

} // namespace Tessary
