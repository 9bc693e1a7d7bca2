// The main window's commands: validation of its items, the copies, the
// image copies and the import of templates.
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/ImageFiles.h"
#include "Tessary/shell/WindowController.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/rendering/SystemColors.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringDecoder>
#include <QToolBar>
#include <QUrl>

#include <cmath>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

QString qtext(const std::string &text) { return QString::fromStdString(text); }

// The count fills the %lu of either sentence, so two custom symbols among five selected give "Some
// (2) of the selected symbols cannot be copied." and five of five give "All (5)…".
std::string cannotCopyMessage(unsigned long count, bool all)
{
    return all ? localizedCount("All (%lu) of the selected symbols cannot be copied.", "copy alert", count)
               : localizedCount("Some (%lu) of the selected symbols cannot be copied.", "copy alert", count);
}

// Stateless decoding treats a sequence cut off at the end of the data as an error instead of
// holding it back for a next call.
bool isValidUTF8(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming QString here matters: the decoder's call returns a lazy result, and decoding, which
    // sets the error flag, happens in the conversion to a string.
    const QString text = decoder(data);
    return !decoder.hasError();
}

// The alert comes back not yet shown, so a caller can add buttons and connections before it calls
// open(). It deletes itself once closed, so nobody should keep the pointer beyond that.
QMessageBox *makeAlert(QWidget *window, const std::string &message, const std::string &informativeText)
{
    auto *alert = new QMessageBox(window);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(qtext(message));
    alert->setInformativeText(qtext(informativeText));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    return alert;
}

} // namespace

// --- Validation -------------------------------------------------------------

std::vector<TskSymbolPtr> WindowController::visibleBrowserSelection() const
{
    return windowModels_->navigationModel->selectedSymbols();
}

// Gathers one snapshot of everything the item checks depend on. Callers that validate several
// items build it once and reuse it, so all of them are judged against the same state.
ValidationState WindowController::validationState() const
{
    const NavigationModel &navigation = *windowModels_->navigationModel;
    ValidationState state;
    state.selection = visibleBrowserSelection();
    state.displayMode = navigation.displayMode();
    state.hasFocusedSymbol = navigation.focusedSymbol() != nullptr;
    state.sidebarShowsCollection = navigation.sidebarSelection().kind() == SidebarSelection::Case::collectionUUID;
    state.effectiveSidebarShowsCollection =
        navigation.effectiveSidebarSelection().kind() == SidebarSelection::Case::collectionUUID;
    state.sidebarTabMode = windowModels_->rightSidebarModel->sidebarTabMode();
    state.hasRootCollections = !windowModels_->userSymbolCollectionsManager->rootCollectionIDs().empty();
    // Without a split view the two menu titles and the inspector's visibility keep the defaults of
    // ValidationState.
    if (splitView_) {
        state.categorySidebarMenuTitle = categorySidebarMenuTitle();
        state.inspectorMenuTitle = inspectorMenuTitle();
        state.isInspectorVisible = isInspectorVisible();
    }
    state.kinds = symbolKinds_;
    return state;
}

namespace {

// Builds a description of the action, lets validateUserInterfaceItem judge it, then carries the
// outcome back to the action. Actions without an "action" property, such as separators, keep their
// state untouched.
void applyValidation(QAction &action, bool isMenuItem, const ValidationState &state)
{
    const QVariant name = action.property("action");
    if (!name.isValid())
        return;
    ValidatedItem item;
    item.action = name.toString().toStdString();
    item.isMenuItem = isMenuItem;
    // An action that carries no data gets tag 0.
    item.tag = action.data().toInt();
    item.hasRepresentedObject = action.property("representedObject").isValid();
    const bool enabled = validateUserInterfaceItem(item, state);
    // Title, check mark and icon are carried back for menu items only; a toolbar action has just
    // its enabled state changed.
    if (isMenuItem) {
        if (item.title)
            action.setText(qtext(*item.title));
        if (item.checked) {
            action.setCheckable(true);
            action.setChecked(*item.checked);
        }
        // When the icon theme lacks the name, the action keeps the icon it had, instead of getting
        // an empty one.
        if (item.imageName && QIcon::hasThemeIcon(qtext(*item.imageName)))
            action.setIcon(QIcon::fromTheme(qtext(*item.imageName)));
    }
    action.setEnabled(enabled);
}

} // namespace

// Builds a whole snapshot for a single action, so a loop should follow validateMenu instead. For
// an action without a command name the result is simply its present enabled state.
bool WindowController::validateAction(QAction &action, bool isMenuItem)
{
    applyValidation(action, isMenuItem, validationState());
    return action.isEnabled();
}

// Covers the menu's own entries and does not descend into submenus; those need validation
// installed on them as well.
void WindowController::validateMenu(QMenu &menu)
{
    const ValidationState state = validationState();
    for (QAction *action : menu.actions())
        applyValidation(*action, true, state);
}

// Validation runs just before each showing, so the items need no updates while the menu is closed.
// The connection ends with either the menu or the controller, which keeps the captured menu
// pointer valid. Installing twice on one menu would validate it twice.
void WindowController::installValidation(QMenu &menu)
{
    connect(&menu, &QMenu::aboutToShow, this, [this, menu = &menu] { validateMenu(*menu); });
}

// Merges any number of requests made before the posted call runs into a single pass over the
// toolbars.
void WindowController::scheduleToolbarValidation()
{
    if (toolbarValidationQueued_)
        return;
    toolbarValidationQueued_ = true;
    // The closure may outlive the window, so it holds only a weak reference to self_ and does
    // nothing when that has expired.
    Platform::MainLoop::post([weak = std::weak_ptr<WindowController *>(self_)] {
        const auto self = weak.lock();
        if (!self)
            return;
        WindowController &controller = **self;
        // Cleared before the work starts, so that a request made during validation queues another
        // pass instead of being lost.
        controller.toolbarValidationQueued_ = false;
        const QList<QToolBar *> toolbars = controller.findChildren<QToolBar *>();
        if (toolbars.isEmpty())
            return;
        const ValidationState state = controller.validationState();
        for (QToolBar *toolbar : toolbars)
            for (QAction *action : toolbar->actions())
                applyValidation(*action, false, state);
    });
}

// True means the name is one of these commands, not that anything was copied or imported: "copy:"
// with an empty selection still returns true. Validation is not consulted here, so the individual
// commands handle empty or unsuitable selections themselves.
bool WindowController::performCommand(std::string_view action)
{
    if (action == "copy:")
        copySymbols(visibleBrowserSelection());
    else if (action == "copyAsText:")
        copySymbolsAsText(visibleBrowserSelection());
    else if (action == "copyName:")
        copyNames(visibleBrowserSelection());
    else if (action == "copyImage:")
        copyImages(visibleBrowserSelection());
    else if (action == "copyImageAs:")
        showCopyImageOptions(visibleBrowserSelection());
    else if (action == "importCustomSymbol:")
        showImportPanel();
    else
        return false;
    return true;
}

// --- Alerts -------------------------------------------------------------------

void WindowController::showAlert(const std::string &message, const std::string &informativeText)
{
    // open() returns at once; code after a call to showAlert runs while the alert is still on
    // screen.
    makeAlert(this, message, informativeText)->open();
}

// Used when the selected family and weight are not available, which affects every symbol of the
// copy alike; the message therefore always takes the "All" form.
void WindowController::showMissingFontAlert(unsigned long symbolCount)
{
    FontPickerModel &fonts = *windowModels_->fontPickerModel;
    const std::string missing = formatted(localized("Font %@ with weight %@ missing", "missing font alert"),
                                          {fonts.selectedFamily(), fonts.weightDisplayName(fonts.selectedWeight())});
    FontInstallationFixer &fixer = FontInstallationFixer::shared();
    // The scan comes before the question, so the answer rests on the fonts as they are when the
    // alert is made.
    fixer.scanInstalledFonts();
    const bool newerFonts = fixer.newerFontsInstalled();
    const std::string informative =
        newerFonts ? missing + " "
                         + localized("Newer fonts than expected were found. This application needs to updated.",
                                     "missing font alert")
                   : missing;
    QMessageBox *alert = makeAlert(this, cannotCopyMessage(symbolCount, true), informative);
    QPushButton *visit = alert->addButton(qtext(localized("Visit Website", "missing font alert button")),
                                          QMessageBox::AcceptRole);
    alert->addButton(qtext(localized("Cancel", "missing font alert button")), QMessageBox::RejectRole);
    alert->setDefaultButton(visit);
    // Only the website button opens a page; Cancel and Escape just close the alert. The font
    // result is captured by value, so the page matches the text that was shown.
    connect(alert, &QMessageBox::finished, this, [this, alert, visit, newerFonts] {
        if (alert->clickedButton() != visit)
            return;
        openUrl_(fontAlertWebPage(newerFonts));
    });
    alert->open();
}

// --- Copies -----------------------------------------------------------------

SymbolImageStyle WindowController::symbolImageStyle() const
{
    SymbolImageStyle style;
    style.renderingModel = windowModels_->rightSidebarModel->renderingModel();
    // Set after the rendering model has been assigned, because that assignment replaces the whole
    // struct. The window's current palette decides between dark and light at the moment of the
    // copy.
    style.renderingModel.defaultSystemAppearanceMode = AppDelegate::isDark(palette())
                                                           ? TessaryShared::SystemAppearance::Mode::dark
                                                           : TessaryShared::SystemAppearance::Mode::light;
    style.weight = windowModels_->fontPickerModel->selectedWeight();
    // The scale chosen in the image copy options also applies to ordinary copies, since they share
    // this style.
    style.scale = copyImageOptionsModel_.scale();
    return style;
}

// Gives the family name of the installed font that was found, which is not necessarily the
// selected name, or nothing when no installed font matches.
std::optional<std::string> WindowController::symbolFontFamily()
{
    FontPickerModel &fonts = *windowModels_->fontPickerModel;
    const auto installed =
        fonts.installedSymbolFont(fonts.selectedFamily(), fonts.selectedWeight(), pasteboardCharacterPointSize);
    if (!installed)
        return std::nullopt;
    return installed->installedFamily;
}

PasteboardItem WindowController::symbolPasteboardItem(const TskSymbol &symbol)
{
    // The namespace is spelled out because the member function of the same name hides the free
    // one. Style and family are worked out anew on each call, while copySymbols does so once for
    // its whole batch.
    return Tessary::symbolPasteboardItem(symbol, symbolImageStyle(), symbolFontFamily());
}

// Copies everything or nothing: one custom symbol among three raises the "Some (1)" alert and
// leaves the clipboard as it was.
void WindowController::copySymbols(const std::vector<TskSymbolPtr> &symbols)
{
    if (symbols.empty())
        return;
    // A symbol without system metadata counts as custom.
    const auto custom = static_cast<unsigned long>(std::count_if(
        symbols.begin(), symbols.end(), [](const TskSymbolPtr &symbol) { return !symbol->systemMetadata(); }));
    if (custom > 0) {
        showAlert(cannotCopyMessage(custom, custom == symbols.size()),
                  localized("Custom symbols cannot be copied.", "copy alert"));
        return;
    }
    // Checked after the custom symbols, so a selection containing one gets that alert even when
    // the font is missing too.
    if (!selectedFontIsAvailable()) {
        showMissingFontAlert(symbols.size());
        return;
    }
    const SymbolImageStyle style = symbolImageStyle();
    const std::optional<std::string> family = symbolFontFamily();
    std::vector<PasteboardItem> items;
    for (const TskSymbolPtr &symbol : symbols)
        items.push_back(Tessary::symbolPasteboardItem(*symbol, style, family));
    writeToClipboard(items);
}

// Unlike copySymbols, this does not refuse a selection with custom symbols in it.
void WindowController::copySymbolsAsText(const std::vector<TskSymbolPtr> &symbols)
{
    if (symbols.empty())
        return;
    if (!selectedFontIsAvailable()) {
        showMissingFontAlert(symbols.size());
        return;
    }
    const std::optional<std::string> family = symbolFontFamily();
    std::vector<PasteboardItem> items;
    for (const TskSymbolPtr &symbol : symbols) {
        PasteboardItem item;
        addCharacterRepresentations(item, *symbol, family);
        // Symbols that yield no character representation are dropped without an alert.
        if (!item.empty())
            items.push_back(std::move(item));
    }
    writeToClipboard(items);
}

// Names need no font, so there is no availability check, and custom symbols are copied as well.
// Each symbol becomes its own item, in selection order.
void WindowController::copyNames(const std::vector<TskSymbolPtr> &symbols)
{
    std::vector<PasteboardItem> items;
    for (const TskSymbolPtr &symbol : symbols) {
        PasteboardItem item;
        item.setString(PasteboardTypes::plainText, qtext(symbol->name()));
        items.push_back(std::move(item));
    }
    writeToClipboard(items);
}

// --- Image copies -------------------------------------------------------------

void WindowController::copyImages(const std::vector<TskSymbolPtr> &symbols)
{
    // All options are read before the loop: the progress dialog lets events through while
    // rendering, and a batch must not mix settings.
    const double pointSize = copyImageOptionsModel_.pointSize();
    const int pixelScale = copyImageOptionsModel_.pixelScale();
    const bool svg = copyImageOptionsModel_.fileFormat() == CopyImageOptionsModel::FileFormat::svg;
    const SymbolImageStyle style = symbolImageStyle();
    const SymbolRenderingMetrics metrics = style.metrics(pointSize);

    // Large batches render with a progress that can be cancelled.
    std::unique_ptr<QProgressDialog> progress;
    // A batch of exactly the threshold still renders without a dialog.
    if (symbols.size() > copyImageProgressThreshold) {
        progress = std::make_unique<QProgressDialog>(qtext(localized("Copying symbol images…", "progress")),
                                                     qtext(localized("Cancel", "progress button")), 0,
                                                     static_cast<int>(symbols.size()), this);
        progress->setWindowModality(Qt::WindowModal);
        // The dialog appears only when the work is expected to take longer than half a second.
        progress->setMinimumDuration(500);
    }

    std::vector<PasteboardItem> items;
    std::vector<ImageFile> files;
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        if (progress) {
            // For a modal dialog setValue also processes pending events, which is what lets a
            // click on Cancel reach wasCanceled(). Cancelling leaves the clipboard untouched, as
            // nothing has been written yet.
            progress->setValue(static_cast<int>(index));
            if (progress->wasCanceled())
                return;
        }
        const TskSymbol &symbol = *symbols[index];
        PasteboardItem item;
        std::optional<QByteArray> data;
        if (svg) {
            data = TessaryShared::SymbolImages::makeSVGData(symbol, style.renderingModel, metrics);
            // A symbol that cannot be rendered is skipped before either list grows, so items and
            // files stay in step.
            if (!data)
                continue;
            item.set(PasteboardTypes::svg, *data);
            // The SVG source is offered as plain text too, but only when its bytes really are
            // UTF-8.
            if (isValidUTF8(*data))
                item.set(PasteboardTypes::plainText, *data);
        } else {
            const auto frame = TessaryShared::SymbolImages::imageMetrics(symbol, metrics);
            if (!frame)
                continue;
            // Each side is rounded up to whole pixels first: a box of 100.2 by 40 points at pixel
            // scale 2 counts as 201 × 80 = 16,080 pixels.
            const double pixels = std::ceil(frame->fullBox.size.width * pixelScale)
                                  * std::ceil(frame->fullBox.size.height * pixelScale);
            // Written as a negated comparison so that a NaN size is refused as well. The check
            // precedes rendering, so no oversized bitmap is allocated, and one oversized symbol
            // ends the whole copy.
            if (!(pixels <= maximumCopiedImagePixels)) {
                showAlert(localized("The symbol images could not be copied.", "copy image alert"),
                          localized("The images would be larger than 8192 × 8192 pixels. Choose a smaller point "
                                    "size or pixel scale.",
                                    "copy image alert"));
                return;
            }
            data = TessaryShared::SymbolImages::makePNGData(symbol, style.renderingModel, metrics, pixelScale);
            if (!data)
                continue;
            item.set(PasteboardTypes::png, *data);
        }
        // Items and files must be appended together: the file URLs are matched to the items by
        // index further down.
        items.push_back(std::move(item));
        files.push_back({imageFileName(symbol.name(), svg, pixelScale), *data});
    }
    // Closes the progress dialog before the files are written.
    progress.reset();
    if (items.empty())
        return;

    std::string error;
    // The clipboard refers to the images by file URL as well, so they have to exist on disk before
    // it is written.
    const fs::path parent = temporaryFolder_.value_or(fs::path(QDir::tempPath().toStdString()));
    const std::optional<WrittenImageFiles> written = writeImageFiles(parent, files, error);
    // A failed write is only logged; the clipboard and the folder of the previous copy stay as
    // they were.
    if (!written) {
        generalLog().error("Failed to write symbol images to temporary directory when copying symbol(s): %s",
                           error.c_str());
        return;
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        const QString path = QString::fromStdString((written->folder / written->names[index]).string());
        // Full encoding turns characters such as a space into %20, so the text is a valid URL.
        items[index].setString(PasteboardTypes::fileURL, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    }
    writeToClipboard(items);
    // The previous copy's folder goes only after the clipboard holds the new URLs; removing it
    // earlier would leave the clipboard pointing at deleted files. A failed removal is ignored and
    // does not affect the copy.
    if (previousTempPasteboardURL_) {
        std::error_code ignored;
        fs::remove_all(*previousTempPasteboardURL_, ignored);
    }
    previousTempPasteboardURL_ = written->folder;
}

void WindowController::showCopyImageOptions(const std::vector<TskSymbolPtr> &symbols)
{
    // The sheet copies the symbols selected now, whatever happens to the
    // selection while it is open.
    auto sheet = std::make_shared<QPointer<CopyImageOptionsView>>();
    // Both closures are made before the view exists, so they reach it through a shared holder
    // filled in afterwards. The QPointer inside turns null when the view is deleted, which makes a
    // late close do nothing.
    auto close = [sheet] {
        if (*sheet)
            (*sheet)->close();
    };
    // The symbols are captured by value, and the window weakly in case it is gone by then. The
    // sheet closes first, so that a progress dialog or alert from the copy does not appear beneath
    // it.
    auto commit = [close, symbols, weak = std::weak_ptr<WindowController *>(self_)] {
        close();
        if (const auto self = weak.lock())
            (*self)->copyImages(symbols);
    };
    auto *view = new CopyImageOptionsView(copyImageOptionsModel_, close, commit, this);
    *sheet = view;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(Qt::WindowModal);
    view->open();
}

// --- Import -------------------------------------------------------------------

void WindowController::showImportPanel()
{
    // Stays without a value when the dialog is cancelled.
    std::optional<std::vector<fs::path>> files;
    // When set, importPanel_ supplies the files in place of the dialog.
    if (importPanel_) {
        files = importPanel_(this);
    } else {
        QFileDialog panel(this, qtext(localized("Import Custom Symbols", "open panel title")));
        panel.setOption(QFileDialog::DontUseNativeDialog);
        panel.setFileMode(QFileDialog::ExistingFiles);
        panel.setNameFilter(qtext(localized("SVG Templates", "open panel filter")) + QStringLiteral(" (*.svg)"));
        if (panel.exec() == QDialog::Accepted) {
            files.emplace();
            for (const QString &file : panel.selectedFiles())
                files->emplace_back(file.toStdString());
        }
    }
    if (files && !files->empty())
        importCustomSymbols(*files, false);
}

// Shared by the import panel and by drops. Only a drop adds the new symbols to the collection
// shown in the sidebar; only the panel route changes the sidebar.
void WindowController::importCustomSymbols(const std::vector<fs::path> &files, bool droppedOnBrowser)
{
    CustomSymbolManager &manager = *windowModels_->customSymbolManager;
    NavigationModel &navigation = *windowModels_->navigationModel;
    // Copied up front, so every file of the batch goes to the collection that was chosen when the
    // import began.
    const SidebarSelection sidebar = navigation.sidebarSelection();
    ImportSteps steps;
    steps.uniqueName = [&manager](const std::string &name) { return manager.uniqueName(name); };
    steps.store = [&](const ImportedTemplate &imported) -> TskSymbolPtr {
        // Throwing is how a store step reports failure; it ends the batch with an error alert.
        if (!storeTemplate_)
            throw std::runtime_error(localized("This library cannot keep custom symbols.", "import error"));
        TskSymbolPtr symbol = storeTemplate_(imported);
        // The symbol can be null when it was stored but could not be looked up.
        if (symbol && droppedOnBrowser && sidebar.kind() == SidebarSelection::Case::collectionUUID) {
            UserSymbolCollectionsManager &collections = *windowModels_->userSymbolCollectionsManager;
            const Platform::Uuid uuid = *sidebar.collectionUUID();
            // The collection is fetched again for each file, so symbols added for earlier files
            // are kept when it is written back. If the collection no longer exists, the symbol
            // still stays in the library.
            if (std::optional<UserSymbolCollection> collection = collections.collection(uuid)) {
                collection->symbolIDs.insert(symbol->id());
                collections.setCollection(uuid, std::move(collection));
            }
        }
        return symbol;
    };
    const ImportBatchResult result = importTemplates(files, steps);
    // An alert does not imply failure: skipped files raise one too, and the symbols that did
    // import are still selected below.
    if (result.alert)
        showAlert(result.alert->message, result.alert->informativeText);
    // After an error, symbols stored before it remain in the library, but the sidebar and
    // selection do not move.
    if (result.endedByError || result.imported.empty())
        return;
    if (!droppedOnBrowser)
        navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
    navigation.setSelectedSymbols(result.imported);
}

} // namespace Tessary
