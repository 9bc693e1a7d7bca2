#include "Tessary/shell/WindowController.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/browser/GlyphListViewController.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <system_error>
#include <utility>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

std::string frameKey() { return std::string("WindowFrame ") + WindowController::frameAutosaveName; }
std::string columnsKey() { return std::string("SplitViewColumns ") + WindowController::splitViewAutosaveName; }

// A column of the split view with its minimum width.
QWidget *column(QWidget *content, int minimumWidth, const char *name)
{
    content->setObjectName(QString::fromLatin1(name));
    content->setMinimumWidth(minimumWidth);
    return content;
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
    : QMainWindow(parent), windowModels_(std::move(windowModels)), userDefaults_(userDefaults),
      openUrl_([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("mainWindow"));
    // Custom symbols are told apart by what the library built, and imported
    // templates become drawn symbols of the library.
    symbolKinds_.isDerived = [](const TskSymbol &symbol) { return dynamic_cast<const DerivedSymbol *>(&symbol) != nullptr; };
    symbolKinds_.isDrawn = [](const TskSymbol &symbol) { return dynamic_cast<const DrawnSymbol *>(&symbol) != nullptr; };
    storeTemplate_ = [this](const ImportedTemplate &imported) -> TskSymbolPtr {
        CustomSymbolManager &manager = *windowModels_->customSymbolManager;
        const Platform::Uuid uuid =
            manager.makeNewDrawnSymbol(imported.displayName, imported.annotation,
                                       std::string(imported.svgData.constData(), std::size_t(imported.svgData.size())),
                                       true, std::nullopt);
        return manager.symbol(uuid);
    };
}

WindowController::~WindowController()
{
    // The models may outlive the window's widgets a moment; nothing of the
    // window may be called back.
    navigationModelListener_.cancel();
    fontChangeListener_.cancel();
    windowModels_->navigationModel->setOnSelectedKeysDidChange(nullptr);
}

void WindowController::awake()
{
    if (awake_)
        return;
    windowModels_->userSymbolCollectionsManager->setUndoManager(&undoManager_);
    windowModels_->customSymbolManager->setUndoManager(&undoManager_);

    buildSplitView();
    NavigationModel &navigation = *windowModels_->navigationModel;
    navigation.setSelectedKeys({});
    windowModels_->fontPickerModel->reloadSymbolProvider();
    restoreAutosavedLayout();

    navigation.setOnSelectedKeysDidChange([weak = std::weak_ptr<WindowController *>(self_)] {
        if (const auto self = weak.lock())
            (*self)->selectionDidChange();
    });
    navigationModelListener_ = navigation.objectWillChange().sink(
        self_, [](WindowController *&controller) { controller->navigationModelWillChange(); },
        Platform::Delivery::mainThread);
    fontChangeListener_ = FontPickerModel::registeredFontsChanged().sink(
        self_, [](WindowController *&controller) { controller->registeredFontsDidChange(); },
        Platform::Delivery::mainThread);
    grid_->setSymbolsMenu(symbolsMenu());
    browser_->listViewController()->setSymbolsMenu(symbolsMenu());
    browser_->applyNavigationChanges();
    categories_->updateFromNavigationModel();
    browser_->currentBrowser().focusView()->setFocus();
    libraryWriteFailureListener_ = libraryWriteFailures().sink(
        self_, [](WindowController *&controller, const std::string &failure) {
            controller->showLibraryWriteFailure(failure);
        },
        Platform::Delivery::mainThread);
    updateWindowTitle();
    updateInspector();
    awake_ = true;
}

void WindowController::buildSplitView()
{
    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->setChildrenCollapsible(false);
    splitView_->setHandleWidth(1);

    categories_ = new GlyphCategoriesViewController(windowModels_->navigationModel,
                                                    windowModels_->userSymbolCollectionsManager, splitView_);
    categories_->setWindow(this);
    sidebar_ = column(categories_, minimumColumnWidths[0], "categoriesSidebar");
    sidebar_->setAutoFillBackground(true);
    sidebar_->setBackgroundRole(QPalette::Window);

    browser_ = new SymbolBrowserViewController(windowModels_->navigationModel, windowModels_->rightSidebarModel,
                                               windowModels_->fontPickerModel, splitView_);
    grid_ = browser_->gridViewController();
    column(browser_, minimumColumnWidths[1], "symbolBrowser");

    inspector_ = column(new QWidget(splitView_), minimumColumnWidths[2], "inspector");
    inspector_->setAutoFillBackground(true);
    inspector_->setBackgroundRole(QPalette::Window);
    auto *inspectorLayout = new QVBoxLayout(inspector_);
    inspectorTitle_ = new QLabel(inspector_);
    inspectorTitle_->setAlignment(Qt::AlignCenter);
    inspectorTitle_->setForegroundRole(QPalette::PlaceholderText);
    inspectorLayout->addWidget(inspectorTitle_);

    splitView_->addWidget(sidebar_);
    splitView_->addWidget(browser_);
    splitView_->addWidget(inspector_);
    splitView_->setStretchFactor(0, 0);
    splitView_->setStretchFactor(1, 1);
    splitView_->setStretchFactor(2, 0);
    splitView_->setCollapsible(0, true);
    splitView_->setCollapsible(2, true);
    const int sidebarWidth = 220;
    const int inspectorWidth = minimumColumnWidths[2];
    splitView_->setSizes({sidebarWidth, contentWidth - sidebarWidth - inspectorWidth, inspectorWidth});
    setCentralWidget(splitView_);
    connect(splitView_, &QSplitter::splitterMoved, this, [this] { saveColumns(); });

    // The content area is the columns' alone: the menu bar and the toolbar
    // come on top of it.
    buildToolbar();
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(contentWidth, contentHeight + menuHeight + toolbar_->sizeHint().height());
}

void WindowController::restoreAutosavedLayout()
{
    if (const auto frame = storedIntegers(userDefaults_, frameKey(), 4); frame && (*frame)[2] > 0 && (*frame)[3] > 0)
        setGeometry((*frame)[0], (*frame)[1], (*frame)[2], (*frame)[3]);
    if (const auto columns = storedIntegers(userDefaults_, columnsKey(), 3))
        if (std::all_of(columns->begin(), columns->end(), [](int width) { return width >= 0; }))
            splitView_->setSizes({(*columns)[0], (*columns)[1], (*columns)[2]});
}

void WindowController::saveFrame()
{
    if (!awake_ || !isVisible())
        return;
    const QRect frame = geometry();
    userDefaults_.set(frameKey(), nlohmann::json::array({frame.x(), frame.y(), frame.width(), frame.height()}));
}

void WindowController::saveColumns()
{
    const QList<int> sizes = splitView_->sizes();
    userDefaults_.set(columnsKey(), nlohmann::json::array({sizes[0], sizes[1], sizes[2]}));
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

std::string WindowController::categorySidebarMenuTitle() const
{
    return splitView_->sizes()[0] == 0 ? localized("Show Sidebar", "menu item") : localized("Hide Sidebar", "menu item");
}

bool WindowController::isInspectorVisible() const
{
    return splitView_->sizes()[2] != 0;
}

std::string WindowController::inspectorMenuTitle() const
{
    return isInspectorVisible() ? localized("Hide Inspector", "menu item") : localized("Show Inspector", "menu item");
}

void WindowController::navigationModelWillChange()
{
    // Announcements arrive once per change of every property: the window
    // reads the model once, on the turn after the last of them.
    if (navigationUpdateQueued_)
        return;
    navigationUpdateQueued_ = true;
    Platform::MainLoop::post([weak = std::weak_ptr<WindowController *>(self_)] {
        const auto self = weak.lock();
        if (!self)
            return;
        WindowController &controller = **self;
        controller.navigationUpdateQueued_ = false;
        controller.updateWindowTitle();
        controller.updateToolbarItems();
        controller.updateSearchField();
        controller.updateInspector();
        controller.scheduleToolbarValidation();
    });
}

void WindowController::updateWindowTitle()
{
    const NavigationModel &navigation = *windowModels_->navigationModel;
    const std::string title = navigation.windowTitle();
    subtitle_ = navigation.windowSubtitle().value_or(std::string());
    setWindowTitle(QString::fromStdString(subtitle_.empty() ? title : title + " — " + subtitle_));
}

void WindowController::updateInspector()
{
    const std::vector<TskSymbolPtr> selected = windowModels_->navigationModel->selectedSymbols();
    std::string text;
    if (selected.empty())
        text = localized("No Selection", "inspector placeholder without a selected symbol");
    else if (selected.size() == 1)
        text = selected.front()->name();
    else
        text = localized("Multiple Selection", "inspector placeholder with several selected symbols");
    inspectorTitle_->setText(QString::fromStdString(text));
}

void WindowController::selectionDidChange()
{
    // A playing animation preview ends with the selection it was playing
    // for; the inspector's animation model arrives with the inspector.
    scheduleToolbarValidation();
}

bool WindowController::acceptsCustomSymbolImport() const
{
    const SidebarSelection &selection = windowModels_->navigationModel->sidebarSelection();
    return selection.kind() == SidebarSelection::Case::collectionUUID || selection == SidebarSelection::allCustomSymbols();
}

bool WindowController::selectedFontIsAvailable()
{
    FontPickerModel &fonts = *windowModels_->fontPickerModel;
    return fonts.symbolFont(fonts.selectedFamily(), fonts.selectedWeight(), 0) != nullptr;
}

void WindowController::showAlert(QMessageBox *alert)
{
    if (fontAlert_)
        fontAlert_->close();
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    fontAlert_ = alert;
    alert->open();
}

QUrl WindowController::fontAlertWebPage(bool newerFontsInstalled) const
{
    const char *key = newerFontsInstalled ? productPageKey : fontDownloadPageKey;
    const char *fallback = newerFontsInstalled ? "https://www.orthane.com/tessary/" : "https://www.orthane.com/fonts/";
    return QUrl(QString::fromStdString(userDefaults_.string(key).value_or(fallback)));
}

void WindowController::showFontIssueAlert(const std::string &issue, bool newerFontsInstalled)
{
    generalLog().notice("The installed fonts need attention: %s", issue.c_str());
    const FontInstallationFixer::DetailedFontStatus status = FontInstallationFixer::shared().detailedFontStatus();
    if (status.kind == FontInstallationFixer::DetailedFontStatus::Case::couldNotCheck) {
        auto *alert = new QMessageBox(
            QMessageBox::Warning,
            QString::fromStdString(localized("The installed fonts could not be checked.",
                                             "Alert message when the application's own font list cannot be read.")),
            QString(), QMessageBox::Ok, this);
        alert->setText(alert->windowTitle());
        alert->setInformativeText(QString::fromStdString(issue));
        return showAlert(alert);
    }
    const std::string message =
        newerFontsInstalled ? localized("A newer version of Tessary is available.", "font issue alert message")
                            : localized("Fonts needed by this application are missing.", "font issue alert message");
    const std::string informative =
        newerFontsInstalled
            ? localized("Download and install the latest version from the Velmora Developer website.",
                        "font issue alert informative text")
            : localized("Fonts may not display properly in other applications. You may need to re-install this "
                        "application, or remove any incorrect fonts, and install the latest fonts from the Velmora "
                        "Developer website.",
                        "font issue alert informative text");
    auto *alert = new QMessageBox(QMessageBox::Warning, QString::fromStdString(message), QString::fromStdString(message),
                                  QMessageBox::NoButton, this);
    alert->setInformativeText(QString::fromStdString(informative));
    QPushButton *ok = alert->addButton(
        QString::fromStdString(localized("OK", "Button title to dismiss incorrect font setup alert")),
        QMessageBox::AcceptRole);
    QPushButton *visit = alert->addButton(
        QString::fromStdString(localized("Visit Website", "Button title to redirect to Velmora Developer website.")),
        QMessageBox::HelpRole);
    QPushButton *update = alert->addButton(
        QString::fromStdString(localized("Update Fonts…", "Button title to open the font update sheet")),
        QMessageBox::ActionRole);
    alert->setDefaultButton(ok);
    const QUrl page = fontAlertWebPage(newerFontsInstalled);
    connect(alert, &QMessageBox::buttonClicked, this, [this, visit, update, page, newerFontsInstalled](QAbstractButton *clicked) {
        if (clicked == visit)
            openUrl_(page);
        else if (clicked == update)
            // Newer fonts installed: the sheet offers to go back to the application's own.
            QMetaObject::invokeMethod(this, [this, newerFontsInstalled] { presentFontUpdateSheet(!newerFontsInstalled); },
                                      Qt::QueuedConnection);
    });
    showAlert(alert);
}

void WindowController::registeredFontsDidChange()
{
    if (!std::exchange(fontUpdateRequested(), false))
        return;
    const QString message = QString::fromStdString(localized("Fonts Updated", "Title for alert notifying fonts changed."));
    auto *alert = new QMessageBox(QMessageBox::Information, message, message, QMessageBox::NoButton, this);
    alert->setInformativeText(QString::fromStdString(localized(
        "Apps may need to be restarted before updated fonts can be used.", "Description in alert for restarting after a font update")));
    alert->addButton(QString::fromStdString(localized("OK", "Button OK that dismisses the alert")), QMessageBox::AcceptRole);
    showAlert(alert);
}

void WindowController::reloadInstalledFonts()
{
    FontInstallationFixer &fixer = FontInstallationFixer::shared();
    fixer.scanInstalledFonts();
    if (const auto issue = fixer.installationIssue())
        return showFontIssueAlert(*issue, fixer.newerFontsInstalled());
    const QString message = QString::fromStdString(
        localized("All required fonts are installed and up-to-date.",
                  "Alert message shown when the user checks installed fonts and all required fonts are correctly "
                  "installed."));
    showAlert(new QMessageBox(QMessageBox::Information, message, message, QMessageBox::Ok, this));
}

void WindowController::presentFontUpdateSheet(bool latest)
{
    if (fontUpdateSheet_)
        fontUpdateSheet_->close();
    fontSheetState_ = {true, latest};
    auto *sheet = new FontUpdateSheet(FontInstallationFixer::shared(), latest, userDefaults_, this);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (fontUpdateSheet_ == sheet)
            fontSheetState_.isFontInstallationSheetPresented = false;
    });
    fontUpdateSheet_ = sheet;
    sheet->open();
}

bool WindowController::isCategoriesSidebarVisible() const
{
    return splitView_->sizes()[0] != 0;
}

void WindowController::setSplitItemCollapsed(int item, bool collapsed)
{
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

void WindowController::toggleCategoriesSidebar()
{
    setSplitItemCollapsed(0, isCategoriesSidebarVisible());
}

void WindowController::toggleInspectorSidebar()
{
    setSplitItemCollapsed(2, isInspectorVisible());
}

void WindowController::chooseSidebarTabMode(int tag)
{
    if (tag < 0 || tag > 2)
        return;
    windowModels_->rightSidebarModel->setSidebarTabMode(static_cast<RightSidebarTabMode>(tag));
    setSplitItemCollapsed(2, false);
}

void WindowController::ensureSearchFieldIsVisible()
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int leftEdge = inner.left() - outer.left();
    const int rightEdge = outer.right() - inner.right();
    int width = std::max(searchFieldWindowWidth, inner.width());
    int x = inner.x();
    // The window stays on its screen: no wider than the available area (a
    // wider window is not narrowed), its right edge moved in, its left edge
    // kept inside.
    if (const QScreen *display = screen()) {
        const QRect available = display->availableGeometry();
        width = std::min(width, std::max(inner.width(), available.width() - leftEdge - rightEdge));
        if (x + width - 1 + rightEdge > available.right())
            x = available.right() - rightEdge - width + 1;
        if (x - leftEdge < available.left())
            x = available.left() + leftEdge;
    }
    setGeometry(x, inner.y(), width, inner.height());
}

void WindowController::showLibraryWriteFailure(const std::string &failure)
{
    if (std::exchange(libraryWriteFailureShown_, true))
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, QString::fromStdString(localized("Symbol Library", "alert title")),
                                  QString::fromStdString(failure), QMessageBox::Ok, this);
    alert->setInformativeText(QString::fromStdString(
        localized("Your changes are kept and saved again with the next change.", "alert text")));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

bool WindowController::tryToPerform(std::string_view action)
{
    if (performLibraryCommand(action))
        return true;
    if (action == "reloadInstalledFonts:")
        reloadInstalledFonts();
    else if (action == "toggleCategoriesSidebar:")
        toggleCategoriesSidebar();
    else if (action == "toggleInspectorSidebar:")
        toggleInspectorSidebar();
    else if (action == "ensureSearchFieldIsVisible:")
        ensureSearchFieldIsVisible();
    else if (action == "showWhatsNewWindow:")
        showWhatsNewWindow(userDefaults_);
    else
        return performCommand(action);
    return true;
}

std::vector<fs::path> WindowController::svgFiles(const QMimeData &data)
{
    return Tessary::svgFiles(data);
}

QMimeData *WindowController::pasteboardItem(const std::vector<TskSymbolPtr> &symbols)
{
    if (symbols.empty())
        return nullptr;
    // Drawn in the window's style of the moment, when a receiver asks.
    return new SymbolDragData(symbols.size(), [symbols, style = symbolImageStyle(), family = symbolFontFamily()](
                                                  bool withImages) {
        std::vector<PasteboardItem> items;
        for (const TskSymbolPtr &symbol : symbols)
            items.push_back(Tessary::symbolPasteboardItem(*symbol, withImages ? &style : nullptr, family));
        return items;
    });
}

bool WindowController::canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target)
{
    // Onto the browser a drop imports; onto a drawn symbol it replaces the template.
    return acceptsCustomSymbolImport() && !svgFiles(data).empty() &&
           (!target || dynamic_cast<const DrawnSymbol *>(target.get()));
}

bool WindowController::acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target)
{
    if (!canAcceptSymbolFileDrop(data, target))
        return false;
    const std::vector<fs::path> files = svgFiles(data);
    if (!target) {
        importCustomSymbols(files, true);
        return true;
    }
    // Further files are ignored.
    replaceTemplate(target, files.front());
    return true;
}

void WindowController::replaceTemplate(const TskSymbolPtr &target, const fs::path &file)
{
    const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(target);
    if (!drawn)
        return;
    // A file that does not read is reported when it is read for good, after
    // the question.
    try {
        const QByteArray data = readTemplateFile(file);
        if (TessaryShared::hasShapeGroup(
                TessaryShared::SVGSymbol::fromSVGData(std::string_view(data.constData(), data.size()))->annotation()))
            return showAlert(localized("The template could not be imported.", "alert message"),
                             localized("Templates created using symbol components cannot be imported back into the "
                                       "Tessary app.",
                                       "alert informative text"));
    } catch (const std::exception &) {
    }
    auto *question = new QMessageBox(
        QMessageBox::Question,
        QString::fromStdString(localized("Replace Template", "alert title")),
        QString::fromStdString(formatted(
            localized("Are you sure you want to replace the template of the “%@” custom symbol?", "alert message"),
            {drawn->name()})),
        QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("replaceTemplateAlert"));
    question->setInformativeText(QString::fromStdString(
        localized("Any existing annotations will be applied to the new template.", "alert informative text")));
    QPushButton *replace =
        question->addButton(QString::fromStdString(localized("Replace", "alert button")), QMessageBox::AcceptRole);
    question->addButton(QString::fromStdString(localized("Cancel", "alert button")), QMessageBox::RejectRole);
    question->setDefaultButton(replace);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::buttonClicked, this, [this, drawn, file, replace](QAbstractButton *clicked) {
        if (clicked != replace)
            return;
        QByteArray data;
        try {
            data = readTemplateFile(file);
        } catch (const std::exception &error) {
            const ImportAlert alert = importErrorAlert(error);
            // After the question has gone.
            QMetaObject::invokeMethod(
                this, [this, alert] { showAlert(alert.message, alert.informativeText); }, Qt::QueuedConnection);
            return;
        }
        // Each through its property: the symbol registers the undo and saves.
        drawn->setTemplateSVG(std::string(data.constData(), std::size_t(data.size())));
        drawn->setTemplateName(file.filename().string());
        drawn->setHasConcreteSource(true);
        drawn->setSystemSourceName(std::nullopt);
        drawn->setSystemSourceVersion(std::nullopt);
    });
    question->open();
}

} // namespace Tessary

namespace Tessary {

void WindowController::buildToolbar()
{
    MainToolbar::Actions actions;
    actions.send = [this](std::string_view action) { sendAction(action, nullptr, this); };
    actions.chooseDisplayMode = [this](int tag) { chooseDisplayMode(tag); };
    actions.searchFieldChanged = [this](const std::string &text) { searchFieldChanged(text); };
    toolbar_ = new MainToolbar(windowModels_->fontPickerModel, windowModels_->navigationModel->displayMode(),
                               std::move(actions), this);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    updateToolbarItems();
    updateSearchField();
}

void WindowController::chooseDisplayMode(int tag)
{
    if (tag < 0 || tag > 2)
        return;
    NavigationModel &navigation = *windowModels_->navigationModel;
    navigation.setDisplayMode(static_cast<DisplayMode>(tag));
    navigation.recordUserRequest({NavigationModel::UserRequest::Case::changeDisplayMode, {}});
}

void WindowController::searchFieldChanged(const std::string &text)
{
    NavigationModel &navigation = *windowModels_->navigationModel;
    if (text != navigation.searchString())
        navigation.setUserSearchString(text);
}

void WindowController::updateSearchField()
{
    if (toolbar_)
        toolbar_->setSearchText(windowModels_->navigationModel->searchString());
}

void WindowController::updateToolbarItems()
{
    if (!toolbar_)
        return;
    const NavigationModel &navigation = *windowModels_->navigationModel;
    toolbar_->setBackItemShown(navigation.focusedSymbol() != nullptr);
    toolbar_->setDisplayMode(navigation.displayMode());
}

} // namespace Tessary
