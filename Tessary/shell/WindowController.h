// The controller of the main window: it owns the window's model graph, lays
// the window out as three columns (categories sidebar, symbol browser,
// inspector), keeps the title in step with the navigation model, and carries
// the window's commands. It is the last stop of the responder chain and the
// window that browsers ask about dragged symbols and dropped files.
#pragma once

#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/GlyphGridViewController.h"
#include "Tessary/browser/SymbolBrowserViewController.h"
#include "Tessary/fonts/FontUpdateSheet.h"
#include "Tessary/shell/MainToolbar.h"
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
class QSplitter;
class QUrl;

namespace Tessary {

class WindowController final : public QMainWindow,
                               public Responder,
                               public SymbolDragAndDropHandler,
                               public CustomSymbolImporter {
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
    // "showWhatsNewWindow:" ---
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
    void setSplitItemCollapsed(int item, bool collapsed);
    void showAlert(QMessageBox *alert);
    void buildToolbar();

    std::unique_ptr<WindowModels> windowModels_;
    Platform::UserDefaults &userDefaults_;
    Platform::UndoManager undoManager_;
    QSplitter *splitView_ = nullptr;
    QWidget *sidebar_ = nullptr;
    SymbolBrowserViewController *browser_ = nullptr;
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
    Platform::Cancellable fontChangeListener_;
    Platform::Cancellable libraryWriteFailureListener_;
    bool libraryWriteFailureShown_ = false;
};

} // namespace Tessary
