// The list's outline view.
#pragma once

#include <QTreeView>

namespace Tessary {

class GlyphListViewController;

// The outline of the list: plain typing goes on to the browser container
// (type-to-select), Return renames, drops go to the window.
class SymbolOutlineView final : public QTreeView {
public:
    explicit SymbolOutlineView(GlyphListViewController &controller, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    GlyphListViewController &controller_;
};

} // namespace Tessary
