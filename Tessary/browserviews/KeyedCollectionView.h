// The grid's collection view: routes keys, draws the empty state, takes
// drops and drags symbols out, and keeps the cells' focus look in step.
#pragma once

#include "Tessary/views/Responder.h"
#include "Tessary/window/CommandRegistry.h"

#include <QListView>
#include <QPersistentModelIndex>

#include <optional>
#include <string_view>

namespace Tessary {

class GlyphGridViewController;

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
    explicit KeyedCollectionView(GlyphGridViewController &controller, QWidget *parent = nullptr);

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
    void selectAll() override;
    // The commands the view carries out itself while it has the focus
    // (Select All); others go on along the chain.
    bool tryToPerform(std::string_view action) override;
    // The row's cell drawn as if it were not selected.
    QPixmap itemImage(int row) const;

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
    GlyphGridViewController &controller_;
    KeyDownDelegate *keyDownDelegate_ = nullptr;
    CommandRegistry focusedCommands_;
    void spreadColumns();

    int itemWidth_ = 0;
    // The cell a change of width last kept at the top.
    QPersistentModelIndex resizeAnchor_;
    QString emptyTitle_;
    QString emptyMessage_;
    bool firstPaintLogged_ = false;
};

} // namespace Tessary
