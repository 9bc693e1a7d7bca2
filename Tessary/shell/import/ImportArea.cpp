/*
 * Takes SVG templates from the open panel or a drop and turns them into custom symbols, or gives
 * one to an existing drawn symbol. New symbols are made in two halves: importCustomSymbols queues
 * the files in reads_, and finishImport later stores the batch, shows its alert and the symbols
 * made. A drop with a target goes to replaceTemplate instead, which bypasses the queue and changes
 * the symbol only after the user confirms. Both halves consult isImporting, so the busy cursor
 * spans overlapping batches.
 */
#include "Tessary/shell/import/ImportArea.h"

#include "Tessary/library/PanelFolders.h"
#include "Tessary/shell/import/TemplateImport.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"

#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include <algorithm>
#include <tuple>

namespace Tessary {

namespace fs = std::filesystem;

ImportArea::ImportArea(WindowContext &context) : context_(context)
{
    context_.setImporter(this);
    Command import{.name = "importCustomSymbol:", .title = localized("Import Custom Symbols…", "menu item"),
                   .shortcut = QKeySequence::Open};
    import.action = [this](const CommandSender &) { showImportPanel(); };
    import.placements = {{.menu = MenuID::file, .group = 0, .order = 0}};
    context_.commands().add(std::move(import));
}

ImportArea::~ImportArea()
{
    // Another importer may have been set since the constructor ran, and its registration must
    // stay.
    if (context_.importer() == this)
        context_.setImporter(nullptr);
}

bool ImportArea::acceptsCustomSymbolImport() const
{
    const SidebarSelection &selection = context_.navigationModel().sidebarSelection();
    return selection.kind() == SidebarSelection::Case::collectionUUID || selection == SidebarSelection::allCustomSymbols();
}

void ImportArea::showImportPanel()
{
    std::optional<std::vector<fs::path>> files;
    if (importPanel_) {
        files = importPanel_(&context_.window());
    } else {
        QFileDialog panel(&context_.window(), QString::fromStdString(localized("Import Custom Symbols", "open panel title")));
        panel.setOption(QFileDialog::DontUseNativeDialog);
        panel.setFileMode(QFileDialog::ExistingFiles);
        panel.setNameFilter(QString::fromStdString(localized("SVG Templates", "open panel filter")) +
                            QStringLiteral(" (*.svg)"));
        panel.setDirectory(QString::fromStdString(
            panelStartFolder(context_.userDefaults(), PanelFolderKind::openedTemplates).string()));
        if (panel.exec() == QDialog::Accepted) {
            // Stays without a value when the dialog is cancelled, which the check below treats
            // like an empty list: no folder is remembered and nothing is queued.
            files.emplace();
            for (const QString &file : panel.selectedFiles())
                files->emplace_back(file.toStdString());
        }
    }
    if (!files || files->empty())
        return;
    rememberPanelFolder(context_.userDefaults(), PanelFolderKind::openedTemplates, files->front());
    importCustomSymbols(*files, false);
}

void ImportArea::importCustomSymbols(const std::vector<fs::path> &files, bool droppedOnBrowser)
{
    // The collection the browser shows as the files are dropped.
    const std::optional<Platform::Uuid> collection =
        droppedOnBrowser ? context_.navigationModel().sidebarSelection().collectionUUID() : std::nullopt;
    // Asked before add() queues this batch, so only the first of several overlapping batches sets
    // the cursor.
    if (!isImporting())
        context_.window().setCursor(Qt::BusyCursor);
    // The collection is captured by value, so changing the sidebar while the files are read does
    // not send the symbols elsewhere.
    reads_.add(files, [this, collection, droppedOnBrowser](std::vector<ReadTemplate> read) {
        finishImport(read, collection, droppedOnBrowser);
    });
}

void ImportArea::finishImport(const std::vector<ReadTemplate> &read, std::optional<Platform::Uuid> collection,
                              bool droppedOnBrowser)
{
    // With two batches queued, the first to finish leaves the busy cursor because the second still
    // counts as pending; the last one restores it.
    if (!isImporting())
        context_.window().unsetCursor();
    // A batch is an event of its own: one step to undo, even when two
    // batches arrive in the same turn.
    context_.undoManager().endOfEvent();
    UserSymbolCollectionsManager &collections = context_.collections();
    const ImportBatchResult result = storeTemplates(read, context_.customSymbols(), [&](const TskSymbolPtr &symbol) {
        // Dropped on a collection's symbols, a new symbol joins that collection.
        if (collection)
            collections.modifyCollection(*collection, [&symbol](UserSymbolCollection &record) {
                record.symbolIDs.insert(symbol->id());
            });
    });
    if (result.alert)
        context_.showAlert(result.alert->message, result.alert->informativeText);
    if (!result.imported.empty())
        context_.navigationModel().showCreatedSymbols(result.imported, !droppedOnBrowser);
    // Sent even when every file was refused, so it tells a listener that a batch ended, not that
    // symbols were made.
    importDidFinish_.send();
}

bool ImportArea::canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target)
{
    // The sidebar condition holds for a replacement too, not just for an import. A target that is
    // not a drawn symbol refuses the drop, even where a drop without a target would be accepted.
    return acceptsCustomSymbolImport() && !svgFiles(data).empty() &&
           (!target || dynamic_cast<const DrawnSymbol *>(target.get()));
}

bool ImportArea::acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target)
{
    // The check also ensures that there is at least one SVG file for front() below.
    if (!canAcceptSymbolFileDrop(data, target))
        return false;
    const std::vector<fs::path> files = svgFiles(data);
    if (!target) {
        importCustomSymbols(files, true);
        return true;
    }
    // Further files are ignored.
    replaceTemplate(target, files.front());
    // True means the drop was taken: the question or an alert has been shown, and the user may
    // still cancel.
    return true;
}

void ImportArea::replaceTemplate(const TskSymbolPtr &target, const fs::path &file)
{
    const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(target);
    if (!drawn)
        return;
    // A file that does not read is reported when it is read for good, after
    // the question.
    try {
        // Shape groups are refused before the question, so the user is not asked about a file that
        // cannot be used.
        if (readTemplate(file).hasShapeGroups)
            return context_.showAlert(localized("The template could not be imported.", "alert message"),
                                      localized("Templates created using symbol components cannot be imported back "
                                                "into the Tessary app.",
                                                "alert informative text"));
    } catch (const std::exception &) {
    }
    auto *question = new QMessageBox(
        QMessageBox::Question,
        QString::fromStdString(localized("Replace Template", "alert title")),
        QString::fromStdString(formatted(
            localized("Are you sure you want to replace the template of the “%@” custom symbol?", "alert message"),
            {drawn->name()})),
        QMessageBox::NoButton, &context_.window());
    question->setObjectName(QStringLiteral("replaceTemplateAlert"));
    question->setInformativeText(QString::fromStdString(
        localized("Any existing annotations will be applied to the new template.", "alert informative text")));
    QPushButton *replace =
        question->addButton(QString::fromStdString(localized("Replace", "alert button")), QMessageBox::AcceptRole);
    question->addButton(QString::fromStdString(localized("Cancel", "alert button")), QMessageBox::RejectRole);
    question->setDefaultButton(replace);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // Runs after replaceTemplate has returned, so drawn and file are captured by value; the shared
    // pointer keeps the symbol alive while the question is open. Cancel ends at the comparison
    // with the Replace button.
    QObject::connect(question, &QMessageBox::buttonClicked, question, [this, drawn, file, replace](QAbstractButton *clicked) {
        if (clicked != replace)
            return;
        QByteArray data;
        try {
            // The file is read again before the setters run, so a failure here leaves the symbol
            // with its old template, name and source.
            data = readTemplateFile(file);
        } catch (const std::exception &error) {
            // Built now because the exception ends with this block, while the queued call runs
            // later from the event loop.
            const ImportAlert alert = importErrorAlert(error);
            // After the question has gone.
            QMetaObject::invokeMethod(
                &context_.window(), [this, alert] { context_.showAlert(alert.message, alert.informativeText); },
                Qt::QueuedConnection);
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
