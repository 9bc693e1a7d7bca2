// A template as the application imports it: read into a symbol with its
// unified annotation and the draw guides rebuilt from its keyframes, drawn in
// every rendering mode and with variable draw, its per-mode layer sets
// derived, and its annotation turned back into the core tree a template
// export writes.
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/annotation/OutgoingLayerSets.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"
#include "VexillaLib/templates/Template.h"
#include "fuzz/support/FuzzSupport.h"

#include <QGuiApplication>

#include <filesystem>

namespace {

using namespace TessaryShared;

void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_svg_symbol";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    std::shared_ptr<SVGSymbol> symbol;
    try {
        symbol = SVGSymbol::fromSVGData(Fuzz::text(data, size));
    } catch (const VexillaLib::Template::Error &) {
        return 0;
    } catch (const SVGSymbol::TemplateError &) {
        return 0;
    } catch (const std::filesystem::filesystem_error &) {
        return 0; // the staging folder, not the input
    }

    const UnifiedSymbolAnnotation &annotation = symbol->annotation();
    (void)OutgoingLayerSets(annotation).encode().dump();

    // Small images keep the drawing cheap; every mode, once with variable colour.
    const SymbolRenderingMetrics metrics(HaldenWeight::regular, 16, HaldenScale::small);
    for (RenderingModel::Mode mode : {RenderingModel::Mode::automatic, RenderingModel::Mode::monochrome,
                                      RenderingModel::Mode::hierarchical, RenderingModel::Mode::palette,
                                      RenderingModel::Mode::multicolor}) {
        RenderingModel model;
        model.mode = mode;
        (void)SymbolImages::makeImage(*symbol, model, metrics, 1);
    }
    RenderingModel variable;
    variable.isVariableColorEnabled = true;
    variable.variableColorThreshold = Percentage(0.5f);
    (void)SymbolImages::makeSVGData(*symbol, variable, metrics);
    // Variable draw from the rebuilt ties, at a master and between masters.
    variable.variableMode = VariableMode::draw;
    for (HaldenWeight weight : {HaldenWeight::regular, HaldenWeight::medium})
        (void)SymbolImages::makeImage(*symbol, variable, SymbolRenderingMetrics(weight, 16, HaldenScale::small), 1);

    try {
        const auto exportable = DrawTemplateExport::makeExportablePathsAndTies(symbol->outlines(), annotation);
        (void)makeExportableLayerTree(annotation, exportable.paths, exportable.ties);
    } catch (const DrawTemplateExport::OutlinesUnavailableError &) {
    }
    return 0;
}
