// The draw-guide editor's model over a drawn symbol's stored draw guides:
// the railroad ties and draw attachments of its record ("CustomSymbol.json",
// which a sync tool, a script or another machine may have written) over the
// template they were made for. Whatever the record holds, the editor's
// model answers at every master what the editor asks as it shows a layer:
// the sections, the ties' arrows, pairs, ends, numbers and starts, snapping,
// the subpaths' ties, the corner groups and the attachments' previews.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/DrawnSymbolDrawGuides.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/LibrarySupport.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using namespace Tessary;
using namespace TessaryShared;

struct Library {
    std::shared_ptr<LibraryCustomSymbolManager> manager;
    std::string templateData;
};

const Library &library()
{
    static const Library made = [] {
        Library library;
        library.manager = Fuzz::scratchLibrary();
        library.templateData =
            *CatalogueFiles::read(fs::path(TESSARY_SOURCE_DIR) / "fuzz/svg_symbol/seeds/keyframed-attached.svg");
        return library;
    }();
    return made;
}

void askAsTheEditorDoes(TieEditorModel &model)
{
    std::vector<HeldAttachment> held;
    for (const LayerDrawGuides &guides : model.layerSections()) {
        const std::string &layer = guides.layerID;
        const std::vector<RailRoadTie> &ties = guides.section.ties;
        const TieEditorDrawing &drawing = model.drawing();
        (void)drawing.tieRenderingData(ties, layer);
        (void)drawing.pairedTies(ties, layer);
        (void)drawing.endTies(ties, layer);
        (void)drawing.tieNumberGroups(ties, layer);
        (void)drawing.startsAreClosestStarts(ties, layer);
        (void)drawing.pathVertices(layer);
        for (const RailRoadTie &tie : ties) {
            (void)drawing.pairedTieOrder(tie, ties, layer);
            (void)drawing.snappedPoint(tie.start, layer);
            (void)model.isAttachmentTie(tie.id, layer);
            (void)model.attachment(tie.id);
        }
        for (std::int64_t subpath = 0; subpath < 4; ++subpath) {
            (void)model.layerHoldsSubpath(layer, subpath);
            if (const auto local = model.localSubpathIndex(layer, subpath))
                (void)model.tiesForSubpath(layer, *local);
        }
        for (const DrawAttachment &attachment : guides.section.attachments)
            held.push_back(HeldAttachment{layer, attachment});
    }
    (void)model.tiesInCornerGroups();
    (void)model.attachmentPreviewPaths(held);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Library &made = library();
    DrawnSymbolInfo info;
    try {
        info = DrawnSymbolInfo::decoded(Fuzz::text(data, size));
    } catch (const CustomSymbolRecordError &) {
        return 0;
    }
    std::shared_ptr<DrawnSymbol> symbol;
    try {
        symbol = DrawnSymbol::make(Platform::Uuid::random(), info, made.templateData, made.manager);
    } catch (const CustomSymbolRecordError &) {
        return 0; // a template name that is no plain file name
    }
    const std::shared_ptr<TieEditorModel> model = DrawnSymbolDrawGuides::editorModel(symbol);
    for (MainWeight master : {MainWeight::ultralight, MainWeight::regular, MainWeight::black}) {
        model->setMetrics(SymbolRenderingMetrics::drawConfig(master));
        askAsTheEditorDoes(*model);
    }
    return 0;
}
