// The outline view of the categories sidebar. It knows its model, nothing of
// the sidebar that owns it: what a drop and a secondary click do is the
// owner's, handed to it through its actions.
#pragma once

#include "Tessary/shell/sidebar/SidebarItem.h"

#include <QTreeView>

#include <functional>
#include <optional>

namespace Tessary {

class SidebarOutlineModel;

// The outline of the sidebar: a tab moves the focus on; drops are
// retargeted while the drag moves and shown with an indicator of its own.
class CategoriesOutlineView final : public QTreeView {
public:
    // Shows the model.
    explicit CategoriesOutlineView(SidebarOutlineModel &model, QWidget *parent = nullptr);

    // Carries out a validated drop; whether it was taken. None takes none.
    std::function<bool(const QMimeData &data, const SidebarDropTarget &target)> dropAction;
    // Opens the context menu of the row (invalid below the rows) at the
    // point on the screen.
    std::function<void(const QModelIndex &index, const QPoint &globalPosition)> contextMenuAction;

    // The drop a pointer position proposes, before validation.
    SidebarDropTarget proposedDrop(const QPoint &position) const;
    const std::optional<SidebarDropTarget> &dropTarget() const { return dropTarget_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDropTarget(std::optional<SidebarDropTarget> target);

    SidebarOutlineModel &model_;
    std::optional<SidebarDropTarget> dropTarget_;
};

} // namespace Tessary
