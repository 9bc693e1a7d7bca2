// The window's commands on the library: deleting custom symbols (with what
// was derived from them), adding the selected symbols to a collection (the
// "Add Symbols To" menu) and taking them out of the one shown, making a new
// collection; the two commands that make custom symbols (the template
// sheets' area gives them their actions);
// the alert when the library cannot be saved, the question before quitting
// with changes the disk refused, and the alert naming the items of the
// library that did not read.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include "Tessary/library/UnsavedChanges.h"
#include "Tessary/symbols/SymbolDeletion.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;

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
    // The deletion under way once confirmed, and its progress (with Cancel),
    // shown when it lasts past a second; null otherwise.
    SymbolDeletion *runningDeletion() const { return deletion_ && !deletion_->isFinished() ? deletion_.get() : nullptr; }
    QProgressDialog *deletionProgress() const { return deletionProgress_; }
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
    QMessageBox *libraryWriteFailureAlert() const { return libraryWriteFailureAlert_; }

    // Saves what waits, then quits at once when everything is on disk;
    // otherwise asks, naming what would be lost: Retry (saves again and asks
    // again while something is still refused), Quit Anyway, or Cancel.
    void confirmQuit(std::function<void()> quit);
    QMessageBox *quitConfirmation() const { return quitConfirmation_; }
    // Quitting was agreed to: nothing is left to save, or the user chose to
    // lose it.
    bool isQuitConfirmed() const { return quitConfirmed_; }

    // Names the items of the library that did not read, once per window
    // (the window is made once per start); their files stay as they are.
    void showDamagedItems();
    // Once the window is up: what did not read at start is named there.
    void windowDidStart() override { showDamagedItems(); }
    QMessageBox *damagedItemsAlert() const { return damagedItemsAlert_; }

private:
    // The alert that names them, once the library has checked its templates.
    void nameDamagedItems();
    void registerCommands();
    // Adds the symbols to the collection's, or takes them out, in one undo
    // step; false, and an alert, when its record cannot be read.
    bool changeSymbols(const Platform::Uuid &collection, const std::vector<TskSymbolPtr> &symbols, bool add);
    void addCollectionItemsWhenShown(QMenu &menu, std::vector<Platform::Uuid> collectionIDs,
                                     std::vector<Platform::Uuid> path);
    void addCollectionItems(QMenu &menu, const std::vector<Platform::Uuid> &collectionIDs,
                            const std::vector<Platform::Uuid> &path);

    void startDeletion(const std::vector<Platform::Uuid> &uuids);
    void endDeletion();
    UnsavedLibraryChanges unsaved();

    WindowContext &context_;
    QMessageBox *deleteConfirmation_ = nullptr;
    std::shared_ptr<SymbolDeletion> deletion_;
    QPointer<QProgressDialog> deletionProgress_;
    QTimer deletionProgressDelay_;
    Platform::Cancellable deletionProgressListener_;
    Platform::Cancellable deletionFinishedListener_;
    bool libraryWriteFailureShown_ = false;
    QPointer<QMessageBox> libraryWriteFailureAlert_;
    QPointer<QMessageBox> quitConfirmation_;
    bool quitConfirmed_ = false;
    bool damagedItemsShown_ = false;
    QPointer<QMessageBox> damagedItemsAlert_;
    std::shared_ptr<CollectionsArea *> self_ = std::make_shared<CollectionsArea *>(this);
    Platform::Cancellable libraryWriteFailureListener_;
};

} // namespace Tessary
