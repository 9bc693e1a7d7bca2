// The window's commands on the library: deleting custom symbols (with what
// was derived from them), adding the selected symbols to a collection (the
// "Add Symbols To" menu) and taking them out of the one shown, making a new
// collection; the two commands that make custom symbols, not available yet;
// and the alert when the library cannot be saved.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMessageBox;

namespace Tessary {

class CollectionsArea final : public WindowArea {
public:
    explicit CollectionsArea(WindowContext &context);
    ~CollectionsArea() override;

    // Asks for confirmation (a window-modal alert), then deletes the custom
    // symbols among them with everything derived from them.
    void deleteSymbols(const std::vector<TskSymbolPtr> &symbols);
    // The alert deleteSymbols() shows while it waits; null otherwise.
    QMessageBox *deleteConfirmation() const { return deleteConfirmation_; }
    // Adds the selected symbols to the collection; false, and an alert, when
    // its record cannot be read.
    bool addSymbolsTo(const Platform::Uuid &collection);
    // Takes the symbols out of the collection the sidebar shows.
    bool removeSymbolsFromCollection(const std::vector<TskSymbolPtr> &symbols);
    // A collection with a free default name at the end of the top level,
    // selected, its name ready to edit.
    void addNewUserCollection();
    // "Add Symbols To" with one item per collection (nested ones in
    // submenus, each made when it opens); null without collections. The
    // caller owns it.
    QMenu *makeAddSymbolsToMenu(QWidget *parent);

    // The first failure to save the library, once per window; later ones are
    // only logged.
    void showLibraryWriteFailure(const std::string &failure);
    bool hasShownLibraryWriteFailure() const { return libraryWriteFailureShown_; }

private:
    void registerCommands();
    // Adds the symbols to the collection's, or takes them out, in one undo
    // step; false, and an alert, when its record cannot be read.
    bool changeSymbols(const Platform::Uuid &collection, const std::vector<TskSymbolPtr> &symbols, bool add);
    void addCollectionItemsWhenShown(QMenu &menu, std::vector<Platform::Uuid> collectionIDs,
                                     std::vector<Platform::Uuid> path);
    void addCollectionItems(QMenu &menu, const std::vector<Platform::Uuid> &collectionIDs,
                            const std::vector<Platform::Uuid> &path);

    WindowContext &context_;
    QMessageBox *deleteConfirmation_ = nullptr;
    bool libraryWriteFailureShown_ = false;
    std::shared_ptr<CollectionsArea *> self_ = std::make_shared<CollectionsArea *>(this);
    Platform::Cancellable libraryWriteFailureListener_;
};

} // namespace Tessary
