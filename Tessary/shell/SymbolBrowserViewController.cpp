/*
 * Stacks the browsers of the display modes with an empty view and shows the one that fits the
 * navigation model. A notice from the model first records the topmost visible symbol, then a
 * deferred update picks the page and scrolls as the user's last request asks. That update has to
 * run after the browsers have read the model themselves, so the container subscribes again
 * whenever a browser is added. Typed characters become a selection by name, and files dropped on
 * the empty view go to the importer of the window context.
 */
#include "Tessary/shell/SymbolBrowserViewController.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"
#include "platform/app/MainLoop.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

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
    // Search strings and error messages end up in this label; as plain text, markup characters in
    // them are shown literally.
    message_->setTextFormat(Qt::PlainText);
    importButton_ = new QPushButton(QString::fromStdString(localized("Import Symbol…", "Button to import a new custom symbol")), this);
    importButton_->setObjectName(QStringLiteral("importSymbolButton"));
    // The callback is looked up at the click, so it can be set after construction, as the
    // container does.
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
    // Comes last because it writes to the image, both texts and the button, which must all exist
    // by now.
    refresh();
}

// Chooses the texts by precedence: a search explains the emptiness first, then a font that failed
// to load (for a system category only), then the collection's title. A search for "arrow"
// therefore reads "No search results for arrow" even when the font is unavailable.
void NoSymbolsView::refresh()
{
    const std::string &search = navigationModel_.searchString();
    imageName_ = search.empty() ? "folder" : "magnifyingglass";
    // The pixmap has the palette colour and pixel ratio of this moment drawn into it, so a new
    // palette needs another refresh.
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
    // A palette change can arrive while the constructor is still running, before there is an image
    // label to refresh.
    if (event->type() == QEvent::PaletteChange && image_)
        refresh();
}

bool NoSymbolsView::acceptDrop(const QMimeData &data)
{
    std::vector<fs::path> files;
    // URLs that are not local files are skipped, so a mixed drop still delivers its files; a drop
    // with none is refused.
    for (const QUrl &url : data.urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    if (files.empty() || !dropAction)
        return false;
    return dropAction(files);
}

void NoSymbolsView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering is judged by the presence of URLs alone. Whether they are local files, and whether
    // someone takes them, is settled at the drop.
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

SymbolBrowserViewController::SymbolBrowserViewController(WindowContext &context, QWidget *parent)
    : QStackedWidget(parent), context_(context), navigationModel_(context.models().navigationModel),
      previousDisplayMode_(navigationModel_->displayMode())
{
    setObjectName(QStringLiteral("symbolBrowserContainer"));
    noSymbolsView_ = new NoSymbolsView(*navigationModel_, *context.models().fontPickerModel, this);
    noSymbolsView_->dropAction = [this](const std::vector<fs::path> &files) { return importCustomSymbols(files); };
    noSymbolsView_->importSymbolAction = [this] {
        // The importer is asked for at each click, since the context may have none.
        if (CustomSymbolImporter *importer = context_.importer())
            importer->showImportPanel();
    };
    // Shown until the browser of the model's mode comes.
    addWidget(noSymbolsView_);

    // Only the first notice before an update records the anchor, because later ones could find the
    // browser already changed. The optional is filled even when no symbol is visible, so a null
    // anchor also counts as recorded.
    anchorListener_ = navigationModel_->objectWillChange().sink(self_, [](SymbolBrowserViewController *&controller) {
        if (controller->anchorBeforeChange_)
            return;
        const GlyphCollectionController *shown = controller->shownBrowser();
        controller->anchorBeforeChange_ = shown ? shown->firstVisibleSymbol() : nullptr;
    });
    followNavigation();
    context_.setDisplayModes(this);
}

SymbolBrowserViewController::~SymbolBrowserViewController()
{
    // A controller that has registered with the context since then keeps its place.
    if (context_.displayModes() == this)
        context_.setDisplayModes(nullptr);
    anchorListener_.cancel();
}

// Subscribes afresh so that this update comes after those of browsers that subscribed earlier.
// Replacing the object would lose an update still pending, so that one is scheduled again on the
// new object.
void SymbolBrowserViewController::followNavigation()
{
    const bool queued = navigationUpdate_ && navigationUpdate_->isScheduled();
    navigationUpdate_ = std::make_unique<Platform::LaterUpdate>([this] { applyNavigationChanges(); });
    navigationUpdate_->follow(navigationModel_->objectWillChange());
    if (queued)
        navigationUpdate_->schedule();
}

void SymbolBrowserViewController::addDisplayMode(DisplayMode mode, GlyphCollectionController &browser, QWidget *widget)
{
    // Checked before anything is stored, so a refused registration leaves the stack as it was.
    if (this->browser(mode))
        throw std::logic_error("a display mode has one browser");
    // Only the browser's address is kept, so it must outlive its use here; the widget becomes a
    // child of the stack.
    browsers_.push_back({mode, &browser, widget});
    addWidget(widget);
    // The browser follows the model itself, from its construction on; the
    // column reads the model after it.
    followNavigation();
    // The first page is shown at once instead of on a later turn, unless an update has already
    // been applied.
    if (!applied_ && mode == navigationModel_->displayMode())
        applyNavigationChanges();
}

GlyphCollectionController *SymbolBrowserViewController::browser(DisplayMode mode) const
{
    for (const Registered &registered : browsers_)
        if (registered.mode == mode)
            return registered.browser;
    return nullptr;
}

QWidget *SymbolBrowserViewController::browserWidget(DisplayMode mode) const
{
    for (const Registered &registered : browsers_)
        if (registered.mode == mode)
            return registered.widget;
    return nullptr;
}

GlyphCollectionController &SymbolBrowserViewController::currentBrowser() const
{
    GlyphCollectionController *shown = shownBrowser();
    if (!shown)
        throw std::logic_error("no browser is registered for the display mode");
    return *shown;
}

// A mode without a registered widget falls back to the empty view. Focus moves only in a visible
// window and only if the browser names a view for it.
void SymbolBrowserViewController::showDisplayMode(DisplayMode mode, bool focus)
{
    QWidget *widget = browserWidget(mode);
    if (!widget) {
        setCurrentWidget(noSymbolsView_);
        return;
    }
    setCurrentWidget(widget);
    if (focus && window()->isVisible()) {
        if (QWidget *view = browser(mode)->focusView())
            view->setFocus();
    }
}

// Runs once for a batch of model changes. The old search and mode are copied before their fields
// are overwritten, since the stash and the scrolling below compare old with new.
void SymbolBrowserViewController::applyNavigationChanges()
{
    const std::string search = navigationModel_->searchString();
    const bool searchWasEmpty = previousSearchString_.empty();
    previousSearchString_ = search;
    applied_ = true;
    const GlyphCollectionController *before = shownBrowser();
    // Without a recorded anchor, as when a browser's registration leads here directly, the browser
    // still on show supplies it.
    const TskSymbolPtr anchor = anchorBeforeChange_ ? *anchorBeforeChange_
                                : before        ? before->firstVisibleSymbol()
                                                : nullptr;
    // Cleared so that the next change records an anchor of its own.
    anchorBeforeChange_.reset();

    const DisplayMode mode = navigationModel_->displayMode();
    const DisplayMode previousModeBeforeChange = previousDisplayMode_;
    if (!navigationModel_->filteredKeys().empty() && browser(mode)) {
        // Focus is requested only when the mode has changed, so typing in a search field is not
        // interrupted by each new result.
        showDisplayMode(mode, mode != previousDisplayMode_);
    } else {
        noSymbolsView_->refresh();
        setCurrentWidget(noSymbolsView_);
    }
    previousDisplayMode_ = mode;

    // The browsers have read the model themselves, on this same turn.
    const GlyphCollectionController *shown = shownBrowser();
    // Remembers where the user was when a search begins, for the return once it is cleared. If the
    // mode changed in the same batch, the anchor belongs to the former browser, so the new
    // browser's first visible symbol is taken instead.
    if (!search.empty() && searchWasEmpty)
        stashedUnsearchAnchorSymbol_ = mode == previousModeBeforeChange || !shown ? anchor : shown->firstVisibleSymbol();

    handleUserRequest(anchor, searchWasEmpty);
}

void SymbolBrowserViewController::handleUserRequest(const TskSymbolPtr &anchor, bool searchWasEmpty)
{
    // Other model changes come through here too; comparing the identifiers makes each request
    // scroll once. A request counts as handled even when no browser is shown, so it is not
    // replayed later.
    if (previousUserRequestUUID_ == navigationModel_->lastUserRequestUUID())
        return;
    previousUserRequestUUID_ = navigationModel_->lastUserRequestUUID();
    const auto &request = navigationModel_->lastUserRequest();
    GlyphCollectionController *shown = shownBrowser();
    if (!request || !shown)
        return;
    GlyphCollectionController &browser = *shown;
    using Case = NavigationModel::UserRequest::Case;
    switch (request->kind) {
    case Case::changeDisplayMode:
        if (anchor)
            browser.scrollToSymbol(anchor);
        break;
    case Case::changeSearch:
        // previousSearchString_ already holds the new search here. Going from "" to "arrow"
        // scrolls to the top, as does "arrow" to "arrows"; going back to "" returns to the stashed
        // symbol and drops it.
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
        // Follows the order of the filtered keys, not of the request: with a, b, c on show and c
        // and b requested, it scrolls to b. The walk ends at the first match, even if no symbol is
        // found for that key.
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

// Keys typed in quick succession build one string: "a" then "r" selects by "ar", but by "r" alone
// once typeSelectInterval has passed. The pause is measured from the latest key, not the first.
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
    // Qt stamps events in milliseconds and the typing interval is compared in seconds: 1500
    // becomes 1.5.
    selectByTyping(text, static_cast<double>(event->timestamp()) / 1000.0);
    event->accept();
}

// True means the files were passed to the importer, not that the import succeeded; the empty view
// accepts or ignores the drop by this result.
bool SymbolBrowserViewController::importCustomSymbols(const std::vector<fs::path> &files)
{
    CustomSymbolImporter *importer = context_.importer();
    if (!importer || files.empty())
        return false;
    importer->importCustomSymbols(files, true);
    return true;
}

} // namespace Tessary
