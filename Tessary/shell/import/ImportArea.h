// Custom symbols from SVG templates: the import command (an open panel),
// files dropped on the browsers, on the sidebar or handed to the
// application, and a file dropped onto a drawn custom symbol, which replaces
// its template after the user confirms.
#pragma once

#include "Tessary/shell/import/TemplateReadQueue.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tessary {

class ImportArea final : public WindowArea, public CustomSymbolImporter {
public:
    explicit ImportArea(WindowContext &context);
    ~ImportArea() override;

    // Imports the templates; dropped on the browser they also go into the
    // collection it shows and are selected where they are, otherwise the
    // window shows them among the custom symbols. The files are read off the
    // main thread (the window keeps answering, with a busy cursor); the
    // symbols are made on a later turn, batch after batch in the order they
    // came, each batch one step to undo.
    void importCustomSymbols(const std::vector<std::filesystem::path> &files, bool droppedOnBrowser) override;
    // Asks for SVG templates to import.
    void showImportPanel() override;
    // Onto the browser a drop imports (while the sidebar shows a collection
    // or every custom symbol); onto a drawn symbol it replaces the template.
    bool canAcceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;
    bool acceptSymbolFileDrop(const QMimeData &data, const TskSymbolPtr &target) override;
    // Asks first, then gives the drawn symbol the file as its template; its
    // annotation stays and applies to the new template. Nothing for another
    // kind of symbol.
    void replaceTemplate(const TskSymbolPtr &target, const std::filesystem::path &file);

    // The sidebar (not the search) shows a user collection or every custom symbol.
    bool acceptsCustomSymbolImport() const;

    // Imports begun whose symbols are not made yet.
    bool isImporting() const { return reads_.pending() > 0; }
    // Sent on the main thread when a batch has been handed to the library
    // (and its alert shown).
    const Platform::Subject<> &importDidFinish() const { return importDidFinish_; }

    // The open panel, replaceable for tests.
    using ImportPanel = std::function<std::optional<std::vector<std::filesystem::path>>(QWidget *parent)>;
    void setImportPanel(ImportPanel panel) { importPanel_ = std::move(panel); }

private:
    void finishImport(const std::vector<ReadTemplate> &read, std::optional<Platform::Uuid> collection,
                      bool droppedOnBrowser);

    WindowContext &context_;
    ImportPanel importPanel_;
    Platform::Subject<> importDidFinish_;
    // Last, so that reading stops before the rest goes.
    TemplateReadQueue reads_;
};

} // namespace Tessary
