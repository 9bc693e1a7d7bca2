// The frame of the main window: it lays the window out as three columns
// (categories sidebar, symbol browser, inspector) under the toolbar, makes
// the window's context and its areas, fills its slots with what the areas
// give, keeps the title in step with the navigation model and restores its
// frame and columns. Everything else the window does is carried out by its
// areas; the frame carries only its own layout commands (the columns, undo
// and redo, select all). It is the last stop of the responder chain.
#pragma once

#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/views/Responder.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QMenu;
class QSplitter;

namespace Tessary {

class GlyphCategoriesViewController;
class MainToolbar;

class WindowController final : public QMainWindow, public Responder, public WindowFrame {
public:
    // The autosave names of the window frame and of the column widths.
    static constexpr const char *frameAutosaveName = "main";
    static constexpr const char *splitViewAutosaveName = "mainSplitView";
    static constexpr int contentWidth = 1200;
    static constexpr int contentHeight = 800;
    static constexpr int minimumColumnWidths[3] = {200, 150, 400};

    // Makes the context, the columns and every area (which register their
    // commands): menus can be made from the commands from now on.
    WindowController(std::unique_ptr<WindowModels> windowModels, Platform::UserDefaults &userDefaults,
                     QWidget *parent = nullptr);
    ~WindowController() override;

    // Sizes the window, restores its frame and columns and starts following
    // the models. Called once, after construction (and after the menus).
    void awake();

    WindowContext &context() { return *context_; }
    WindowModels &windowModels() { return context_->models(); }
    Platform::UndoManager &undoManager() { return context_->undoManager(); }

    // The area of that type.
    template <class Area>
    Area &area() const
    {
        for (const auto &area : areas_)
            if (auto *found = dynamic_cast<Area *>(area.get()))
                return *found;
        throw std::logic_error("the window has no such area");
    }

    // The layout: the columns, the middle column, the toolbar and the sidebar.
    QSplitter *splitView() const { return splitView_; }
    SymbolBrowserViewController *browserContainer() const { return browser_; }
    MainToolbar *toolbar() const;
    GlyphCategoriesViewController *categoriesSidebar() const;

    // The split view's state for the menus.
    std::string categorySidebarMenuTitle() const { return context_->categorySidebarMenuTitle(); }
    std::string inspectorMenuTitle() const { return context_->inspectorMenuTitle(); }
    bool isInspectorVisible() const { return isSlotShown(WindowSlot::inspector); }
    bool isCategoriesSidebarVisible() const { return isSlotShown(WindowSlot::sidebar); }
    // Split items 0 (categories sidebar) and 2 (inspector) collapse and expand.
    void toggleCategoriesSidebar() { showSlot(WindowSlot::sidebar, !isCategoriesSidebarVisible()); }
    void toggleInspectorSidebar() { showSlot(WindowSlot::inspector, !isInspectorVisible()); }

    // Title and subtitle from the navigation model.
    void updateWindowTitle();
    // A new selection: the inspector's preview stops, so an effect playing for
    // the symbols selected before ends.
    void selectionDidChange();
    const std::string &windowSubtitle() const { return subtitle_; }

    // The symbols the commands act on: the visible browser's selection.
    std::vector<TskSymbolPtr> visibleBrowserSelection() const { return context_->selection(); }

    // The context menu of the browsers, made anew from the commands and
    // validated whenever it opens.
    QMenu *symbolsMenu() const { return symbolsMenu_; }
    void rebuildSymbolsMenu();
    // Validates the menu's items each time it opens.
    void installValidation(QMenu &menu);

    // --- Responder: a command by name ---
    bool tryToPerform(std::string_view action) override;

    // --- WindowFrame ---
    QWidget &window() override { return *this; }
    void fillSlot(WindowSlot slot, QWidget *content) override;
    bool isSlotShown(WindowSlot slot) const override;
    void showSlot(WindowSlot slot, bool shown) override;

protected:
    // The first paint of the window starts what a start leaves for later,
    // each step on a turn of the main loop of its own, so that a key typed
    // meanwhile goes first: the first search's one-time work over the
    // catalogue, then over the custom symbols, then the areas' own
    // (windowDidStart(): the library's check of its templates, after which
    // what did not read is named). The frame alone starts them: it makes
    // the models' context and the areas, awakes them and is what is shown.
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void registerCommands();
    void restoreAutosavedLayout();
    void saveFrame();
    void saveColumns();
    // Sends a command along the responder chain from the focused widget,
    // then to the command itself.
    void send(std::string_view name, const CommandSender &sender);
    // Runs the next step of what the start left for later, on a turn of its own.
    void startNextStep();

    std::unique_ptr<WindowContext> context_;
    QSplitter *splitView_ = nullptr;
    SymbolBrowserViewController *browser_ = nullptr;
    QMenu *symbolsMenu_ = nullptr;
    std::vector<std::unique_ptr<WindowArea>> areas_;
    std::string subtitle_;
    // The widths split items 0 and 2 had before they were collapsed.
    int expandedWidths_[3] = {220, 0, minimumColumnWidths[2]};
    bool awake_ = false;
    bool started_ = false;
    // What the start leaves for later, in its order, from the first paint on.
    std::vector<std::function<void()>> startSteps_;
    Platform::LaterUpdate titleUpdate_{[this] { updateWindowTitle(); }};
};

// The areas of the main window, made in this order once the columns exist.
std::vector<std::unique_ptr<WindowArea>> makeWindowAreas(WindowContext &context);

} // namespace Tessary
