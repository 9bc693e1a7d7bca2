// The outline view of the categories sidebar.
#pragma once

#include "Tessary/shell/sidebar/SidebarItem.h"

#include <QTreeView>

#include <optional>

namespace Tessary {

class GlyphCategoriesViewController;

// The outline of the sidebar: a tab moves the focus on; drops are
// retargeted while the drag moves and shown with an indicator of its own.
class CategoriesOutlineView final : public QTreeView {
public:
    explicit CategoriesOutlineView(GlyphCategoriesViewController &controller, QWidget *parent = nullptr);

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

    GlyphCategoriesViewController &controller_;
    std::optional<SidebarDropTarget> dropTarget_;
};

} // namespace Tessary
