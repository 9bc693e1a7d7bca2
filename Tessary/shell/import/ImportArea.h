// Custom symbols from SVG templates: the import command (an open panel),
// files dropped on the browsers, on the sidebar or handed to the
// application, and a file dropped onto a drawn custom symbol, which replaces
// its template after the user confirms.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace Tessary {

class ImportArea final : public WindowArea, public CustomSymbolImporter {
public:
    explicit ImportArea(WindowContext &context);
    ~ImportArea() override;

    // Imports the templates; dropped on the browser they also go into the
    // collection it shows and are selected where they are, otherwise the
    // window shows them among the custom symbols.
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

    // The open panel, replaceable for tests.
    using ImportPanel = std::function<std::optional<std::vector<std::filesystem::path>>(QWidget *parent)>;
    void setImportPanel(ImportPanel panel) { importPanel_ = std::move(panel); }

private:
    WindowContext &context_;
    ImportPanel importPanel_;
};

} // namespace Tessary
