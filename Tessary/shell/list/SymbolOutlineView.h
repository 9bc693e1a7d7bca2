// The list's outline view: plain typing goes on to the browser container
// (type-to-select), Return renames, secondary clicks open the window's
// symbols menu, drops go to the window. It knows its model, nothing of the
// browser.
#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

namespace Tessary {

class SymbolListModel;
class WindowContext;

class SymbolOutlineView final : public QTreeView {
public:
    // Shows the model; the window's context gives the symbols menu and what
    // dragged symbols and dropped files are handed to.
    SymbolOutlineView(WindowContext &context, SymbolListModel &model, QWidget *parent = nullptr);

    // The row under the last secondary click, while its menu is open.
    const QPersistentModelIndex &clickedIndex() const { return clickedIndex_; }
    void setClickedIndex(const QModelIndex &index) { clickedIndex_ = index; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    WindowContext &context_;
    SymbolListModel &model_;
    QPersistentModelIndex clickedIndex_;
};

} // namespace Tessary
