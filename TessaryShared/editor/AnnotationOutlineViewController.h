// The layer outline the list shows: one row per group, layer, shape group and
// (below its layer) subpath, every child list shown last child first. Rows are
// widgets made only for the rows in view, so a tree of thousands of layers
// opens at once; an edit that keeps the tree's structure refreshes the rows in
// place, one that changes it rebuilds them, keeping what was expanded.
#pragma once

#include "TessaryShared/editor/AnnotationListContents.h"
#include "TessaryShared/editor/LayerForm.h"
#include "TessaryShared/editor/SymbolThumbnail.h"

#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QMenu;
class QLabel;
class QLineEdit;

namespace TessaryShared {

// A layer's or shape group's row: its thumbnail beside its form.
class LayerOutlineCell : public QWidget {
public:
    LayerOutlineCell(const AnnotationListContents &contents, std::string nodeID, bool isSelected, QWidget *parent = nullptr);
    const std::string &nodeID() const { return nodeID_; }
    SymbolThumbnailView *thumbnail() const { return thumbnail_; }
    LayerForm *form() const { return form_; }
    void refresh(const AnnotationListContents &contents, bool isSelected);

private:
    std::string nodeID_;
    bool isSelected_;
    SymbolThumbnailView *thumbnail_;
    LayerForm *form_ = nullptr;
};

// A subpath's row: thumbnail, inclusion check box, title.
class SubpathOutlineCell : public QWidget {
public:
    SubpathOutlineCell(const AnnotationListContents &contents, std::string layerID, SubpathIndex index, bool isSelected,
               QWidget *parent = nullptr);
    QCheckBox *inclusion() const { return inclusion_; }
    QLabel *title() const { return title_; }
    SymbolThumbnailView *thumbnail() const { return thumbnail_; }
    void refresh(const AnnotationListContents &contents, bool isSelected);

private:
    std::string layerID_;
    SubpathIndex index_;
    AnnotationListContents contents_;
    SymbolThumbnailView *thumbnail_;
    QCheckBox *inclusion_;
    QLabel *title_;
};

// A group's row: folder, editable name, and a pop-over with "Animate sublayers together".
class GroupRow : public QWidget {
public:
    GroupRow(Binding<UnifiedLayerTree> layerTree, std::string groupID, QWidget *parent = nullptr);
    QLineEdit *nameField() const { return name_; }
    QCheckBox *animatesTogether() const { return together_; }
    QToolButton *popoverButton() const { return button_; }
    QFrame *popover() const { return popover_; }
    void updateFromModel();

protected:
    // Escape in the name field puts the stored name back and ends the edit.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rename();
    void toggleAnimateTogether();
    void togglePopover();

    Binding<UnifiedLayerTree> layerTree_;
    std::string groupID_;
    QLineEdit *name_;
    QToolButton *button_;
    QFrame *popover_;
    QCheckBox *together_;
};

// The title of a subpath row: its index plus one.
QString subpathTitle(SubpathIndex index);

class AnnotationOutlineViewController : public QTreeWidget {
public:
    enum Role { kindRole = Qt::UserRole, idRole, subpathRole };
    enum class RowKind { group, layer, shapeGroup, subpath };

    explicit AnnotationOutlineViewController(QWidget *parent = nullptr);

    // Shows the contents: refreshes in place when the structure is the same.
    void setContents(AnnotationListContents contents);
    const std::optional<AnnotationListContents> &contents() const { return contents_; }

    // The item of a node (or a layer's subpath); null when not shown.
    QTreeWidgetItem *itemFor(const std::string &id, std::optional<SubpathIndex> subpath = std::nullopt) const;
    // The row widget of an item, made now when it was not yet.
    QWidget *rowFor(QTreeWidgetItem *item);
    // How often the rows were rebuilt (for the in-place refresh).
    int rebuildCount() const { return rebuilds_; }
    // The selection entry a row stands for.
    AnnotationSelection entryFor(const QTreeWidgetItem *item) const { return selectionEntry(item); }

    // The context menu as it opens over the row (null: over empty space).
    QMenu *contextMenuFor(QTreeWidgetItem *clicked);
    // Where a drop at the point in the viewport would go: on a row (its
    // middle half), in the gap above or below it, or on the outline as a
    // whole.
    OutlineDropPosition dropPositionAt(QPoint point) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Space includes or leaves out the selected subpath; Delete and
    // Backspace delete the selected rows, ahead of the window's shortcuts.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct NodeEntry {
        std::string id;
        RowKind kind;
        std::string parent;
        friend bool operator==(const NodeEntry &, const NodeEntry &) = default;
    };
    std::vector<NodeEntry> structureOf(const UnifiedLayerTree &tree) const;
    void rebuild(const UnifiedLayerTree &tree);
    void addChildren(QTreeWidgetItem *parent, const UnifiedLayerTree &tree, const std::string &id, std::size_t depth);
    void expandGroups(const UnifiedLayerTree &tree, const std::string &id);
    // A layer's subpath rows are made when it first opens.
    void addSubpathRows(QTreeWidgetItem *layer);
    void refreshRows();
    void materializeVisibleRows();
    void selectFromModel();
    void revealSelection(const AnnotationSelectionSet &selection);
    void writeSelection();
    AnnotationSelection selectionEntry(const QTreeWidgetItem *item) const;

    std::optional<AnnotationListContents> contents_;
    std::shared_ptr<LayerTreeSnapshot> snapshot_ = std::make_shared<LayerTreeSnapshot>();
    std::vector<NodeEntry> structure_;
    std::size_t subpathCount_ = 0;
    const RenderableSymbol *shownSymbol_ = nullptr; // identity only, never read
    QMenu *layersMenu_ = nullptr;
    QRect dropIndicator_;
    std::set<std::string> expanded_;
    // The items whose rows were made (until the next rebuild): a refresh visits these only.
    std::vector<QTreeWidgetItem *> rowItems_;
    std::optional<std::string> expandedGroupID_;
    bool updatingSelection_ = false;
    // The selection last brought into view (or picked here).
    AnnotationSelectionSet revealed_;
    int rebuilds_ = 0;
};

} // namespace TessaryShared
