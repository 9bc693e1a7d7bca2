// The model of the template export sheet: the symbols to export, the choices
// the sheet's controls edit (the template setup of editable templates, the
// version deliverable templates are made for, the version the export stays
// compatible with), the generator those choices stand for, which symbols go
// out as their non-composite twins, and the preview of the symbol shown.
//
// The preview is made again, synchronously, after every change of a choice,
// of the symbols or of the shown symbol; every change is announced first.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"
#include "platform/app/Publisher.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tessary {

class ProofSheetModel final : public Platform::ObservableObject {
public:
    using Intent = TessaryShared::TemplateGenerator::Intent;
    enum class TemplateSetup { variable, static_ };

    // The versions of the application the controls offer.
    static constexpr std::int64_t oldestVersion = 2;
    static constexpr std::int64_t newestVersion = 7;

    // The compatibility version starts as the lowest one the symbols'
    // annotations ask for (7 when none asks); the preview shows the first symbol.
    ProofSheetModel(Intent intent, std::vector<TskSymbolPtr> baseSymbols);

    Intent intent() const { return intent_; }
    const std::vector<TskSymbolPtr> &baseSymbols() const { return baseSymbols_.get(); }
    void setBaseSymbols(std::vector<TskSymbolPtr> symbols);
    // An index outside the symbols keeps the preview it had.
    std::int64_t selectedSymbolIndex() const { return selectedSymbolIndex_.get(); }
    void setSelectedSymbolIndex(std::int64_t index);
    TemplateSetup designSetup() const { return designSetup_.get(); }
    void setDesignSetup(TemplateSetup setup);
    std::int64_t productionVersion() const { return productionVersion_.get(); }
    void setProductionVersion(std::int64_t version);
    std::int64_t compatibilityVersion() const { return compatibilityVersion_.get(); }
    void setCompatibilityVersion(std::int64_t version);
    // None when the shown symbol gives no preview.
    const std::optional<TessaryShared::WritableTemplate> &currentWriteableTemplate() const
    {
        return currentWriteableTemplate_.get();
    }

    // Editable templates: version 7.0, the variable or static setup as chosen.
    // Deliverable templates: version n.0 for the target n, the static setup
    // for 2, the variable one for 3 to 7; any other target gives 7.0.
    TessaryShared::TemplateGenerator makeTemplateGenerator() const;
    // The symbol written for a base symbol: its non-composite twin when the
    // export must stay compatible with versions before 4 or targets 3 or
    // below; the symbol itself from 5 on (both); at exactly 4, the twin only
    // for an annotation with shape groups.
    TskSymbolPtr exportedSymbol(const TskSymbolPtr &symbol) const;
    // The base symbols mapped through exportedSymbol(), in order.
    std::vector<TskSymbolPtr> exportedSymbols() const;
    // The exported symbol shown; null when the index is outside the symbols.
    TskSymbolPtr selectedExportedSymbol() const;
    // Some exported symbol needs a newer version than the target.
    bool symbolsRequireNewerVersion() const;

    void updatePreview();

private:
    const Intent intent_;
    Platform::Published<std::vector<TskSymbolPtr>> baseSymbols_;
    Platform::Published<std::int64_t> selectedSymbolIndex_;
    Platform::Published<TemplateSetup> designSetup_;
    Platform::Published<std::int64_t> productionVersion_;
    Platform::Published<std::optional<TessaryShared::WritableTemplate>> currentWriteableTemplate_;
    Platform::Published<std::int64_t> compatibilityVersion_;
};

} // namespace Tessary
