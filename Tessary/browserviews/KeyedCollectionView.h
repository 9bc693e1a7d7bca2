// The grid's collection view: routes keys, draws the empty state, takes
// drops and drags symbols out, opens the window's symbols menu, keeps the
// cells' focus look in step, and draws its cells' symbols ahead of a paint
// and around the visible cells after it. It knows its model and the cells'
// symbols, nothing of the browser.
#pragma once

#include "Tessary/views/Responder.h"
#include "Tessary/window/CommandRegistry.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

#include <optional>
#include <string_view>

namespace Tessary {

class CellSymbols;
class SymbolGridModel;
class WindowContext;

// Answers the key presses it handles.
class KeyDownDelegate {
public:
    virtual ~KeyDownDelegate() = default;
    virtual bool handleKeyDown(QKeyEvent &event) = 0;
};

// The collection view of the grid: routes keys, draws the empty state, takes
// drops and keeps the cells' focus look in step.
class KeyedCollectionView final : public QListView, public Responder {
public:
    // Shows the model; the window's context gives the symbols menu and what
    // dragged symbols and dropped files are handed to.
    KeyedCollectionView(WindowContext &context, SymbolGridModel &model, CellSymbols &symbols, QWidget *parent = nullptr);

    KeyDownDelegate *keyDownDelegate() const { return keyDownDelegate_; }
    void setKeyDownDelegate(KeyDownDelegate *delegate) { keyDownDelegate_ = delegate; }
    // The row of the only selected item; none otherwise.
    std::optional<int> selectedItem() const;
    // Shown in place of the cells while there are none.
    void setEmptyState(QString title, QString message);
    const QString &emptyTitle() const { return emptyTitle_; }
    const QString &emptyMessage() const { return emptyMessage_; }

    // Space kept free around the cells.
    void setSectionInsets(const QMargins &insets);
    // A wrapping grid spreads its columns over the width it has, each at
    // least this wide.
    void setMinimumItemWidth(int width) { itemWidth_ = width; }

    using QListView::edit;
    // The commands the view carries out itself while it has the focus
    // (Select All); others go on along the chain.
    bool tryToPerform(std::string_view action) override;
    // The row's cell drawn as if it were not selected: what a dragged cell
    // carries.
    QPixmap itemImage(int row) const;
    // The row under the last secondary click, while its menu is open.
    const std::optional<int> &clickedRow() const { return clickedRow_; }

    // Before a paint of the area (viewport coordinates): the pictures of the
    // still cells there that are not kept yet, drawn all at once, several at
    // a time (a new search shows a screenful of them).
    void drawCellsAhead(const QRect &area);
    // Draws, while the application is idle, the cells of the rows just
    // outside the visible ones, so that scrolling finds them ready.
    void prefetchNeighbouringCells();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    WindowContext &context_;
    SymbolGridModel &model_;
    CellSymbols &symbols_;
    KeyDownDelegate *keyDownDelegate_ = nullptr;
    CommandRegistry focusedCommands_;
    void spreadColumns();

    int itemWidth_ = 0;
    // The cell a change of width last kept at the top.
    QPersistentModelIndex resizeAnchor_;
    QString emptyTitle_;
    QString emptyMessage_;
    std::optional<int> clickedRow_;
    QTimer prefetchTimer_;
    bool firstPaintLogged_ = false;
};

} // namespace Tessary
