// The categories sidebar, the left column of the main window: an outline
// with the section "Tessary" (the catalogue's categories) and the section
// "Library" ("Custom Symbols", then the user's collections, nested like
// folders). Selecting a row makes it the navigation model's sidebar
// selection; when the model changes, the sidebar reloads on a later turn of
// the main loop and highlights the row of the model's selection.
//
// It also carries the collection commands (add, rename in place, duplicate,
// delete, the context menu and its validation) and drag and drop: dragging
// collections to reorder and nest them, dropping symbols to collect them or
// to make custom symbols, and dropping SVG files on "Custom Symbols" to
// import them.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/shell/sidebar/CategoriesOutlineView.h"
#include "Tessary/shell/sidebar/SidebarItem.h"
#include "Tessary/shell/sidebar/SidebarOutlineModel.h"
#include "Tessary/window/CommandRegistry.h"
#include "Tessary/window/WindowContext.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/views/Responder.h"
#include "platform/app/Publisher.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMimeData;
class QToolButton;

namespace Tessary {

// The titles of the collection commands, counting the collections.
inline constexpr CountedText duplicateCollectionsTitle{"Duplicate %lu Collection", "Duplicate %lu Collections"};
inline constexpr CountedText deleteCollectionsTitle{"Delete %lu Collection", "Delete %lu Collections"};
// The window's command that makes a new collection, which the sidebar's button sends.
inline constexpr std::string_view newCollectionCommand = "addNewUserCollection:";

class GlyphCategoriesViewController final : public QWidget, public Responder {
public:
    GlyphCategoriesViewController(std::shared_ptr<NavigationModel> navigationModel,
                                  std::shared_ptr<UserSymbolCollectionsManager> collections,
                                  QWidget *parent = nullptr);
    ~GlyphCategoriesViewController() override;

    // The window the commands and dropped files reach; none until it is set.
    void setContext(WindowContext *context) { context_ = context; }

    CategoriesOutlineView *outlineView() const { return outlineView_; }
    SidebarOutlineModel &outlineModel() const { return *model_; }
    QToolButton *addCollectionButton() const { return addCollectionButton_; }

    // Model to view: reloads when the shown symbols changed, then selects
    // the row of the model's selection.
    void updateFromNavigationModel();
    void reloadOutline();
    void selectRowForSidebarSelection();
    // View to model: the single selected row becomes the sidebar selection.
    void pushSelectionToNavigationModel();
    // While false, model changes are not applied.
    void setTracksUpdates(bool tracks) { tracksUpdates_ = tracks; }

    // --- Collection commands ---
    // The collections a command acts on: the row under the pointer when the
    // context menu opened outside the selection, else the selected rows.
    std::vector<Platform::Uuid> targetedCollectionUUIDs() const;
    // The commands of the collections' context menu, duplicate and delete,
    // which the window carries too.
    std::vector<Command> collectionCommands();
    // Enables and titles an item of the action.
    bool validateCollectionCommand(std::string_view action, QAction *item = nullptr) const;
    void duplicateTargetedCollections();
    void deleteTargetedCollections();
    QMenu *userCollectionMenu();
    // The row the context menu was opened on, for as long as it is open.
    void setClickedIndex(const QModelIndex &index) { clickedIndex_ = index; }
    // The context menu of the row (none below the rows), validated, at the
    // point on the screen; the commands target the row while it is open.
    void showContextMenu(const QModelIndex &index, const QPoint &at);
    // The sidebar's commands while it has the focus: a new collection,
    // duplicating and deleting collections, and Delete (while a collection
    // is targeted).
    bool tryToPerform(std::string_view action) override;

    // --- Drag and drop ---
    // Imports SVG templates dropped on "Custom Symbols" (taken when a window
    // imports them).
    bool importDroppedTemplates(const std::vector<std::filesystem::path> &files);
    SidebarDropValidation validateDrop(const QMimeData &data, const SidebarDropTarget &proposal) const;
    // Carries out a validated drop; whether it was taken.
    bool acceptDrop(const QMimeData &data, const SidebarDropTarget &target);

private:
    void registerFocusedCommands();
    void navigationModelWillChange();
    void collectionsDidChange();
    void startEditingNewCollection();
    bool dropCollections(const QMimeData &data, const SidebarDropTarget &target);
    bool dropSymbols(const QMimeData &data, const SidebarDropTarget &target);
    void selectAndAnnounce(const SidebarSelection &selection);

    std::shared_ptr<NavigationModel> navigationModel_;
    std::shared_ptr<UserSymbolCollectionsManager> collections_;
    WindowContext *context_ = nullptr;
    SidebarOutlineModel *model_ = nullptr;
    CategoriesOutlineView *outlineView_ = nullptr;
    QToolButton *addCollectionButton_ = nullptr;
    QMenu *userCollectionMenu_ = nullptr;
    CommandRegistry focusedCommands_;
    QPersistentModelIndex clickedIndex_;
    bool tracksUpdates_ = true;
    bool updateQueued_ = false;
    bool collectionsUpdateQueued_ = false;
    std::optional<Platform::Uuid> lastFilterID_;
    int preventSelectionPushing_ = 0;
    std::optional<Platform::Uuid> autoEditedUUID_;
    std::shared_ptr<GlyphCategoriesViewController *> self_ = std::make_shared<GlyphCategoriesViewController *>(this);
    Platform::Cancellable navigationSink_;
    Platform::Cancellable collectionsSink_;
    Platform::Cancellable rootSink_;
};

} // namespace Tessary
