#include "TessaryShared/templates/SVGSymbol.h"

#include "TessaryShared/annotation/CoreToAnnotation.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace TessaryShared {

namespace fs = std::filesystem;

namespace {

// A private folder (mode 0700) of its own under the temporary folder; removed
// whatever happens when the value goes.
class StagingFolder {
public:
    StagingFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tessary-template-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw fs::filesystem_error("could not create a staging folder", fs::path(pattern),
                                       std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~StagingFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path &path, std::string_view data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (out)
        out.close();
    if (!out)
        throw fs::filesystem_error("could not write the template", path,
                                   std::make_error_code(std::errc::io_error));
}

using VexillaLib::Symbol;

const std::array<Symbol::Weight, 3> masterWeights{Symbol::Weight::ultralight, Symbol::Weight::regular,
                                                   Symbol::Weight::black};

} // namespace

std::shared_ptr<SVGSymbol> SVGSymbol::fromSVGData(std::string_view svgData)
{
    StagingFolder folder;
    const fs::path file = folder.path() / "template.svg";
    writeFile(file, svgData);
    return fromSVGFile(file);
}

std::shared_ptr<SVGSymbol> SVGSymbol::fromSVGFile(const fs::path &svgURL)
{
    const VexillaLib::SymbolTemplate symbolTemplate = VexillaLib::SymbolTemplate::fromFile(svgURL.string());
    const VexillaLib::SimpleSymbol *simple = symbolTemplate.symbol().simple();
    if (!simple)
        throw TemplateError::unexpectedCompoundSymbol();

    UnifiedSymbolAnnotation annotation;
    SideTables tables;
    if (std::optional<VexillaLib::Template::Annotation> read = symbolTemplate.getAnnotation()) {
        if (const VexillaLib::LayerTree *tree = read->treeValue()) {
            annotation = unifiedAnnotation(*tree);
            tables = sideTables(*tree);
        } else if (const VexillaLib::Template::Annotation::Unified *legacy = read->unifiedValue()) {
            // The per-mode contour order that may come with the sets is not used.
            annotation = unifiedAnnotation(legacy->container);
            tables = sideTables(VexillaLib::LayerTree(legacy->container));
        }
        // Per-configuration sets: an empty annotation.
    }
    return std::make_shared<SVGSymbol>(*simple, std::move(annotation), tables.drawAttachments,
                                       tables.clipStrokeIndices, tables.enableVariableDraw);
}

SVGSymbol::SideTables SVGSymbol::sideTables(const VexillaLib::LayerTree &tree)
{
    SideTables tables;
    for (std::size_t i = 0; i < tree.layers.size(); ++i) {
        const VexillaLib::LayerTree::Layer *layer = tree.layers[i].layer();
        if (!layer)
            continue;
        if (layer->monochrome)
            tables.drawAttachments[i] = layer->monochrome->baseInfo.drawAttachments;
        tables.clipStrokeIndices[i] = layer->referencedSubpaths();
        tables.enableVariableDraw[i] = layer->monochrome && layer->monochrome->baseInfo.variableDrawRange.has_value();
    }
    return tables;
}

SVGSymbol::SVGSymbol(VexillaLib::SimpleSymbol vxlSymbol, UnifiedSymbolAnnotation annotation,
                     const DrawAttachments &drawAttachments, const ClipStrokeIndices &clipStrokeIndices,
                     const EnableVariableDraw &enableVariableDraw)
    : id_(Platform::Uuid::random()), outlines_(SymbolOutlines::fromSVGSymbol(id_, std::move(vxlSymbol))),
      drawDataCache_(std::make_shared<DrawCache>())
{
    // Masters: the small scale at ultralight, regular and black, unrounded.
    std::array<std::optional<VexillaLib::Glyph>, 3> masters;
    for (std::size_t m = 0; m < masters.size(); ++m)
        masters[m] = outlines_.vxlSymbol().representation(
            Symbol::Configuration(Symbol::Scale::small, masterWeights[m]).continuous(), false);

    // Rotation anchors only when all three masters carry one; a glyph whose
    // advance or point size cannot normalise keeps the annotation's own points.
    {
        std::vector<GkPoint> points;
        for (const std::optional<VexillaLib::Glyph> &glyph : masters) {
            if (!glyph || !glyph->rotateAnchor())
                break;
            const double c = templateCapHeightFactor * glyph->pointSize();
            const GkPoint point{glyph->rotateAnchor()->x() / glyph->xAdvance(),
                                (c - glyph->rotateAnchor()->y()) / c};
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                break;
            points.push_back(point);
        }
        if (points.size() == masters.size())
            annotation.rotationAnchorPoints = std::move(points);
    }

    // Variable draw comes from the table alone.
    {
        const auto layers = annotation.layerTree.identifiedLayers();
        for (std::size_t i = 0; i < layers.size(); ++i) {
            Layer<UnifiedLayerInfo> layer = layers[i].second;
            const auto entry = enableVariableDraw.find(i);
            layer.info.enableVariableDraw = entry != enableVariableDraw.end() && entry->second;
            annotation.layerTree.setLayer(layers[i].first, std::move(layer));
        }
    }

    // Rebuilding railroad ties from the masters' clip-stroke keyframes and
    // converting draw attachments needs the draw-template import of the
    // draw-guide model; until it exists the symbol comes without rebuilt draw
    // guides, as it does when a master is missing.
    (void)drawAttachments;
    (void)clipStrokeIndices;

    annotation_ = std::move(annotation);
}

} // namespace TessaryShared
