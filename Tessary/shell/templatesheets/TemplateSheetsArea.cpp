/*
 * Registers the menu commands for custom symbols and templates and runs the sheets they open. A
 * command's rule sets its title or enabled state from the selection, and its action then checks
 * again more strictly, showing an alert on refusal. Sheets are window-modal and delete themselves
 * on closing; the QPointer members turn null by themselves then, and a new sheet first closes the
 * earlier one of its kind. The constructor also hands callbacks holding this to the window context
 * and its custom symbols, and the destructor takes them back.
 */
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"

#include "Tessary/library/CustomSymbolCreation.h"
#include "Tessary/library/PanelFolders.h"
#include "Tessary/library/ReplacementOffer.h"
#include "Tessary/shell/templatesheets/ProofSheetView.h"
#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"
#include "Tessary/shell/templatesheets/SymbolComponentPickerModel.h"
#include "Tessary/shell/templatesheets/TemplateValidationSheet.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "platform/support/Error.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <tuple>

namespace Tessary {

namespace fs = std::filesystem;

using TessaryShared::AccessLevel;

namespace {

// No derived symbol and every system symbol public (true for none).
bool selectionIsDuplicable(const std::vector<TskSymbolPtr> &selection, const SymbolKindTests &kinds)
{
    // A symbol without system metadata passes whatever its access level is, unless it is derived.
    // One custom symbol together with one system symbol that is not public gives false.
    return std::none_of(selection.begin(), selection.end(), [&](const TskSymbolPtr &symbol) {
        if (kinds.isDerived(*symbol))
            return true;
        return symbol->systemMetadata() && symbol->accessLevel() != AccessLevel::public_;
    });
}

bool canCreateCustomSymbols(const ValidationState &state)
{
    // A selection of custom identifiers only must be duplicable as a whole. In any other selection
    // one usable symbol is enough to enable the item, even if createCustomSymbols() then refuses
    // the selection because of another symbol in it.
    if (allCustomIdentifiers(state.selection))
        return selectionIsDuplicable(state.selection, state.kinds);
    // An empty selection gives false here, as any_of finds nothing.
    return std::any_of(state.selection.begin(), state.selection.end(), [&](const TskSymbolPtr &symbol) {
        if (state.kinds.isDerived(*symbol))
            return false;
        return !symbol->systemMetadata() || symbol->accessLevel() == AccessLevel::public_;
    });
}

// Shown modal to the window and gone when closed.
template <typename Dialog>
Dialog *presentSheet(Dialog *sheet)
{
    // open() returns at once without waiting for an answer, so results have to arrive through
    // callbacks or signals. The returned pointer dangles after the sheet is closed, which is why
    // the callers store it in a QPointer.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace

TemplateSheetsArea::TemplateSheetsArea(WindowContext &context) : context_(context)
{
    registerCommands();
    // This callback and the next capture this, so they may stay installed only as long as the area
    // exists; the destructor replaces both.
    context_.setCustomSymbolDuplicator([this](const std::vector<TskSymbolPtr> &symbols) { createCustomSymbols(symbols); });
    context_.customSymbols().setOnDrawnSymbolCompatibilityDidChange(
        [this](const TskSymbolPtr &symbol, std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
            offerReplacement(symbol, from, to);
        });
}

TemplateSheetsArea::~TemplateSheetsArea()
{
    // Without these two resets the context and its custom symbols would keep callbacks into a
    // destroyed object. The second gets a function that does nothing instead of an empty one.
    context_.setCustomSymbolDuplicator({});
    context_.customSymbols().setOnDrawnSymbolCompatibilityDidChange(
        [](const TskSymbolPtr &, std::optional<std::int64_t>, std::optional<std::int64_t>) {});
}

void TemplateSheetsArea::registerCommands()
{
    CommandRegistry &commands = context_.commands();
    // Custom symbols made from the selection.
    Command createCustom{.name = "createCustomSymbols:", .title = localized("Create Custom Symbols", "context menu item"),
                         .image = "plus.square.on.square"};
    // The rule both fills in the item and returns whether it is enabled. The wording depends on
    // the selection: for a count of 3 it is "Duplicate 3 Custom Symbols" when all identifiers are
    // custom, else "Duplicate 3 Symbols as Custom Symbols".
    createCustom.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.imageName = self.image;
        item.title = localizedCount(allCustomIdentifiers(state.selection)
                                        ? CountedText{"Duplicate %lu Custom Symbol", "Duplicate %lu Custom Symbols"}
                                        : CountedText{"Duplicate %lu Symbol as Custom Symbol",
                                                      "Duplicate %lu Symbols as Custom Symbols"},
                                    "menu item", state.titleCount());
        return canCreateCustomSymbols(state);
    };
    // The selection is read when the command runs, not when it is registered.
    createCustom.action = [this](const CommandSender &) { createCustomSymbols(context_.selection()); };
    createCustom.placements = {{.menu = MenuID::file, .group = 1, .order = 0},
                               {.menu = MenuID::symbols, .group = 2, .order = 0}};
    commands.add(std::move(createCustom));
    Command combine{.name = "createDerivedSymbols:",
                    .title = localized("Combine with Symbol Components", "context menu item"),
                    .countedTitle = CountedText{"Combine %lu Symbol with Component", "Combine %lu Symbols with Component"},
                    .image = "plus.square.dashed"};
    combine.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        item.imageName = self.image;
        item.title = self.counted(state);
        // One symbol with a customUUID key enables the item; combinationRefusal() judges the whole
        // selection once the command is chosen.
        return std::any_of(state.selection.begin(), state.selection.end(), [](const TskSymbolPtr &symbol) {
            return symbol->symbolKey().kind() == SymbolKey::Case::customUUID;
        });
    };
    combine.action = [this](const CommandSender &) { presentComponentPicker(); };
    combine.placements = {{.menu = MenuID::file, .group = 1, .order = 1},
                          {.menu = MenuID::symbols, .group = 2, .order = 1}};
    commands.add(std::move(combine));

    // Templates of the selected symbols go out again: enabled when some
    // symbol passes the export's check.
    using Check = void (TskSymbol::*)(AppAccessLevel) const;
    // The two export commands differ only in name, title, check, intent and order, so each row of
    // this list makes one. The check is a pointer to a member function of TskSymbol, called below
    // on each selected symbol.
    for (const auto &[name, title, check, intent, order] :
         {std::tuple<const char *, const char *, Check, ProofSheetModel::Intent, int>{
              "exportEditableTemplates:", "Export Editable Templates…", &TskSymbol::checkEditableExport,
              ProofSheetModel::Intent::design, 0},
          std::tuple<const char *, const char *, Check, ProofSheetModel::Intent, int>{
              "exportDeliverableTemplates:", "Export Templates…", &TskSymbol::checkDeliverableExport,
              ProofSheetModel::Intent::production, 1}}) {
        Command exports{.name = name, .title = localized(title, "menu item"), .scope = Command::Scope::anyItem,
                        .placements = {{.menu = MenuID::file, .group = 2, .order = order}}};
        // The check is captured by value because the list of rows is gone after the loop, while
        // the registered command lives on. The same holds for the intent in the action.
        exports.rule = [check](const Command &, ValidatedItem &, const ValidationState &state) {
            return std::any_of(state.selection.begin(), state.selection.end(), [check](const TskSymbolPtr &symbol) {
                // The checks return nothing and refuse by throwing, so reaching the next statement
                // means the symbol passed. Whatever is thrown only counts as a no here; the reason
                // is shown later by validateTemplateExport().
                try {
                    ((*symbol).*check)(AppAccessLevel::public_);
                    return true;
                } catch (...) {
                    return false;
                }
            });
        };
        // The item is enabled by one exportable symbol, but the sheet needs all of them to pass.
        // With two symbols selected and one refused, choosing the command shows an alert and no
        // sheet.
        exports.action = [this, intent = intent](const CommandSender &) {
            presentTemplateExportSheet(context_.selection(), intent);
        };
        commands.add(std::move(exports));
    }
    Command validate{.name = "validateTemplate:", .title = localized("Validate Templates…", "menu item")};
    validate.action = [this](const CommandSender &) { showValidationPanel(); };
    validate.placements = {{.menu = MenuID::file, .group = 2, .order = 2}};
    commands.add(std::move(validate));
}

void TemplateSheetsArea::createCustomSymbols(const std::vector<TskSymbolPtr> &symbols)
{
    // The refusal is decided before anything is made, so a refused selection leaves no partial
    // result.
    if (const std::optional<AlertText> refusal = duplicationRefusal(symbols))
        return context_.showAlert(refusal->message, refusal->informativeText);
    const DuplicationResult result = duplicateAsCustomSymbols(context_.customSymbols(), symbols, temporaryParent_);
    // What was made stays and is shown, also when a later symbol failed.
    if (!result.created.empty())
        context_.navigationModel().showCreatedSymbols(result.created, true);
    if (result.failure)
        context_.showAlert(result.failure->message, result.failure->informativeText);
}

void TemplateSheetsArea::presentComponentPicker()
{
    // A copy, which the commit callback captures too: the components are applied to the symbols
    // the picker was opened for, even if the window's selection has changed by then.
    const std::vector<TskSymbolPtr> selection = context_.selection();
    if (const std::optional<AlertText> refusal = combinationRefusal(selection))
        return context_.showAlert(refusal->message, refusal->informativeText);
    // Stays null when there is no fallback font, when it is not loaded or parsed, or when it has
    // no symbol of the name looked up below. The picker opens in each of these cases.
    TskSymbolPtr previewBase;
    if (const std::shared_ptr<LoadedFont> &fallback = context_.fontPickerModel().fallback()) {
        const auto &load = fallback->innerLoad();
        if (load && load->parsedFont) {
            const SymbolsByName &byName = load->parsedFont->allSymbolsByName();
            if (const auto found = byName.find("app.dashed"); found != byName.end())
                previewBase = found->second;
        }
    }
    auto model = std::make_shared<SymbolComponentPickerModel>(context_.models().customSymbolManager,
                                                              combinationSources(selection), previewBase);
    // The picker starts with no treatment chosen.
    model->setSelectedTreatmentKeys({});
    // Dismissed by its owner: closing it would ask the model to cancel again.
    model->onCancel = [this] {
        if (picker_)
            picker_->done(QDialog::Rejected);
    };
    // The callbacks capture this and look at picker_ only when called. They hold neither the model
    // nor the dialog, so the model does not keep itself alive through its own callbacks. The
    // dialog is ended before the symbols are made.
    model->onCommit = [this, selection](const SymbolComponentPickerModel::Keys &keys) {
        if (picker_)
            picker_->done(QDialog::Accepted);
        commitComponents(selection, keys);
    };
    // An earlier picker is ended before picker_ is overwritten; afterwards nothing here would
    // refer to it any more.
    if (picker_)
        picker_->done(QDialog::Rejected);
    picker_ = presentSheet(new SymbolComponentPicker(std::move(model), &context_.window()));
}

void TemplateSheetsArea::commitComponents(const std::vector<TskSymbolPtr> &selection,
                                          const std::set<DerivedSymbolTreatmentKey> &keys)
{
    const std::vector<TskSymbolPtr> made = createDerivedSymbols(context_.customSymbols(), selection, keys);
    // When nothing was made, the navigation stays where it is.
    if (!made.empty())
        context_.navigationModel().showCreatedSymbols(made, true);
}

bool TemplateSheetsArea::validateTemplateExport(const std::vector<TskSymbolPtr> &symbols, bool deliverable)
{
    // Stops at the first symbol that is refused, so at most one alert appears. An empty list
    // passes, which is why presentTemplateExportSheet() tests for that itself.
    for (const TskSymbolPtr &symbol : symbols) {
        try {
            if (deliverable)
                symbol->checkDeliverableExport(AppAccessLevel::public_);
            else
                symbol->checkEditableExport(AppAccessLevel::public_);
        } catch (const std::exception &error) {
            // An error of the platform's own type may carry a recovery suggestion, which is
            // preferred as the alert's explanation. Other errors, and those without a suggestion,
            // show their what() text.
            const Platform::Error *ours = Platform::ourError(error);
            const std::optional<std::string> reason = ours ? ours->recoverySuggestion() : std::nullopt;
            context_.showAlert(localized("The selected symbols cannot be exported.", "alert message"),
                               reason.value_or(error.what()));
            return false;
        }
    }
    return true;
}

void TemplateSheetsArea::presentTemplateExportSheet(const std::vector<TskSymbolPtr> &symbols,
                                                    ProofSheetModel::Intent intent)
{
    const bool deliverable = intent == ProofSheetModel::Intent::production;
    // An empty list ends silently, while a refused symbol has already been explained by
    // validateTemplateExport(). The check is made on the symbols as passed in, before any of them
    // is exchanged for its twin.
    if (symbols.empty() || !validateTemplateExport(symbols, deliverable))
        return;
    std::vector<TskSymbolPtr> exported;
    exported.reserve(symbols.size());
    for (const TskSymbolPtr &symbol : symbols) {
        const std::optional<UnifiedSymbolAnnotation> annotation = symbol->renderingAnnotation();
        // Editable templates are drawn from the plain twin of a symbol made for motion.
        const bool useTwin = !deliverable && annotation && TessaryShared::hasShapeGroup(*annotation);
        // Where a twin is wanted but nonComposite() gives none, the symbol itself is used. The
        // exported list therefore has one entry per symbol, in the same order.
        const TskSymbolPtr twin = useTwin ? symbol->nonComposite() : nullptr;
        exported.push_back(twin ? twin : symbol);
    }
    // The member turns null once a closed sheet has been deleted, so this test never touches a
    // dead one.
    if (exportSheet_)
        exportSheet_->close();
    exportSheet_ = presentSheet(
        new ProofSheetController(std::make_shared<ProofSheetModel>(intent, std::move(exported)), &context_.window(),
                                 &context_.userDefaults()));
}

void TemplateSheetsArea::showValidationPanel()
{
    // Holds no value until files have been chosen, so a cancelled panel and an empty choice both
    // end at the test below.
    std::optional<std::vector<fs::path>> files;
    // A panel set through setValidationPanel() takes the place of the whole file dialog, including
    // its filter and start folder.
    if (validationPanel_) {
        files = validationPanel_(&context_.window());
    } else {
        QFileDialog panel(&context_.window());
        panel.setOption(QFileDialog::DontUseNativeDialog);
        panel.setFileMode(QFileDialog::ExistingFiles);
        panel.setNameFilter(QString::fromStdString(localized("SVG Templates", "open panel filter")) +
                            QStringLiteral(" (*.svg)"));
        panel.setLabelText(QFileDialog::Accept, QString::fromStdString(localized("Validate", "open panel button")));
        panel.setDirectory(QString::fromStdString(
            panelStartFolder(context_.userDefaults(), PanelFolderKind::openedTemplates).string()));
        // Unlike the sheets, this dialog blocks until it is answered, so it can live on the stack.
        // The list is created only after acceptance.
        if (panel.exec() == QDialog::Accepted) {
            files.emplace();
            for (const QString &file : panel.selectedFiles())
                files->emplace_back(file.toStdString());
        }
    }
    if (!files || files->empty())
        return;
    // The first file stands for the folder to remember, under the same kind that gives the panel
    // its start folder. This happens before validation, so the folder is kept even when every file
    // turns out to be bad.
    rememberPanelFolder(context_.userDefaults(), PanelFolderKind::openedTemplates, files->front());
    if (validationSheet_)
        validationSheet_->close();
    auto *sheet = new TemplateValidationSheet(&context_.window());
    // The files are handed over before the sheet is opened.
    sheet->validateTemplates(*files);
    validationSheet_ = presentSheet(sheet);
}

void TemplateSheetsArea::offerReplacement(const TskSymbolPtr &symbol, std::optional<std::int64_t> from,
                                          std::optional<std::int64_t> to)
{
    // The cast gives null for a symbol that is not a DrawnSymbol, and such a change is ignored.
    // For a drawn one, asksForReplacement() decides from the old and new compatibility whether
    // there is a question to ask.
    const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(symbol);
    if (!drawn || !asksForReplacement(*drawn, from, to))
        return;
    // The plain twin is looked up in the window's fallback font.
    std::shared_ptr<const ParsedFont> font;
    // Each step may be missing: no fallback font, no load yet, or a load without a parsed font.
    // All three leave the font null, which is handled once below. The shared pointer keeps the
    // font alive while the offer is worked out.
    if (const std::shared_ptr<LoadedFont> &fallback = context_.fontPickerModel().fallback()) {
        const auto &load = fallback->innerLoad();
        if (load)
            font = load->parsedFont;
    }
    // Without a font no twin can be looked up, and the user is told so. A font that yields no
    // offer ends the method silently instead.
    if (!font) {
        const AlertText unavailable = ReplacementOffer::unavailableText(drawn->name());
        return context_.showAlert(unavailable.message, unavailable.informativeText);
    }
    const std::optional<ReplacementOffer> offer = replacementOffer(*drawn, *font, from, to);
    if (!offer)
        return;
    const AlertText text = ReplacementOffer::text();
    auto *alert = new QMessageBox(QMessageBox::Question, QString(), QString::fromStdString(text.message),
                                  QMessageBox::NoButton, &context_.window());
    alert->setObjectName(QStringLiteral("replacementOfferAlert"));
    alert->setInformativeText(QString::fromStdString(text.informativeText));
    QPushButton *replace = alert->addButton(QString::fromStdString(ReplacementOffer::replaceButtonTitle()),
                                            QMessageBox::AcceptRole);
    alert->addButton(QString::fromStdString(ReplacementOffer::keepButtonTitle()), QMessageBox::RejectRole);
    alert->setDefaultButton(replace);
    // The alert is answered after this method has returned, so the symbol is held by a shared
    // pointer and the offer by value. With the alert as the context object, the connection ends
    // when the alert is deleted.
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                     [this, drawn, offer = *offer, replace](QAbstractButton *clicked) {
                         // A replacement that cannot be made leaves the symbol as it was.
                         if (clicked == replace)
                             replaceWithPlainSymbol(*drawn, offer, temporaryParent_);
                     });
    // Only the latest question stays open: a further compatibility change closes the alert of the
    // earlier one.
    if (replacementAlert_)
        replacementAlert_->close();
    replacementAlert_ = presentSheet(alert);
}

} // namespace Tessary
