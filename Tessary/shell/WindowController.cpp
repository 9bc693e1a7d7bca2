#include "Tessary/shell/WindowController.h"
#include "Tessary/shell/ComposeWarmUp.h"

#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/sidebar/SidebarArea.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/symbols/LocalizedText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>

#include <algorithm>

namespace Tessary {

namespace {

std::string frameKey() { return std::string("WindowFrame ") + WindowController::frameAutosaveName; }
// Whether the window was maximized; the frame is then the one it returns to.
std::string maximizedKey() { return frameKey() + " Maximized"; }
std::string columnsKey() { return std::string("SplitViewColumns ") + WindowController::splitViewAutosaveName; }

// The columns' names, in the order of the split view.
constexpr const char *columnNames[3] = {"categoriesSidebar", "symbolBrowser", "inspector"};

int columnOf(WindowSlot slot)
{
    switch (slot) {
    case WindowSlot::sidebar:
        return 0;
    case WindowSlot::browser:
        return 1;
    case WindowSlot::inspector:
        return 2;
    case WindowSlot::toolbar:
        break;
    }
    return -1;
}

std::optional<std::vector<int>> storedIntegers(const Platform::UserDefaults &defaults, const std::string &key,
                                               std::size_t count)
{
    const auto array = defaults.array(key);
    if (!array || array->size() != count)
        return std::nullopt;
    std::vector<int> values;
    for (const auto &value : *array) {
        if (!value.is_number_integer())
            return std::nullopt;
        const auto number = value.get<std::int64_t>();
        if (number < -100000 || number > 100000)
            return std::nullopt;
        values.push_back(static_cast<int>(number));
    }
    return values;
}

} // namespace

WindowController::WindowController(std::unique_ptr<WindowModels> windowModels, Platform::UserDefaults &userDefaults,
                                   QWidget *parent)
    : QMainWindow(parent), context_(std::make_unique<WindowContext>(std::move(windowModels), userDefaults))
{
    setObjectName(QStringLiteral("mainWindow"));
    context_->setFrame(this);
    context_->commands().setSender([this](std::string_view name, const CommandSender &sender) { send(name, sender); });
    registerCommands();

    // Three columns, each filled by an area: the sidebar, the symbols, the inspector.
    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->setChildrenCollapsible(false);
    splitView_->setHandleWidth(1);
    for (int item = 0; item < 3; ++item)
        splitView_->addWidget(new QWidget);
    splitView_->setCollapsible(1, false);
    setCentralWidget(splitView_);
    connect(splitView_, &QSplitter::splitterMoved, this, [this] { saveColumns(); });

    // The middle column shows the browsers the display modes' areas register
    // with it, which open the symbols' context menu; what they act on is the
    // window's selection.
    symbolsMenu_ = new QMenu(this);
    symbolsMenu_->setObjectName(QStringLiteral("symbolsMenu"));
    connect(symbolsMenu_, &QMenu::aboutToShow, this, [this] { rebuildSymbolsMenu(); });
    context_->setSymbolsMenu(symbolsMenu_);
    WindowModels &models = context_->models();
    browser_ = new SymbolBrowserViewController(*context_);
    fillSlot(WindowSlot::browser, browser_);
    context_->setSelectionSource([this] {
        const GlyphCollectionController *shown = browser_->shownBrowser();
        return shown ? shown->targetSymbols() : context_->navigationModel().selectedSymbols();
    });
    // The window's focus widget, also while another window is active. The
    // search field and the toolbar hold no selection of their own, so the
    // symbols' commands stay the browser's while they have the focus; the
    // columns beside the browser (the sidebar, the inspector's editors) keep
    // Delete for what is selected in them.
    context_->setBrowserFocusTest([this] {
        const GlyphCollectionController *shown = browser_->shownBrowser();
        QWidget *view = shown ? shown->focusView() : nullptr;
        QWidget *focused = focusWidget();
        if (!focused)
            return true;
        if (view && (focused == view || view->isAncestorOf(focused)))
            return true;
        return !splitView_->isAncestorOf(focused);
    });

    areas_ = makeWindowAreas(*context_);
    models.navigationModel->setOnSelectedKeysDidChange([this] { selectionDidChange(); });
    const int sidebarWidth = 220;
    const int inspectorWidth = minimumColumnWidths[2];
    splitView_->setSizes({sidebarWidth, contentWidth - sidebarWidth - inspectorWidth, inspectorWidth});
}

WindowController::~WindowController()
{
    context_->navigationModel().setOnSelectedKeysDidChange({});
    // The areas go first, then the views they filled the window with, while
    // the context they all read still stands.
    areas_.clear();
    for (QToolBar *bar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        delete bar;
    delete splitView_;
    delete symbolsMenu_;
}

void WindowController::selectionDidChange()
{
    TessaryShared::AnimatingModel animating = context_->inspectorModel().animatingModel();
    animating.stop();
    context_->inspectorModel().setAnimatingModel(std::move(animating));
}

void WindowController::registerCommands()
{
    CommandRegistry &commands = context_->commands();
    Command sidebar{.name = "toggleCategoriesSidebar:", .title = localized("Toggle Sidebar", "toolbar item label"),
                    .shortcut = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), .image = "sidebar.left"};
    sidebar.rule = [](const Command &, ValidatedItem &item, const ValidationState &state) {
        item.title = state.categorySidebarMenuTitle;
        return true;
    };
    sidebar.action = [this](const CommandSender &) { toggleCategoriesSidebar(); };
    sidebar.placements = {{.menu = MenuID::view, .group = 0}};
    commands.add(std::move(sidebar));
    Command inspector{.name = "toggleInspectorSidebar:", .title = localized("Toggle Inspector", "toolbar item label"),
                      .shortcut = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), .image = "sidebar.right"};
    inspector.rule = [](const Command &, ValidatedItem &item, const ValidationState &state) {
        item.title = state.inspectorMenuTitle;
        return true;
    };
    inspector.action = [this](const CommandSender &) { toggleInspectorSidebar(); };
    // Its tabs follow it.
    inspector.placements = {{.menu = MenuID::view, .group = 3, .order = 0}};
    commands.add(std::move(inspector));

    Command undo{.name = "undo:", .title = localized("Undo", "menu item"), .shortcut = QKeySequence::Undo};
    undo.rule = [](const Command &, ValidatedItem &, const ValidationState &state) { return state.canUndo; };
    undo.action = [this](const CommandSender &) { context_->undoManager().undo(); };
    undo.placements = {{.menu = MenuID::edit, .group = 0, .order = 0}};
    commands.add(std::move(undo));
    // Ctrl+Shift+Z on every desktop, and the desktop's own binding besides
    // (a standard key alone is only its first binding, Ctrl+Y on some).
    Command redo{.name = "redo:", .title = localized("Redo", "menu item"),
                 .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                 .otherShortcuts = QKeySequence::keyBindings(QKeySequence::Redo)};
    redo.otherShortcuts.removeAll(redo.shortcut);
    redo.rule = [](const Command &, ValidatedItem &, const ValidationState &state) { return state.canRedo; };
    redo.action = [this](const CommandSender &) { context_->undoManager().redo(); };
    redo.placements = {{.menu = MenuID::edit, .group = 0, .order = 1}};
    commands.add(std::move(redo));

    // The gallery's route takes it while its editing canvas is shown (every
    // subpath of the drawn symbol); else the focused view selects everything
    // it shows itself; otherwise every shown symbol is selected.
    Command selectAll{.name = "selectAll:", .title = localized("Select All", "menu item"),
                      .shortcut = QKeySequence::SelectAll};
    selectAll.action = [this](const CommandSender &) {
        NavigationModel &navigation = context_->navigationModel();
        const std::vector<SymbolKey> &shown = navigation.filteredKeys();
        navigation.setSelectedKeys(SymbolKeySet(shown.begin(), shown.end()));
    };
    selectAll.placements = {{.menu = MenuID::edit, .group = 2}};
    commands.add(std::move(selectAll));
}

void WindowController::awake()
{
    if (awake_)
        return;
    // From now on: the compose table is read once a text field has the
    // focus, which needs the input events from the first on.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        ComposeWarmUp::install(*application);
    NavigationModel &navigation = context_->navigationModel();
    navigation.setSelectedKeys({});
    context_->fontPickerModel().reloadSymbolProvider();

    // The content area is the columns' alone: the menu bar and the toolbar
    // come on top of it.
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    int toolbarHeight = 0;
    for (QToolBar *bar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        toolbarHeight += bar->sizeHint().height();
    resize(contentWidth, contentHeight + menuHeight + toolbarHeight);
    restoreAutosavedLayout();

    titleUpdate_.follow(navigation.objectWillChange());
    updateWindowTitle();
    for (const auto &area : areas_)
        area->windowDidAwake();
    awake_ = true;
}

MainToolbar *WindowController::toolbar() const
{
    return &area<ToolbarArea>().toolbar();
}

GlyphCategoriesViewController *WindowController::categoriesSidebar() const
{
    return &area<SidebarArea>().sidebar();
}

void WindowController::fillSlot(WindowSlot slot, QWidget *content)
{
    if (slot == WindowSlot::toolbar) {
        auto *bar = qobject_cast<QToolBar *>(content);
        if (!bar) {
            bar = new QToolBar(this);
            bar->addWidget(content);
        }
        addToolBar(Qt::TopToolBarArea, bar);
        return;
    }
    const int item = columnOf(slot);
    content->setObjectName(QString::fromLatin1(columnNames[item]));
    content->setMinimumWidth(minimumColumnWidths[item]);
    if (slot != WindowSlot::browser) {
        content->setAutoFillBackground(true);
        content->setBackgroundRole(QPalette::Window);
    }
    // The new column takes the place and the width of the one it replaces;
    // the browser takes what the window gains, the sidebars collapse.
    delete splitView_->replaceWidget(item, content);
    splitView_->setStretchFactor(item, slot == WindowSlot::browser ? 1 : 0);
    splitView_->setCollapsible(item, slot != WindowSlot::browser);
}

bool WindowController::isSlotShown(WindowSlot slot) const
{
    const int item = columnOf(slot);
    return item < 0 || splitView_->sizes()[item] != 0;
}

void WindowController::restoreAutosavedLayout()
{
    if (const auto frame = storedIntegers(context_->userDefaults(), frameKey(), 4); frame && (*frame)[2] > 0 && (*frame)[3] > 0)
        setGeometry((*frame)[0], (*frame)[1], (*frame)[2], (*frame)[3]);
    if (context_->userDefaults().boolean(maximizedKey()).value_or(false))
        setWindowState(windowState() | Qt::WindowMaximized);
    if (const auto columns = storedIntegers(context_->userDefaults(), columnsKey(), 3))
        if (std::all_of(columns->begin(), columns->end(), [](int width) { return width >= 0; }))
            splitView_->setSizes({(*columns)[0], (*columns)[1], (*columns)[2]});
}

void WindowController::saveFrame()
{
    if (!awake_ || !isVisible())
        return;
    // A maximized window keeps the frame it is restored to.
    const bool maximized = isMaximized();
    const QRect frame = maximized && normalGeometry().isValid() ? normalGeometry() : geometry();
    context_->userDefaults().set(frameKey(), nlohmann::json::array({frame.x(), frame.y(), frame.width(), frame.height()}));
    context_->userDefaults().set(maximizedKey(), maximized);
}

void WindowController::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        saveFrame();
}

void WindowController::saveColumns()
{
    const QList<int> sizes = splitView_->sizes();
    context_->userDefaults().set(columnsKey(), nlohmann::json::array({sizes[0], sizes[1], sizes[2]}));
}

void WindowController::closeEvent(QCloseEvent *event)
{
    // Closing the window quits; with changes the disk refused it asks first,
    // on the next turn, and quits from there once agreed.
    if (area<CollectionsArea>().isQuitConfirmed() ||
        unsavedLibraryChanges(context_->customSymbols(), context_->collections()).empty()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    QTimer::singleShot(0, this, [this] { area<CollectionsArea>().confirmQuit([] { QApplication::quit(); }); });
}

bool WindowController::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && awake_ && !started_) {
        started_ = true;
        NavigationModel &navigation = context_->navigationModel();
        startSteps_ = {
            [&navigation] { navigation.prepareSearch(); },
            [&navigation] { navigation.prepareCustomSearch(); },
            [this] {
                for (const auto &area : areas_)
                    area->windowDidStart();
            },
        };
        startNextStep();
    }
    return handled;
}

void WindowController::startNextStep()
{
    if (startSteps_.empty())
        return;
    QTimer::singleShot(0, this, [this] {
        if (startSteps_.empty())
            return;
        const std::function<void()> step = std::move(startSteps_.front());
        startSteps_.erase(startSteps_.begin());
        step();
        startNextStep();
    });
}

void WindowController::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    saveFrame();
}

void WindowController::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    saveFrame();
}

void WindowController::showSlot(WindowSlot slot, bool shown)
{
    const int item = columnOf(slot);
    if (item < 0 || item == 1)
        return;
    const bool collapsed = !shown;
    QList<int> sizes = splitView_->sizes();
    if ((sizes[item] == 0) == collapsed)
        return;
    if (collapsed) {
        expandedWidths_[item] = sizes[item];
        sizes[1] += sizes[item];
        sizes[item] = 0;
    } else {
        // The browser gives the width back, keeping its own minimum where it can.
        const int width = std::max(expandedWidths_[item], minimumColumnWidths[item]);
        const int taken = std::min(width, std::max(0, sizes[1] - minimumColumnWidths[1]));
        sizes[item] = std::max(taken, minimumColumnWidths[item]);
        sizes[1] = std::max(0, sizes[1] - taken);
    }
    splitView_->setSizes(sizes);
    saveColumns();
}

void WindowController::updateWindowTitle()
{
    const NavigationModel &navigation = context_->navigationModel();
    const std::string title = navigation.windowTitle();
    subtitle_ = navigation.windowSubtitle().value_or(std::string());
    setWindowTitle(QString::fromStdString(subtitle_.empty() ? title : title + " — " + subtitle_));
}

void WindowController::rebuildSymbolsMenu()
{
    QMenu &menu = *symbolsMenu_;
    for (QAction *item : menu.actions()) {
        menu.removeAction(item);
        item->deleteLater();
    }
    // What the commands place in it and show for this state; each item
    // carries its command's name as its data.
    const CommandRegistry &commands = context_->commands();
    const ValidationState state = context_->validationState();
    commands.fillMenu(menu, MenuID::symbols, &state);
    for (QAction *item : menu.actions())
        if (!item->isSeparator())
            item->setData(QString::fromStdString(commandName(*item)));
    commands.validate(menu, state);
}

void WindowController::installValidation(QMenu &menu)
{
    connect(&menu, &QMenu::aboutToShow, this,
            [this, menu = &menu] { context_->commands().validate(*menu, context_->validationState()); });
}

bool WindowController::tryToPerform(std::string_view action)
{
    return context_->commands().perform(action);
}

void WindowController::send(std::string_view name, const CommandSender &sender)
{
    // What an area shows may take the command before the focused views.
    if (context_->commands().performRoute(name))
        return;
    // A focused view that carries the command itself goes first.
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto *responder = dynamic_cast<Responder *>(widget); responder && responder != this)
            if (responder->tryToPerform(name))
                return;
    context_->commands().perform(name, sender);
}

} // namespace Tessary
