// The controller of the main window: it owns the window's model graph, lays
// the window out as three columns (categories sidebar, symbol browser,
// inspector), keeps the title in step with the navigation model, and carries
// the window's commands. It is the last stop of the responder chain and the
// window that browsers ask about dragged symbols and dropped files.
#pragma once

#include "Tessary/browser/GlyphCategoriesViewController.h"
#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/GlyphGridViewController.h"
#include "Tessary/fonts/FontUpdateSheet.h"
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

class QLabel;
class QMenu;
class QMessageBox;
class QSplitter;
class QUrl;

namespace Tessary {

class WindowController final : public QMainWindow,
                               public Responder,
                               public SymbolDragAndDropHandler,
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
    void importCustomSymbols(const std::vector<std::filesystem::path> &files, bool droppedOnBrowser);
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

    // --- Commands on the symbols and the library (WindowCommands.cpp) ---
    // The symbols the commands act on: those of the visible browser.
    std::vector<TskSymbolPtr> visibleBrowserSelection() const;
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

    // --- Responder: "reloadInstalledFonts:", "toggleCategoriesSidebar:",
    // "toggleInspectorSidebar:", "ensureSearchFieldIsVisible:",
    // "showWhatsNewWindow:" and the commands above ---
    bool tryToPerform(std::string_view action) override;

    // --- SymbolDragAndDropHandler ---
    QMimeData *pasteboardItem(const std::vector<TskSymbolPtr> &symbols) override;
    bool canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;
    bool acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;

    // The SVG files among a drag's URLs.
    static std::vector<std::filesystem::path> svgFiles(const QMimeData &data);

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
    bool performCommand(std::string_view action);
    void addCollectionItemsWhenShown(QMenu &menu, std::vector<Platform::Uuid> collectionIDs,
                                     std::vector<Platform::Uuid> path);
    void addCollectionItems(QMenu &menu, const std::vector<Platform::Uuid> &collectionIDs,
                            const std::vector<Platform::Uuid> &path);
    void setSplitItemCollapsed(int item, bool collapsed);
    void showAlert(QMessageBox *alert);

    std::unique_ptr<WindowModels> windowModels_;
    Platform::UserDefaults &userDefaults_;
    Platform::UndoManager undoManager_;
    QSplitter *splitView_ = nullptr;
    QWidget *sidebar_ = nullptr;
    GlyphCategoriesViewController *categories_ = nullptr;
    QMenu *symbolsMenu_ = nullptr;
    QMessageBox *deleteConfirmation_ = nullptr;
    GlyphGridViewController *grid_ = nullptr;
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
    Platform::Cancellable rightSidebarModelListener_;
    Platform::Cancellable weightListener_;
    Platform::Cancellable fontChangeListener_;
};

} // namespace Tessary
