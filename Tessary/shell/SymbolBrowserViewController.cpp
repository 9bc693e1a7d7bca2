#include "Tessary/shell/SymbolBrowserViewController.h"

#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/grid/GlyphGridViewController.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"
#include "platform/app/MainLoop.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

constexpr int emptyImageSize = 44;

} // namespace

// --- Empty state --------------------------------------------------------------

NoSymbolsView::NoSymbolsView(NavigationModel &navigationModel, FontPickerModel &fontPickerModel, QWidget *parent)
    : QWidget(parent), navigationModel_(navigationModel), fontPickerModel_(fontPickerModel)
{
    setObjectName(QStringLiteral("noSymbolsView"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->addStretch(1);
    image_ = new QLabel(this);
    image_->setAlignment(Qt::AlignCenter);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.9);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    message_ = new QLabel(this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    importButton_ = new QPushButton(QString::fromStdString(localized("Import Symbol…", "Button to import a new custom symbol")), this);
    importButton_->setObjectName(QStringLiteral("importSymbolButton"));
    connect(importButton_, &QPushButton::clicked, this, [this] {
        if (importSymbolAction)
            importSymbolAction();
    });
    for (QLabel *label : {image_, title_, message_})
        label->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(image_);
    layout->addWidget(title_);
    layout->addWidget(message_);
    layout->addSpacing(5);
    layout->addWidget(importButton_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    refresh();
}

void NoSymbolsView::refresh()
{
    const std::string &search = navigationModel_.searchString();
    imageName_ = search.empty() ? "folder" : "magnifyingglass";
    image_->setPixmap(symbolImage(imageName_, QSize(emptyImageSize, emptyImageSize),
                                  palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    image_->setAccessibleName(QString::fromStdString(imageName_));
    title_->setText(QString::fromStdString(localized("No Symbols", "Label describing no symbols to display")));
    const SidebarSelection &selection = navigationModel_.sidebarSelection();
    if (!search.empty()) {
        message_->setText(QString::fromStdString(
            formatted(localized("No search results for %@", "No results found when searching symbol."), {search})));
    } else if (const auto problem = fontPickerModel_.loadProblem();
               problem && selection.kind() == SidebarSelection::Case::systemCategoryKey) {
        // The font could not be read: say so rather than blame the category.
        title_->setText(QString::fromStdString(
            localized("Symbols Unavailable", "empty grid title when the symbol font could not be loaded")));
        message_->setText(QString::fromStdString(*problem));
    } else {
        message_->setText(QString::fromStdString(formatted(
            localized("No symbols in collection %@", "No symbols found in collection."), {navigationModel_.title(selection)})));
    }
    importButton_->setVisible(selection == SidebarSelection::allCustomSymbols());
}

void NoSymbolsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && image_)
        refresh();
}

bool NoSymbolsView::acceptDrop(const QMimeData &data)
{
    std::vector<fs::path> files;
    for (const QUrl &url : data.urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    if (files.empty() || !dropAction)
        return false;
    return dropAction(files);
}

void NoSymbolsView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void NoSymbolsView::dropEvent(QDropEvent *event)
{
    if (acceptDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// --- The container ----------------------------------------------------------------

SymbolBrowserViewController::SymbolBrowserViewController(std::shared_ptr<NavigationModel> navigationModel,
                                                         std::shared_ptr<RightSidebarModel> rightSidebarModel,
                                                         std::shared_ptr<FontPickerModel> fontPickerModel,
                                                         QWidget *parent)
    : QStackedWidget(parent), navigationModel_(std::move(navigationModel)),
      rightSidebarModel_(std::move(rightSidebarModel)), fontPickerModel_(std::move(fontPickerModel)),
      previousDisplayMode_(navigationModel_->displayMode())
{
    setObjectName(QStringLiteral("symbolBrowserContainer"));
    grid_ = new GlyphGridViewController(navigationModel_, rightSidebarModel_, fontPickerModel_, false, this);
    strip_ = new GlyphGridViewController(navigationModel_, rightSidebarModel_, fontPickerModel_, true);
    gallery_ = new GalleryViewController(*strip_, strip_, navigationModel_, rightSidebarModel_, fontPickerModel_, this);
    noSymbolsView_ = new NoSymbolsView(*navigationModel_, *fontPickerModel_, this);
    noSymbolsView_->dropAction = [this](const std::vector<fs::path> &files) { return importCustomSymbols(files); };
    noSymbolsView_->importSymbolAction = [this] {
        if (importer_)
            importer_->showImportPanel();
    };
    addWidget(grid_);
    addWidget(gallery_);
    addWidget(noSymbolsView_);
    // What the first paint does not show follows it, while idle.
    grid_->collectionView()->viewport()->installEventFilter(this);

    anchorListener_ = navigationModel_->objectWillChange().sink(self_, [](SymbolBrowserViewController *&controller) {
        if (!controller->anchorBeforeChange_)
            controller->anchorBeforeChange_ = controller->currentBrowser().firstVisibleSymbol();
    });
    // After the browsers' own updates, which follow the model too: they
    // were made first.
    navigationUpdate_.follow(navigationModel_->objectWillChange());
    rightSidebarModelListener_ = rightSidebarModel_->objectWillChange().sink(
        self_, [](SymbolBrowserViewController *&controller) { controller->refreshRendering(); },
        Platform::Delivery::mainThread);
    fontPickerListener_ = fontPickerModel_->objectWillChange().sink(
        self_, [](SymbolBrowserViewController *&controller) { controller->applySelectedWeight(); },
        Platform::Delivery::mainThread);

    applyNavigationChanges();
    applySelectedWeight();
    showDisplayMode(previousDisplayMode_, false);
    if (navigationModel_->filteredKeys().empty())
        setCurrentWidget(noSymbolsView_);
}

SymbolBrowserViewController::~SymbolBrowserViewController()
{
    anchorListener_.cancel();
    rightSidebarModelListener_.cancel();
    fontPickerListener_.cancel();
}

namespace {

// The list is reached through the container: it is made when first asked for.
template <class Result, class Grid, class Gallery>
Result &byMode(DisplayMode mode, Grid &grid, const SymbolBrowserViewController &container, Gallery &gallery)
{
    switch (mode) {
    case DisplayMode::list:
        return *container.listViewController();
    case DisplayMode::gallery:
        return gallery;
    case DisplayMode::grid:
        break;
    }
    return grid;
}

} // namespace

GlyphCollectionController &SymbolBrowserViewController::currentBrowser() const
{
    return byMode<GlyphCollectionController>(previousDisplayMode_, *grid_, *this, *gallery_);
}

GlyphListViewController *SymbolBrowserViewController::listViewController() const
{
    if (!list_) {
        // Made on demand from const readers too: the list is part of the browser.
        auto *self = const_cast<SymbolBrowserViewController *>(this);
        list_ = new GlyphListViewController(navigationModel_, rightSidebarModel_, self);
        self->insertWidget(1, list_);
        list_->setCurrentWeight(fontPickerModel_->selectedWeight());
        if (dragAndDropHandler_)
            list_->setDragAndDropHandler(dragAndDropHandler_);
        if (symbolsMenu_)
            list_->setSymbolsMenu(symbolsMenu_);
        if (frameClock_)
            list_->setFrameClock(frameClock_);
    }
    return list_;
}

bool SymbolBrowserViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == grid_->collectionView()->viewport()) {
        watched->removeEventFilter(this);
        // After the paint: the first search's one-time work, then the list.
        QTimer::singleShot(0, this, [this] {
            if (const auto &provider = navigationModel_->systemSymbolProvider(); provider && provider->metadataStore())
                provider->metadataStore()->prepareSearch();
            QTimer::singleShot(0, this, [this] { listViewController(); });
        });
    }
    return QStackedWidget::eventFilter(watched, event);
}

void SymbolBrowserViewController::showDisplayMode(DisplayMode mode, bool focus)
{
    setCurrentWidget(&byMode<QWidget>(mode, *grid_, *this, *gallery_));
    if (focus && window()->isVisible()) {
        if (QWidget *view = byMode<GlyphCollectionController>(mode, *grid_, *this, *gallery_).focusView())
            view->setFocus();
    }
}

void SymbolBrowserViewController::applyNavigationChanges()
{
    // A list made after the window showed follows the model after this
    // container: it is brought up to date first.
    if (list_)
        list_->navigationModelDidChange();
    const std::string search = navigationModel_->searchString();
    const bool searchWasEmpty = previousSearchString_.empty();
    previousSearchString_ = search;
    const TskSymbolPtr anchor = anchorBeforeChange_ ? *anchorBeforeChange_ : currentBrowser().firstVisibleSymbol();
    anchorBeforeChange_.reset();

    const DisplayMode mode = navigationModel_->displayMode();
    const DisplayMode previousModeBeforeChange = previousDisplayMode_;
    if (!navigationModel_->filteredKeys().empty()) {
        showDisplayMode(mode, mode != previousDisplayMode_);
    } else {
        noSymbolsView_->refresh();
        setCurrentWidget(noSymbolsView_);
    }
    previousDisplayMode_ = mode;

    // The browsers have read the model themselves, on this same turn.
    if (!search.empty() && searchWasEmpty)
        stashedUnsearchAnchorSymbol_ = mode == previousModeBeforeChange ? anchor : currentBrowser().firstVisibleSymbol();

    handleUserRequest(anchor, searchWasEmpty);
}

void SymbolBrowserViewController::handleUserRequest(const TskSymbolPtr &anchor, bool searchWasEmpty)
{
    if (previousUserRequestUUID_ == navigationModel_->lastUserRequestUUID())
        return;
    previousUserRequestUUID_ = navigationModel_->lastUserRequestUUID();
    const auto &request = navigationModel_->lastUserRequest();
    if (!request)
        return;
    GlyphCollectionController &browser = currentBrowser();
    using Case = NavigationModel::UserRequest::Case;
    switch (request->kind) {
    case Case::changeDisplayMode:
        if (anchor)
            browser.scrollToSymbol(anchor);
        break;
    case Case::changeSearch:
        if (!previousSearchString_.empty()) {
            browser.scrollToTop();
        } else if (!searchWasEmpty && stashedUnsearchAnchorSymbol_) {
            browser.scrollToSymbol(stashedUnsearchAnchorSymbol_);
            stashedUnsearchAnchorSymbol_.reset();
        }
        break;
    case Case::changeSidebar:
        browser.scrollToTop();
        break;
    case Case::navigateToSymbols:
        for (const SymbolKey &key : navigationModel_->filteredKeys()) {
            if (!request->keys.contains(key))
                continue;
            if (const auto found = navigationModel_->symbolsByKey().find(key);
                found != navigationModel_->symbolsByKey().end())
                browser.scrollToSymbol(found->second->composite());
            break;
        }
        break;
    }
}

void SymbolBrowserViewController::applySelectedWeight()
{
    const TessaryShared::HaldenWeight weight = fontPickerModel_->selectedWeight();
    if (previousWeight_ == weight)
        return;
    grid_->setCurrentWeight(weight);
    if (list_)
        list_->setCurrentWeight(weight);
    gallery_->setCurrentWeight(weight);
    currentBrowser().navigationModelDidChange();
    previousWeight_ = weight;
}

void SymbolBrowserViewController::refreshRendering()
{
    grid_->rightSidebarModelDidChange();
    if (list_)
        list_->rightSidebarModelDidChange();
    gallery_->rightSidebarModelDidChange();
}

void SymbolBrowserViewController::selectByTyping(const QString &characters, double timestamp)
{
    if (typedString_.empty() || timestamp - keystrokeTimestamp_ >= typeSelectInterval)
        typedString_ = characters.toStdString();
    else
        typedString_ += characters.toStdString();
    keystrokeTimestamp_ = timestamp;
    navigationModel_->selectSymbol(typedString_);
}

void SymbolBrowserViewController::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Delete, backspace, keys with Ctrl, Alt or Meta (commands) and keys
    // without a printable character go on.
    if (text.isEmpty() || !text.front().isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QStackedWidget::keyPressEvent(event);
        return;
    }
    selectByTyping(text, static_cast<double>(event->timestamp()) / 1000.0);
    event->accept();
}

bool SymbolBrowserViewController::importCustomSymbols(const std::vector<fs::path> &files)
{
    if (!importer_ || files.empty())
        return false;
    importer_->importCustomSymbols(files, true);
    return true;
}

void SymbolBrowserViewController::setDragAndDropHandler(SymbolDragAndDropHandler *handler)
{
    dragAndDropHandler_ = handler;
    grid_->setDragAndDropHandler(handler);
    if (list_)
        list_->setDragAndDropHandler(handler);
    strip_->setDragAndDropHandler(handler);
}

void SymbolBrowserViewController::setSymbolsMenu(QMenu *menu)
{
    symbolsMenu_ = menu;
    grid_->setSymbolsMenu(menu);
    if (list_)
        list_->setSymbolsMenu(menu);
    strip_->setSymbolsMenu(menu);
}

void SymbolBrowserViewController::setFrameClock(TessaryShared::AnimationClock *clock)
{
    frameClock_ = clock;
    grid_->setFrameClock(clock);
    if (list_)
        list_->setFrameClock(clock);
    strip_->setFrameClock(clock);
    gallery_->setFrameClock(clock);
}

} // namespace Tessary
