// Custom symbols made from the selection and templates leaving the program:
// duplicating symbols as drawn custom symbols (the context menu, the menu
// bar and system symbols dropped on "Custom Symbols"), combining custom
// symbols with components through the component picker, the template export
// sheet and the validation sheet, and the offer of the plain twin when a
// duplicate's compatibility drops below 4.
#pragma once

#include "Tessary/shell/templatesheets/ProofSheetModel.h"
#include "Tessary/shell/templatesheets/ProofSheetView.h"
#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"
#include "Tessary/shell/templatesheets/TemplateValidationSheet.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <QMessageBox>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace Tessary {

class TemplateSheetsArea final : public WindowArea {
public:
    explicit TemplateSheetsArea(WindowContext &context);
    ~TemplateSheetsArea() override;

    // Refuses the whole selection when some symbol may not be duplicated;
    // otherwise duplicates in order, reports the first failure and selects
    // what was made.
    void createCustomSymbols(const std::vector<TskSymbolPtr> &symbols);
    // The picker of components for the selection's custom symbols.
    void presentComponentPicker();
    // The export sheet for the symbols, after every symbol passed the export's check.
    void presentTemplateExportSheet(const std::vector<TskSymbolPtr> &symbols, ProofSheetModel::Intent intent);
    // True when every symbol may be exported; otherwise shows why the first may not.
    bool validateTemplateExport(const std::vector<TskSymbolPtr> &symbols, bool deliverable);
    // Asks for template files, then validates them in the validation sheet.
    void showValidationPanel();
    // Asks whether the duplicate takes the plain twin's drawing (a compatibility change's callback).
    void offerReplacement(const TskSymbolPtr &symbol, std::optional<std::int64_t> from, std::optional<std::int64_t> to);

    // The open panel of the validation, replaceable for tests.
    using ValidationPanel = std::function<std::optional<std::vector<std::filesystem::path>>(QWidget *parent)>;
    void setValidationPanel(ValidationPanel panel) { validationPanel_ = std::move(panel); }
    // Where the temporary folders of duplication go (the system's when none).
    void setTemporaryParent(std::optional<std::filesystem::path> parent) { temporaryParent_ = std::move(parent); }

    // The sheets while they are shown; null otherwise.
    ProofSheetController *exportSheet() const { return exportSheet_; }
    SymbolComponentPicker *componentPicker() const { return picker_; }
    TemplateValidationSheet *validationSheet() const { return validationSheet_; }
    QMessageBox *replacementAlert() const { return replacementAlert_; }

private:
    void registerCommands();
    void commitComponents(const std::vector<TskSymbolPtr> &selection, const std::set<DerivedSymbolTreatmentKey> &keys);

    WindowContext &context_;
    ValidationPanel validationPanel_;
    std::optional<std::filesystem::path> temporaryParent_;
    QPointer<ProofSheetController> exportSheet_;
    QPointer<SymbolComponentPicker> picker_;
    QPointer<TemplateValidationSheet> validationSheet_;
    QPointer<QMessageBox> replacementAlert_;
};

} // namespace Tessary
