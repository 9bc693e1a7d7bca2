/*
 * Holds the export sheet's choices as published values and derives from them a template generator,
 * the exported symbols and a preview. Each setter stores its value and then calls updatePreview(),
 * which takes the shown symbol through exportedSymbol() and hands it to a newly made generator.
 * Only the preview is stored: generator, exported symbols and version check are worked out from
 * the current choices at each call.
 */
#include "Tessary/shell/templatesheets/ProofSheetModel.h"

#include "TessaryShared/annotation/AnnotationToCore.h"

#include <algorithm>

namespace Tessary {

using TessaryShared::TemplateGenerator;
using VexillaLib::Template;

namespace {

// Symbols without an annotation, or whose annotation has no version, don't count: 6, none and 4
// give 4.
std::int64_t lowestCompatibilityVersion(const std::vector<TskSymbolPtr> &symbols)
{
    std::optional<std::int64_t> lowest;
    for (const TskSymbolPtr &symbol : symbols)
        if (const auto annotation = symbol->renderingAnnotation(); annotation && annotation->compatibilityVersion)
            lowest = std::min(lowest.value_or(*annotation->compatibilityVersion), *annotation->compatibilityVersion);
    return lowest.value_or(ProofSheetModel::newestVersion);
}

} // namespace

// The parameter is moved into baseSymbols_, so the lowest version is read from that field;
// baseSymbols_ must stay declared before compatibilityVersion_.
ProofSheetModel::ProofSheetModel(Intent intent, std::vector<TskSymbolPtr> baseSymbols)
    : intent_(intent),
      baseSymbols_(*this, std::move(baseSymbols)),
      selectedSymbolIndex_(*this, 0),
      designSetup_(*this, TemplateSetup::variable),
      productionVersion_(*this, newestVersion),
      currentWriteableTemplate_(*this),
      compatibilityVersion_(*this, lowestCompatibilityVersion(baseSymbols_.get()))
{
    updatePreview();
}

void ProofSheetModel::setBaseSymbols(std::vector<TskSymbolPtr> symbols)
{
    // Only the symbols change here: the shown index and the compatibility version keep their
    // values.
    baseSymbols_.set(std::move(symbols));
    updatePreview();
}

void ProofSheetModel::setSelectedSymbolIndex(std::int64_t index)
{
    selectedSymbolIndex_.set(index);
    updatePreview();
}

void ProofSheetModel::setDesignSetup(TemplateSetup setup)
{
    designSetup_.set(setup);
    updatePreview();
}

void ProofSheetModel::setProductionVersion(std::int64_t version)
{
    productionVersion_.set(version);
    updatePreview();
}

void ProofSheetModel::setCompatibilityVersion(std::int64_t version)
{
    compatibilityVersion_.set(version);
    updatePreview();
}

TemplateGenerator ProofSheetModel::makeTemplateGenerator() const
{
    TemplateGenerator generator(intent_);
    if (intent_ == Intent::design) {
        generator.setup = designSetup() == TemplateSetup::variable ? Template::Setup::variable()
                                                                   : Template::Setup::staticSetup();
        return generator;
    }
    const std::int64_t target = productionVersion();
    // Target 7, like a number outside the range, leaves the generator as constructed.
    if (target >= 2 && target <= 6) {
        // n.0 for every target: 2.1 is never written.
        generator.version = *Template::Version::fromIntValue(target);
        generator.setup = target == 2 ? Template::Setup::staticSetup() : Template::Setup::variable();
    }
    return generator;
}

TskSymbolPtr ProofSheetModel::exportedSymbol(const TskSymbolPtr &symbol) const
{
    const std::int64_t compatibility = compatibilityVersion();
    const std::int64_t target = productionVersion();
    if (compatibility < 4 || target <= 3)
        return symbol->nonComposite();
    // Past the first test both numbers are at least 4, so failing this one means that one of them
    // is exactly 4: compatibility 7 with target 4 goes on to the shape group check.
    if (compatibility >= 5 && target >= 5)
        return symbol;
    const auto annotation = symbol->renderingAnnotation();
    return annotation && TessaryShared::hasShapeGroup(*annotation) ? symbol->nonComposite() : symbol;
}

std::vector<TskSymbolPtr> ProofSheetModel::exportedSymbols() const
{
    std::vector<TskSymbolPtr> exported;
    exported.reserve(baseSymbols().size());
    for (const TskSymbolPtr &symbol : baseSymbols())
        exported.push_back(exportedSymbol(symbol));
    return exported;
}

TskSymbolPtr ProofSheetModel::selectedExportedSymbol() const
{
    const std::int64_t index = selectedSymbolIndex();
    if (index < 0 || index >= static_cast<std::int64_t>(baseSymbols().size()))
        return nullptr;
    return exportedSymbol(baseSymbols()[static_cast<std::size_t>(index)]);
}

bool ProofSheetModel::symbolsRequireNewerVersion() const
{
    const std::int64_t target = productionVersion();
    // The exported form is asked, not the base symbol, so a non-composite twin counts with its own
    // requirement. A symbol that requires 5 counts for target 4 but not for 5; one without a
    // requirement doesn't count.
    return std::any_of(baseSymbols().begin(), baseSymbols().end(), [&](const TskSymbolPtr &symbol) {
        const std::optional<std::int64_t> required = exportedSymbol(symbol)->minimumRequiredVersion();
        return required && *required > target;
    });
}

void ProofSheetModel::updatePreview()
{
    const TskSymbolPtr shown = selectedExportedSymbol();
    if (!shown)
        return;
    // Stays empty when generation throws, and is published even then, so the preview of an earlier
    // symbol or choice doesn't remain.
    std::optional<TessaryShared::WritableTemplate> preview;
    try {
        preview = makeTemplateGenerator().writableTemplate(*shown);
    } catch (const std::exception &) {
        // The sheet shows that there is no template; writing reports the symbol.
    }
    currentWriteableTemplate_.set(std::move(preview));
}

} // namespace Tessary
