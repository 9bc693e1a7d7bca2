// What every area of the main window reads: the window's models (its model
// graph), its undo manager, its selection as the visible browser reports it,
// its session, its commands and its frame. One per window, made by the frame
// and handed to each area.
#pragma once

#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/window/CommandRegistry.h"
#include "Tessary/window/DisplayModeRegistry.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowModels.h"
#include "Tessary/window/WindowSheets.h"
#include "TessaryShared/views/AnimationClock.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/app/UserDefaults.h"
#include "platform/support/Uuid.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QUrl;

namespace Tessary {

class WindowContext {
public:
    WindowContext(std::unique_ptr<WindowModels> models, Platform::UserDefaults &userDefaults);
    ~WindowContext();
    WindowContext(const WindowContext &) = delete;
    WindowContext &operator=(const WindowContext &) = delete;

    // The model graph, in its order, and each model by itself.
    WindowModels &models() { return *models_; }
    FontPickerModel &fontPickerModel() { return *models_->fontPickerModel; }
    UserSymbolCollectionsManager &collections() { return *models_->userSymbolCollectionsManager; }
    NavigationModel &navigationModel() { return *models_->navigationModel; }
    RightSidebarModel &inspectorModel() { return *models_->rightSidebarModel; }
    CustomSymbolManager &customSymbols() { return *models_->customSymbolManager; }

    Platform::UndoManager &undoManager() { return undoManager_; }
    Platform::UserDefaults &userDefaults() { return userDefaults_; }
    // Names this window's run, fresh for every window.
    const Platform::Uuid &sessionID() const { return sessionID_; }
    CommandRegistry &commands() { return commands_; }
    // The one frame clock every animated view of the window plays on; it runs
    // only while something plays.
    TessaryShared::AnimationClock &animationClock() { return animationClock_; }

    // The symbols the commands act on: the visible browser's selection, asked
    // anew at every call (the navigation model's until a browser reports).
    std::vector<TskSymbolPtr> selection() const;
    void setSelectionSource(std::function<std::vector<TskSymbolPtr>()> source) { selectionSource_ = std::move(source); }
    // Whether the window's keyboard focus belongs to the browser it shows
    // (the grid, the list, the gallery's strip, or no column at all, such as
    // the search field) rather than to an editor beside it, as the frame
    // tells; without a frame that tells, the browser is all there is.
    bool browserHasFocus() const { return !browserFocusTest_ || browserFocusTest_(); }
    void setBrowserFocusTest(std::function<bool()> test) { browserFocusTest_ = std::move(test); }
    // What every rule reads, taken now.
    ValidationState validationState() const;

    // How custom symbols are told apart (drawn or derived).
    const SymbolKindTests &symbolKinds() const { return symbolKinds_; }
    void setSymbolKindTests(SymbolKindTests kinds) { symbolKinds_ = std::move(kinds); }

    WindowFrame &frame() const { return *frame_; }
    QWidget &window() const { return frame_->window(); }
    void setFrame(WindowFrame *frame) { frame_ = frame; }
    // A window-modal alert with the default button, one of the window's sheets.
    void showAlert(const std::string &message, const std::string &informativeText) const;
    // The window's sheets, shown one at a time.
    WindowSheets &sheets() const { return sheets_; }

    // Opens a web page (in the system's browser unless replaced).
    void openUrl(const QUrl &url) const;
    void setUrlOpener(std::function<void(const QUrl &)> opener) { openUrl_ = std::move(opener); }

    // What areas offer each other, each set by the area that provides it:
    // the import of files, and the data of symbols dragged out of a browser.
    CustomSymbolImporter *importer() const { return importer_; }
    void setImporter(CustomSymbolImporter *importer) { importer_ = importer; }
    void setDragData(std::function<QMimeData *(const std::vector<TskSymbolPtr> &)> make) { dragData_ = std::move(make); }
    // Duplicates symbols as custom symbols, reporting what fails; none until
    // the area that makes custom symbols sets it.
    const std::function<void(const std::vector<TskSymbolPtr> &)> &customSymbolDuplicator() const
    {
        return customSymbolDuplicator_;
    }
    void setCustomSymbolDuplicator(std::function<void(const std::vector<TskSymbolPtr> &)> duplicate)
    {
        customSymbolDuplicator_ = std::move(duplicate);
    }
    // Where the display modes' areas register their browsers: the middle
    // column's; none outside a window.
    DisplayModeRegistry *displayModes() const { return displayModes_; }
    void setDisplayModes(DisplayModeRegistry *registry) { displayModes_ = registry; }
    // What the browsers do with dragged symbols and dropped files.
    SymbolDragAndDropHandler &dragAndDrop() { return dragAndDrop_; }
    // The symbols' context menu the browsers open, set by the frame; none
    // outside a window.
    QMenu *symbolsMenu() const { return symbolsMenu_; }
    void setSymbolsMenu(QMenu *menu) { symbolsMenu_ = menu; }
    // What the inspector shows below its tabs (the layer list of a drawn
    // symbol, the editor of a derived one): at each change of the selection
    // the inspector asks the makers in the order added, and the first that
    // makes a widget for the selection gives the lower pane (the inspector
    // owns it); none gives no lower pane. Areas add their maker once.
    using InspectorPaneMaker = std::function<QWidget *(NavigationModel &)>;
    void addInspectorPaneMaker(InspectorPaneMaker maker) { inspectorPaneMakers_.push_back(std::move(maker)); }
    const std::vector<InspectorPaneMaker> &inspectorPaneMakers() const { return inspectorPaneMakers_; }

    // The menu titles of the columns, for the rules.
    std::string categorySidebarMenuTitle() const;
    std::string inspectorMenuTitle() const;

private:
    class DragAndDrop final : public SymbolDragAndDropHandler {
    public:
        explicit DragAndDrop(WindowContext &context) : context_(context) {}
        QMimeData *pasteboardItem(const std::vector<TskSymbolPtr> &symbols) override;
        bool canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;
        bool acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;

    private:
        WindowContext &context_;
    };

    std::unique_ptr<WindowModels> models_;
    Platform::UserDefaults &userDefaults_;
    Platform::UndoManager undoManager_;
    Platform::Uuid sessionID_ = Platform::Uuid::random();
    CommandRegistry commands_;
    TessaryShared::AnimationClock animationClock_;
    std::function<std::vector<TskSymbolPtr>()> selectionSource_;
    std::function<bool()> browserFocusTest_;
    SymbolKindTests symbolKinds_;
    WindowFrame *frame_ = nullptr;
    mutable WindowSheets sheets_{[this]() -> QWidget * { return frame_ ? &frame_->window() : nullptr; }};
    std::function<void(const QUrl &)> openUrl_;
    CustomSymbolImporter *importer_ = nullptr;
    DisplayModeRegistry *displayModes_ = nullptr;
    std::function<QMimeData *(const std::vector<TskSymbolPtr> &)> dragData_;
    std::function<void(const std::vector<TskSymbolPtr> &)> customSymbolDuplicator_;
    DragAndDrop dragAndDrop_{*this};
    QMenu *symbolsMenu_ = nullptr;
    std::vector<InspectorPaneMaker> inspectorPaneMakers_;
};

} // namespace Tessary
