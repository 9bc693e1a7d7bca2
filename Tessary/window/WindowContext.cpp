/*
 * Keeps what the areas of one window share and answers their questions from it. The constructor
 * lends the window's undo manager to the collections and custom-symbol managers, and the
 * destructor takes it back. Between the two, selection() and the menu titles feed
 * validationState(), the snapshot the command rules read. The frame, importer, drag data and
 * selection source arrive later through setters; until then the queries fall back to a default,
 * but showAlert() needs the frame.
 */
#include "Tessary/window/WindowContext.h"

#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DrawnSymbol.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace Tessary {

WindowContext::WindowContext(std::unique_ptr<WindowModels> models, Platform::UserDefaults &userDefaults)
    : models_(std::move(models)), userDefaults_(userDefaults),
      openUrl_([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    // Custom symbols are told apart by what the library built.
    symbolKinds_.isDerived = [](const TskSymbol &symbol) { return dynamic_cast<const DerivedSymbol *>(&symbol) != nullptr; };
    symbolKinds_.isDrawn = [](const TskSymbol &symbol) { return dynamic_cast<const DrawnSymbol *>(&symbol) != nullptr; };
    models_->userSymbolCollectionsManager->setUndoManager(&undoManager_);
    models_->customSymbolManager->setUndoManager(&undoManager_);
}

// Members are destroyed in reverse order, so undoManager_ goes before models_. Without these calls
// both managers would still point at it while they are torn down.
WindowContext::~WindowContext()
{
    // The models may outlive the window a moment; its undo manager goes now.
    models_->userSymbolCollectionsManager->setUndoManager(nullptr);
    models_->customSymbolManager->setUndoManager(nullptr);
}

std::vector<TskSymbolPtr> WindowContext::selection() const
{
    // A source that is set wins even when it returns an empty list; the navigation model answers
    // only while there is none.
    return selectionSource_ ? selectionSource_() : models_->navigationModel->selectedSymbols();
}

ValidationState WindowContext::validationState() const
{
    const NavigationModel &navigation = *models_->navigationModel;
    ValidationState state;
    state.selection = selection();
    state.displayMode = navigation.displayMode();
    state.browserHasFocus = browserHasFocus();
    state.hasFocusedSymbol = navigation.focusedSymbol() != nullptr;
    state.sidebarShowsCollection = navigation.sidebarSelection().kind() == SidebarSelection::Case::collectionUUID;
    state.effectiveSidebarShowsCollection =
        navigation.effectiveSidebarSelection().kind() == SidebarSelection::Case::collectionUUID;
    state.sidebarTabMode = models_->rightSidebarModel->sidebarTabMode();
    state.hasRootCollections = !models_->userSymbolCollectionsManager->rootCollectionIDs().empty();
    // Without a frame these three fields keep the values a new ValidationState has.
    if (frame_) {
        state.categorySidebarMenuTitle = categorySidebarMenuTitle();
        state.inspectorMenuTitle = inspectorMenuTitle();
        state.isInspectorVisible = frame_->isSlotShown(WindowSlot::inspector);
    }
    state.canUndo = undoManager_.canUndo();
    state.canRedo = undoManager_.canRedo();
    state.kinds = symbolKinds_;
    return state;
}

std::string WindowContext::categorySidebarMenuTitle() const
{
    // The title names what the command would do: a collapsed sidebar gives “Show Sidebar”. No
    // frame counts as shown and gives “Hide Sidebar”.
    return frame_ && !frame_->isSlotShown(WindowSlot::sidebar) ? localized("Show Sidebar", "menu item")
                                                                 : localized("Hide Sidebar", "menu item");
}

std::string WindowContext::inspectorMenuTitle() const
{
    return frame_ && !frame_->isSlotShown(WindowSlot::inspector) ? localized("Show Inspector", "menu item")
                                                                   : localized("Hide Inspector", "menu item");
}

void WindowContext::showAlert(const std::string &message, const std::string &informativeText) const
{
    // Not freed here: present() marks it for deletion on close. The call returns without waiting
    // for the user's answer.
    auto *alert = new QMessageBox(&window());
    alert->setIcon(QMessageBox::Warning);
    alert->setText(QString::fromStdString(message));
    alert->setInformativeText(QString::fromStdString(informativeText));
    sheets_.present(alert);
}

void WindowContext::openUrl(const QUrl &url) const
{
    openUrl_(url);
}

QMimeData *WindowContext::DragAndDrop::pasteboardItem(const std::vector<TskSymbolPtr> &symbols)
{
    // Null when no area has set the drag data yet or nothing is dragged, so callers must test the
    // result.
    return context_.dragData_ && !symbols.empty() ? context_.dragData_(symbols) : nullptr;
}

bool WindowContext::DragAndDrop::canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target)
{
    return context_.importer_ && context_.importer_->canAcceptSymbolFileDrop(data, target);
}

bool WindowContext::DragAndDrop::acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target)
{
    return context_.importer_ && context_.importer_->acceptSymbolFileDrop(data, target);
}

} // namespace Tessary
