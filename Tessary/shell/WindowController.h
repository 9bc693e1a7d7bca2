// The controller of the main window: it owns the window's model graph, lays
// the window out as three columns (categories sidebar, symbol browser,
// inspector), keeps the title in step with the navigation model, and carries
// the window's commands. It is the last stop of the responder chain and the
// window that browsers ask about dragged symbols and dropped files.
#pragma once

#include "Tessary/browser/GlyphCategoriesViewController.h"
#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/GlyphGridViewController.h"
#include "Tessary/browser/SymbolBrowserViewController.h"
#include "Tessary/fonts/FontUpdateSheet.h"
#include "Tessary/shell/CopyImageOptions.h"
#include "Tessary/shell/MainToolbar.h"
#include "Tessary/shell/MenuValidation.h"
#include "Tessary/shell/SymbolPasteboard.h"
#include "Tessary/shell/TemplateImport.h"
#include "Tessary/shell/WindowModels.h"
#include "Tessary/views/Responder.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/app/UserDefaults.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QSplitter;
class QUrl;

namespace Tessary {

class WindowController final : public QMainWindow,
                               public Responder,
                               public SymbolDragAndDropHandler,
                               public CustomSymbolImporter,
                               public SidebarWindow {
public:
    // The autosave names of the window frame and of the column widths.
    static constexpr const char *frameAutosaveName = "main";
    static constexpr const char *splitViewAutosaveName = "mainSplitView";
    static constexpr int contentWidth = 1200;
    static constexpr int contentHeight = 800;
    static constexpr int minimumColumnWidths[3] = {200, 150, 400};

    WindowController(std::unique_ptr<WindowModels> windowModels, Platform::UserDefaults &userDefaults,
                     QWidget *parent = nullptr);
    ~WindowController() override;

    // Lays the window out, restores its frame and columns and subscribes to
    // the models. Called once, after construction.
    void awake();

    WindowModels &windowModels() { return *windowModels_; }
    Platform::UndoManager &undoManager() { return undoManager_; }
    QSplitter *splitView() const { return splitView_; }
    GlyphGridViewController *symbolBrowser() const { return grid_; }
    // The middle column, which shows the grid, the list or the empty state.
    SymbolBrowserViewController *browserContainer() const { return browser_; }
    MainToolbar *toolbar() const { return toolbar_; }

    // The display-mode control or menu chose a tag; other tags than 0, 1
    // and 2 are ignored.
    void chooseDisplayMode(int tag);
    // The search field's text, on every keystroke.
    void searchFieldChanged(const std::string &text);
    // The search field, the display-mode control and the back item follow
    // the navigation model.
    void updateSearchField();
    void updateToolbarItems();
    GlyphCategoriesViewController *categoriesSidebar() const { return categories_; }

    // The split view's state for the menus.
    std::string categorySidebarMenuTitle() const;
    bool isInspectorVisible() const;
    std::string inspectorMenuTitle() const;

    // Title and subtitle from the navigation model.
    void updateWindowTitle();
    const std::string &windowSubtitle() const { return subtitle_; }
    // The selection changed: a playing animation preview ends.
    void selectionDidChange();

    // The sidebar (not the search) shows a user collection or every custom symbol.
    bool acceptsCustomSymbolImport() const;
    // The font picker has a font for its family and weight.
    bool selectedFontIsAvailable();

    // Imports SVG templates as custom symbols (into the current collection
    // when dropped on the browser).
    void importCustomSymbols(const std::vector<std::filesystem::path> &files, bool droppedOnBrowser) override;
    // Asks for SVG templates to import.
    void showImportPanel() override;
    // Asks first, then gives the drawn symbol the file as its template; its
    // annotation stays and applies to the new template. Nothing for another
    // kind of symbol.
    void replaceTemplate(const TskSymbolPtr &target, const std::filesystem::path &file);
    // The launch check found the installed fonts at odds with the application's.
    void showFontIssueAlert(const std::string &issue, bool newerFontsInstalled);
    // The system's fonts changed: after an update the sheet asked for, an
    // alert says that applications may need a restart.
    void registeredFontsDidChange();
    // Rescans the installed fonts and says what it found in an alert.
    void reloadInstalledFonts();
    // The alert on the window, while one is open.
    QMessageBox *fontAlert() const { return fontAlert_; }
    // Shows the font update sheet in update (latest) or downgrade mode.
    void presentFontUpdateSheet(bool latest);
    const FontSheetState &fontSheetState() const { return fontSheetState_; }
    FontUpdateSheet *fontUpdateSheet() const { return fontUpdateSheet_; }
    // Settings: the web pages the font alert's "Visit Website" opens.
    static constexpr const char *fontDownloadPageKey = "FontDownloadPageURL";
    static constexpr const char *productPageKey = "ProductPageURL";
    QUrl fontAlertWebPage(bool newerFontsInstalled) const;
    // Where web pages are opened (the system's handler unless replaced).
    void setUrlOpener(std::function<void(const QUrl &)> opener) { openUrl_ = std::move(opener); }
    // The first failure to save the library, once per window; later ones are
    // only logged.
    void showLibraryWriteFailure(const std::string &failure);
    bool hasShownLibraryWriteFailure() const { return libraryWriteFailureShown_; }

    // --- Commands on the symbols and the library (LibraryCommands.cpp) ---
    // Every symbol of that selection is a custom symbol (true for none).
    bool selectionIsAllCustom() const;
    // Selects the symbols; with navigate, shows them among the custom symbols.
    void showCreatedSymbols(const std::vector<TskSymbolPtr> &symbols, bool navigate);
    void focusSearchField();
    // Shows the variants of the one selected symbol (of its base for a variant).
    void focusSelectedSymbol();
    // Leaves the focused symbol's variants.
    void showAllSymbols();
    // Adds the selected symbols to the collection; false, and an alert,
    // when its record cannot be read.
    bool addSymbolsTo(const Platform::Uuid &collection);
    // Asks for confirmation (a window-modal alert), then deletes the custom
    // symbols among them with everything derived from them.
    void deleteSymbols(const std::vector<TskSymbolPtr> &symbols);
    // The alert deleteSymbols() shows while it waits; null otherwise.
    QMessageBox *deleteConfirmation() const { return deleteConfirmation_; }
    // Takes the symbols out of the collection the sidebar shows.
    bool removeSymbolsFromCollection(const std::vector<TskSymbolPtr> &symbols);
    // A collection with a free default name at the end of the top level,
    // selected, its name ready to edit.
    void addNewUserCollection() override;

    // The context menu of the browsers, rebuilt whenever it opens.
    QMenu *symbolsMenu();
    void rebuildSymbolsMenu();
    // "Add Symbols To" with one item per collection (nested ones in
    // submenus, each made when it opens); null without collections. The
    // caller owns it.
    QMenu *makeAddSymbolsToMenu(QWidget *parent);

    // --- SidebarWindow ---
    bool importDroppedTemplates(const std::vector<std::filesystem::path> &files) override;
    bool createCustomSymbols(const std::vector<TskSymbolPtr> &symbols) override;

    // The window's frame commands. Split items 0 (categories sidebar) and
    // 2 (inspector) collapse and expand; a tab tag outside 0...2 is ignored.
    void toggleCategoriesSidebar();
    void toggleInspectorSidebar();
    void chooseSidebarTabMode(int tag);
    bool isCategoriesSidebarVisible() const;
    // Widens the window to at least 800 wide, inside its screen's available area.
    void ensureSearchFieldIsVisible();
    static constexpr int searchFieldWindowWidth = 800;

    // --- Responder: "backButtonPressed:", "reloadInstalledFonts:", "toggleCategoriesSidebar:",
    // "toggleInspectorSidebar:", "ensureSearchFieldIsVisible:",
    // "showWhatsNewWindow:" and the commands above ---
    bool tryToPerform(std::string_view action) override;

    // --- SymbolDragAndDropHandler ---
    QMimeData *pasteboardItem(const std::vector<TskSymbolPtr> &symbols) override;
    bool canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;
    bool acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;

    // The SVG files among a drag's URLs.
    static std::vector<std::filesystem::path> svgFiles(const QMimeData &data);

    // --- Commands (WindowCommands.cpp) ---

    // The symbols the commands act on: the visible browser's selection.
    std::vector<TskSymbolPtr> visibleBrowserSelection() const;

    // Validation of the items that send the window's actions (the action is
    // the item's "action" property). Menus validate as they open; toolbar
    // items once per main-loop turn after the selection or a model changed.
    ValidationState validationState() const;
    bool validateAction(QAction &action, bool isMenuItem);
    void validateMenu(QMenu &menu);
    void installValidation(QMenu &menu);
    void scheduleToolbarValidation();
    // How custom symbols are told apart (drawn or derived).
    void setSymbolKindTests(SymbolKindTests kinds) { symbolKinds_ = std::move(kinds); }

    // The copy commands.
    void copySymbols(const std::vector<TskSymbolPtr> &symbols);
    void copySymbolsAsText(const std::vector<TskSymbolPtr> &symbols);
    void copyNames(const std::vector<TskSymbolPtr> &symbols);
    void showMissingFontAlert(unsigned long symbolCount);

    // The clipboard item of a symbol and how the window draws its images.
    PasteboardItem symbolPasteboardItem(const TskSymbol &symbol);
    SymbolImageStyle symbolImageStyle() const;
    std::optional<std::string> symbolFontFamily();

    // Image copies and their options.
    CopyImageOptionsModel &copyImageOptionsModel() { return copyImageOptionsModel_; }
    void copyImages(const std::vector<TskSymbolPtr> &symbols);
    void showCopyImageOptions(const std::vector<TskSymbolPtr> &symbols);
    const std::optional<std::filesystem::path> &previousTempPasteboardURL() const { return previousTempPasteboardURL_; }
    // Where image copies make their folders (the system's temporary folder).
    void setTemporaryFolder(std::filesystem::path folder) { temporaryFolder_ = std::move(folder); }
    // The largest image an image copy makes, in pixels.
    static constexpr double maximumCopiedImagePixels = 8192.0 * 8192.0;
    // Above this many symbols an image copy shows its progress and may be cancelled.
    static constexpr std::size_t copyImageProgressThreshold = 100;

    // Import: the open panel (replaceable for tests) and where templates are kept.
    using ImportPanel = std::function<std::optional<std::vector<std::filesystem::path>>(QWidget *parent)>;
    void setImportPanel(ImportPanel panel) { importPanel_ = std::move(panel); }
    void setTemplateStore(std::function<TskSymbolPtr(const ImportedTemplate &)> store) { storeTemplate_ = std::move(store); }

    // A window-modal alert with the default button.
    void showAlert(const std::string &message, const std::string &informativeText);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildSplitView();
    void restoreAutosavedLayout();
    void saveFrame();
    void saveColumns();
    void navigationModelWillChange();
    void updateInspector();
    // The window's own commands; false for any other action.
    bool performCommand(std::string_view action);
    // The commands on the symbols and the library (LibraryCommands.cpp).
    bool performLibraryCommand(std::string_view action);
    void addCollectionItemsWhenShown(QMenu &menu, std::vector<Platform::Uuid> collectionIDs,
                                     std::vector<Platform::Uuid> path);
    void addCollectionItems(QMenu &menu, const std::vector<Platform::Uuid> &collectionIDs,
                            const std::vector<Platform::Uuid> &path);
    void setSplitItemCollapsed(int item, bool collapsed);
    void showAlert(QMessageBox *alert);
    void buildToolbar();

    std::unique_ptr<WindowModels> windowModels_;
    Platform::UserDefaults &userDefaults_;
    Platform::UndoManager undoManager_;
    QSplitter *splitView_ = nullptr;
    QWidget *sidebar_ = nullptr;
    SymbolBrowserViewController *browser_ = nullptr;
    GlyphCategoriesViewController *categories_ = nullptr;
    QMenu *symbolsMenu_ = nullptr;
    QMessageBox *deleteConfirmation_ = nullptr;
    GlyphGridViewController *grid_ = nullptr;
    MainToolbar *toolbar_ = nullptr;
    QWidget *inspector_ = nullptr;
    QLabel *inspectorTitle_ = nullptr;
    std::string subtitle_;
    // The widths split items 0 and 2 had before they were collapsed.
    int expandedWidths_[3] = {220, 0, minimumColumnWidths[2]};
    QPointer<QMessageBox> fontAlert_;
    QPointer<FontUpdateSheet> fontUpdateSheet_;
    FontSheetState fontSheetState_;
    std::function<void(const QUrl &)> openUrl_;
    bool awake_ = false;
    bool navigationUpdateQueued_ = false;
    std::shared_ptr<WindowController *> self_ = std::make_shared<WindowController *>(this);
    Platform::Cancellable navigationModelListener_;
    CopyImageOptionsModel copyImageOptionsModel_{userDefaults_};
    std::optional<std::filesystem::path> previousTempPasteboardURL_;
    std::optional<std::filesystem::path> temporaryFolder_;
    SymbolKindTests symbolKinds_;
    ImportPanel importPanel_;
    std::function<TskSymbolPtr(const ImportedTemplate &)> storeTemplate_;
    bool toolbarValidationQueued_ = false;
    Platform::Cancellable fontChangeListener_;
    Platform::Cancellable libraryWriteFailureListener_;
    bool libraryWriteFailureShown_ = false;
};

} // namespace Tessary
