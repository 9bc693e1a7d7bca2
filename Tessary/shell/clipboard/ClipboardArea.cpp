/*
 * Turns the selected symbols into clipboard items and drag data. The constructor registers the
 * copy commands, whose actions pass the selection of the moment to the copy methods. Copies as
 * symbols and as text first need an available font and otherwise end in the missing-font alert;
 * names and images do not need it. Image copies also write their images as files, so that each
 * item carries a file URL beside its data, and the folder of the last such copy is remembered
 * until the next one replaces it.
 */
#include "Tessary/shell/clipboard/ClipboardArea.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/shell/clipboard/ImageFiles.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/drawing/SymbolImages.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

QString qtext(const std::string &text) { return QString::fromStdString(text); }

std::string cannotCopyMessage(unsigned long count, bool all)
{
    return all ? localizedCount("All (%lu) of the selected symbols cannot be copied.", "copy alert", count)
               : localizedCount("Some (%lu) of the selected symbols cannot be copied.", "copy alert", count);
}

bool isValidUTF8(const QByteArray &data)
{
    // Stateless makes a sequence cut off at the end an error; a stateful decoder would hold it
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call only returns a proxy. Converting it to QString does the decoding, so hasError()
    // must be asked after this line.
    const QString text = decoder(data);
    return !decoder.hasError();
}

// Symbols without system metadata are the custom ones, which copySymbols() refuses.
bool hasMetadata(const TskSymbolPtr &symbol) { return symbol->systemMetadata().has_value(); }

} // namespace

ClipboardArea::ClipboardArea(WindowContext &context)
    : context_(context), copyImageOptionsModel_(context.userDefaults())
{
    registerCommands();
    // Dragged symbols are drawn in the window's style of the moment, when a
    // receiver asks.
    context_.setDragData([weak = std::weak_ptr<ClipboardArea *>(self_)](const std::vector<TskSymbolPtr> &symbols)
                             -> QMimeData * {
        // self_ belongs to the area, so the lock fails once the area is destroyed and the drag
        // then gets no data.
        const auto self = weak.lock();
        if (!self)
            return nullptr;
        // Style and font are read here, once, when the drag data is made; the items are built when
        // the closure is called. It holds its own copies of symbols, style and font and no pointer
        // to the area, so it may run after the area is gone.
        return new SymbolDragData(symbols.size(), [symbols, style = (*self)->symbolImageStyle(),
                                                   font = (*self)->symbolFont()](bool withImages) {
            std::vector<PasteboardItem> items;
            for (const TskSymbolPtr &symbol : symbols)
                items.push_back(symbolPasteboardItem(*symbol, withImages ? &style : nullptr, font));
            return items;
        });
    });
}

void ClipboardArea::registerCommands()
{
    CommandRegistry &commands = context_.commands();
    // The copies stand together in the Edit menu and in the symbols' menu,
    // after what removes or deletes the symbols there.
    auto copyPlacements = [](int order) {
        // The same order serves both menus: Copy is 0 in Edit and 10 in the symbols' menu, Copy
        // Image As 4 and 14.
        return std::vector<Placement>{{.menu = MenuID::edit, .group = 3, .order = order},
                                      {.menu = MenuID::symbols, .group = 0, .order = 10 + order}};
    };
    // Wraps a copy method as a command action. The selection is read when the command runs, not
    // when it is registered. The closure keeps a plain `this`, so the commands must not run after
    // the area is gone.
    auto acting = [this](void (ClipboardArea::*act)(const std::vector<TskSymbolPtr> &)) {
        return [this, act](const CommandSender &) { (this->*act)(context_.selection()); };
    };

    Command copy{.name = "copy:", .title = localized("Copy", "menu item"),
                 .countedTitle = CountedText{"Copy %lu Symbol", "Copy %lu Symbols"}, .shortcut = QKeySequence::Copy};
    // One symbol with metadata is enough here, while copySymbols() refuses a selection with any
    // custom symbol. A mixed selection therefore keeps the command valid and is answered by the
    // "Some" alert.
    copy.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.title = self.counted(state);
        return std::any_of(state.selection.begin(), state.selection.end(), hasMetadata);
    };
    copy.action = acting(&ClipboardArea::copySymbols);
    copy.placements = copyPlacements(0);
    commands.add(std::move(copy));

    Command asText{.name = "copyAsText:", .title = localized("Copy as Text", "menu item"),
                   .countedTitle = CountedText{"Copy %lu Symbol as Text", "Copy %lu Symbols as Text"},
                   .image = "character"};
    asText.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.imageName = self.image;
        item.title = self.counted(state);
        // A private scalar is what a symbol needs to count here; one in the selection is enough.
        return std::any_of(state.selection.begin(), state.selection.end(), [](const TskSymbolPtr &symbol) {
            const std::optional<SymbolMetadata> metadata = symbol->systemMetadata();
            return metadata && metadata->privateScalar();
        });
    };
    asText.action = acting(&ClipboardArea::copySymbolsAsText);
    asText.placements = copyPlacements(1);
    commands.add(std::move(asText));

    // The rest need only a selection.
    auto selected = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.imageName = self.image;
        item.title = self.counted(state);
        return !state.selection.empty();
    };
    Command names{.name = "copyName:", .title = localized("Copy Name", "menu item"),
                  .countedTitle = CountedText{"Copy %lu Symbol Name", "Copy %lu Symbol Names"},
                  .image = "quote.opening", .rule = selected, .action = acting(&ClipboardArea::copyNames),
                  .placements = copyPlacements(2)};
    commands.add(std::move(names));
    Command images{.name = "copyImage:", .title = localized("Copy Image", "menu item"),
                   .countedTitle = CountedText{"Copy %lu Symbol Image", "Copy %lu Symbol Images"}, .image = "photo",
                   .rule = selected, .action = acting(&ClipboardArea::copyImages), .placements = copyPlacements(3)};
    commands.add(std::move(images));
    Command imagesAs{.name = "copyImageAs:", .title = localized("Copy Image As…", "menu item"),
                     .countedTitle = CountedText{"Copy %lu Symbol Image As", "Copy %lu Symbol Images As"},
                     .image = "photo", .rule = selected, .action = acting(&ClipboardArea::showCopyImageOptions),
                     .placements = copyPlacements(4)};
    commands.add(std::move(imagesAs));
}

bool ClipboardArea::selectedFontIsAvailable() const
{
    FontPickerModel &fonts = context_.fontPickerModel();
    return fonts.symbolFont(fonts.selectedFamily(), fonts.selectedWeight(), 0) != nullptr;
}

// Tells that none of the symbolCount symbols can be copied because the chosen family and weight
// have no font. It returns while the alert is still open.
void ClipboardArea::showMissingFontAlert(unsigned long symbolCount)
{
    FontPickerModel &fonts = context_.fontPickerModel();
    const std::string missing = formatted(localized("Font %@ with weight %@ missing", "missing font alert"),
                                          {fonts.selectedFamily(), fonts.weightDisplayName(fonts.selectedWeight())});
    FontInstallationFixer &fixer = FontInstallationFixer::shared();
    // The scan runs each time, before the question about newer fonts, so that fonts installed
    // since the last alert are considered.
    fixer.scanInstalledFonts();
    const bool newerFonts = fixer.newerFontsInstalled();
    const std::string informative =
        newerFonts ? missing + " "
                         + localized("Newer fonts than expected were found. This application needs to updated.",
                                     "missing font alert")
                   : missing;
    // Made on the heap because open() does not wait for the answer; WA_DeleteOnClose frees it
    // afterwards.
    auto *alert = new QMessageBox(&context_.window());
    alert->setIcon(QMessageBox::Warning);
    alert->setText(qtext(cannotCopyMessage(symbolCount, true)));
    alert->setInformativeText(qtext(informative));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *visit = alert->addButton(qtext(localized("Visit Website", "missing font alert button")),
                                          QMessageBox::AcceptRole);
    alert->addButton(qtext(localized("Cancel", "missing font alert button")), QMessageBox::RejectRole);
    alert->setDefaultButton(visit);
    // The alert is also the context object, so the connection ends with it. newerFonts is captured
    // so that the page opened matches the text shown.
    QObject::connect(alert, &QMessageBox::finished, alert, [this, alert, visit, newerFonts] {
        if (alert->clickedButton() != visit)
            return;
        context_.openUrl(fontAlertWebPage(context_.userDefaults(), newerFonts));
    });
    alert->open();
}

SymbolImageStyle ClipboardArea::symbolImageStyle() const
{
    SymbolImageStyle style;
    style.renderingModel = context_.inspectorModel().renderingModel();
    // Must follow the assignment above, which would overwrite it. Symbols that follow the system
    // appearance thus take the window's light or dark palette.
    style.renderingModel.defaultSystemAppearanceMode = isDarkPalette(context_.window().palette())
                                                           ? TessaryShared::SystemAppearance::Mode::dark
                                                           : TessaryShared::SystemAppearance::Mode::light;
    style.weight = context_.fontPickerModel().selectedWeight();
    // The symbol scale chosen in the Copy Image As sheet therefore also applies to plain copies
    // and to dragged symbols.
    style.scale = copyImageOptionsModel_.scale();
    return style;
}

// Gives nothing when no installed font matches the family and weight; the callers pass that on and
// still build their items.
std::optional<RichTextFont> ClipboardArea::symbolFont() const
{
    FontPickerModel &fonts = context_.fontPickerModel();
    const TessaryShared::HaldenWeight weight = fonts.selectedWeight();
    const auto installed = fonts.installedSymbolFont(fonts.selectedFamily(), weight, pasteboardCharacterPointSize);
    if (!installed)
        return std::nullopt;
    // Semibold and heavier come closest to the family's bold face.
    return RichTextFont{installed->installedFamily, weight >= TessaryShared::HaldenWeight::semibold};
}

// Copies all of the symbols or none of them. The check for custom symbols comes before the font
// check, so at most one alert appears.
void ClipboardArea::copySymbols(const std::vector<TskSymbolPtr> &symbols)
{
    if (symbols.empty())
        return;
    const auto custom = static_cast<unsigned long>(std::count_if(
        symbols.begin(), symbols.end(), [](const TskSymbolPtr &symbol) { return !symbol->systemMetadata(); }));
    if (custom > 0) {
        // With 5 symbols of which 2 are custom the title says "Some (2)"; with all 5 custom it
        // says "All (5)".
        context_.showAlert(cannotCopyMessage(custom, custom == symbols.size()),
                  localized("Custom symbols cannot be copied.", "copy alert"));
        return;
    }
    if (!selectedFontIsAvailable()) {
        showMissingFontAlert(symbols.size());
        return;
    }
    // Read once before the loop, so that all items share one style and font.
    const SymbolImageStyle style = symbolImageStyle();
    const std::optional<RichTextFont> font = symbolFont();
    std::vector<PasteboardItem> items;
    for (const TskSymbolPtr &symbol : symbols)
        items.push_back(Tessary::symbolPasteboardItem(*symbol, style, font));
    writeToClipboard(items);
}

// Unlike copySymbols(), this does not refuse custom symbols: a symbol that yields no character
// form is left out without an alert.
void ClipboardArea::copySymbolsAsText(const std::vector<TskSymbolPtr> &symbols)
{
    if (symbols.empty())
        return;
    if (!selectedFontIsAvailable()) {
        showMissingFontAlert(symbols.size());
        return;
    }
    const std::optional<RichTextFont> font = symbolFont();
    std::vector<PasteboardItem> items;
    for (const TskSymbolPtr &symbol : symbols) {
        PasteboardItem item;
        addCharacterRepresentations(item, *symbol, font);
        if (!item.empty())
            items.push_back(std::move(item));
    }
    writeToClipboard(items);
}

// Makes one plain text item for each symbol, in the order given; neither metadata nor a font is
// needed.
void ClipboardArea::copyNames(const std::vector<TskSymbolPtr> &symbols)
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

void ClipboardArea::copyImages(const std::vector<TskSymbolPtr> &symbols)
{
    // The options are read once, before the loop. The progress dialog lets events run between
    // symbols, and a change of options then must not mix formats or sizes within one copy.
    const double pointSize = copyImageOptionsModel_.pointSize();
    const int pixelScale = copyImageOptionsModel_.pixelScale();
    const bool svg = copyImageOptionsModel_.fileFormat() == CopyImageOptionsModel::FileFormat::svg;
    const SymbolImageStyle style = symbolImageStyle();
    const SymbolRenderingMetrics metrics = style.metrics(pointSize);

    // Large batches render with a progress that can be cancelled.
    std::unique_ptr<QProgressDialog> progress;
    // Exactly 100 symbols still copy without a dialog; 101 get one.
    if (symbols.size() > copyImageProgressThreshold) {
        progress = std::make_unique<QProgressDialog>(qtext(localized("Copying symbol images…", "progress")),
                                                     qtext(localized("Cancel", "progress button")), 0,
                                                     static_cast<int>(symbols.size()), &context_.window());
        progress->setWindowModality(Qt::WindowModal);
        // The dialog stays hidden if the work is expected to end within half a second.
        progress->setMinimumDuration(500);
    }

    std::vector<PasteboardItem> items;
    std::vector<ImageFile> files;
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        if (progress) {
            // For a modal dialog setValue() also processes events, which is how a click on Cancel
            // arrives. It has to come before wasCanceled().
            progress->setValue(static_cast<int>(index));
            // Nothing has been written yet, so cancelling leaves the clipboard and the earlier
            // folder as they were.
            if (progress->wasCanceled())
                return;
        }
        const TskSymbol &symbol = *symbols[index];
        PasteboardItem item;
        std::optional<QByteArray> data;
        if (svg) {
            data = TessaryShared::SymbolImages::makeSVGData(symbol, style.renderingModel, metrics);
            if (!data)
                continue;
            item.set(PasteboardTypes::svg, *data);
            // The SVG source is offered as text too, but only when it decodes as UTF-8, since
            // receivers read plain text as such.
            if (isValidUTF8(*data))
                item.set(PasteboardTypes::plainText, *data);
        } else {
            // The size is measured before rendering, so that an image over the limit is never
            // drawn.
            const auto frame = TessaryShared::SymbolImages::imageMetrics(symbol, metrics);
            if (!frame)
                continue;
            // Each side is rounded up to whole pixels before multiplying: a box of 24.5 × 20
            // points at scale 3 gives 74 × 60, or 4440 pixels.
            const double pixels = std::ceil(frame->fullBox.size.width * pixelScale)
                                  * std::ceil(frame->fullBox.size.height * pixelScale);
            // Written as a negation so that NaN is refused as well. The limit is on the area, not
            // on the sides: 16384 × 4096 equals it and passes. One image above it ends the whole
            // copy, with nothing put on the clipboard.
            if (!(pixels <= maximumCopiedImagePixels)) {
                context_.showAlert(localized("The symbol images could not be copied.", "copy image alert"),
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
        // Items and files grow together, and skipped symbols add to neither, so an index means the
        // same image in both. The file URLs below rely on this.
        items.push_back(std::move(item));
        files.push_back({imageFileName(symbol.name(), svg, pixelScale), *data});
    }
    progress.reset();
    // Reached when there were no symbols or none could be drawn; the clipboard keeps its content.
    if (items.empty())
        return;

    std::string error;
    const fs::path parent = temporaryFolder_.value_or(fs::path(QDir::tempPath().toStdString()));
    // The files are written before the clipboard, so that the URLs on it name files that exist. On
    // failure the copy is dropped and the earlier folder stays.
    const std::optional<WrittenImageFiles> written = writeImageFiles(parent, files, error);
    if (!written) {
        generalLog().error("Failed to write symbol images to temporary directory when copying symbol(s): %s",
                           error.c_str());
        return;
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        // The written names are used, not the preferred ones, because a duplicate may have been
        // renamed.
        const QString path = QString::fromStdString((written->folder / written->names[index]).string());
        // The full encoding keeps the URL plain ASCII; a space in the path becomes %20.
        items[index].setString(PasteboardTypes::fileURL, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    }
    writeToClipboard(items);
    // The earlier folder goes only now: until the new items are written, the clipboard may still
    // hold URLs into it. A failed removal does not undo the copy.
    if (previousTempPasteboardURL_) {
        std::error_code ignored;
        fs::remove_all(*previousTempPasteboardURL_, ignored);
    }
    previousTempPasteboardURL_ = written->folder;
}

void ClipboardArea::showCopyImageOptions(const std::vector<TskSymbolPtr> &symbols)
{
    // The sheet copies the symbols selected now, whatever happens to the
    // selection while it is open.
    auto sheet = std::make_shared<QPointer<CopyImageOptionsView>>();
    // The closures must exist before the view that takes them, so they share a holder that is
    // filled after the view is made. The QPointer in it turns null when the view is deleted.
    auto close = [sheet] {
        if (*sheet)
            (*sheet)->close();
    };
    // The sheet closes before the copy starts, so that a progress dialog or alert does not appear
    // over it. Deletion on close is deferred, so this closure, which the view owns, can still
    // finish.
    auto commit = [close, symbols, weak = std::weak_ptr<ClipboardArea *>(self_)] {
        close();
        if (const auto self = weak.lock())
            (*self)->copyImages(symbols);
    };
    // The sheet edits the area's own model, so copyImages() finds the new options there. Cancel
    // skips the copy but does not take the edits back.
    auto *view = new CopyImageOptionsView(copyImageOptionsModel_, close, commit, &context_.window());
    *sheet = view;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(Qt::WindowModal);
    view->open();
}

} // namespace Tessary
