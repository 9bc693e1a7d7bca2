/*
 * Builds a renderable symbol from an SVG symbol template, turning the template's layer data into
 * an annotation with draw guides. Both factories meet in one private step that takes the simple
 * symbol, translates the annotation and lifts per-layer side tables out of the core layer tree.
 * The constructor then reads the ultralight, regular and black glyphs at small scale and uses them
 * to fill in rotation anchors, variable-draw flags, ties and attachments. Layers are matched to
 * table entries by position, and masters by their index in the weight arrays. The annotation is
 * edited as a local value and stored only at the end.
 */
#include "TessaryShared/templates/SVGSymbol.h"

#include "TessaryShared/annotation/CoreToAnnotation.h"
#include "TessaryShared/templates/DrawTemplateImport.h"

#include "VexillaLib/paths/KeyframeSource.h"
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"

#include <array>
#include <cmath>
#include <string>

namespace TessaryShared {

namespace fs = std::filesystem;

namespace {

using VexillaLib::Symbol;

// Index 0 is ultralight, 1 regular and 2 black. The glyphs, outlines, rebuilt ties and mainWeights
// all share this index, so reordering one array alone would file guides under the wrong weight.
const std::array<Symbol::Weight, 3> masterWeights{Symbol::Weight::ultralight, Symbol::Weight::regular,
                                                   Symbol::Weight::black};
const std::array<MainWeight, 3> mainWeights{MainWeight::ultralight, MainWeight::regular, MainWeight::black};

using MasterGlyphs = std::array<const VexillaLib::Glyph *, 3>;

// A point size of 100 gives a cap height of 70.458984375.
double capHeightOf(const VexillaLib::Glyph &glyph) { return templateCapHeightFactor * glyph.pointSize(); }

// The ties of every layer with keyframe references, rebuilt from the masters'
// keyframes and stored per master; then the attachments of every layer with
// records. Layers are addressed by their position among the identified layers.
void rebuildDrawGuides(UnifiedSymbolAnnotation &annotation, const MasterGlyphs &masters,
                       const SVGSymbol::DrawAttachments &drawAttachments,
                       const SVGSymbol::ClipStrokeIndices &clipStrokeIndices)
{
    namespace Import = DrawTemplateImport;
    // Positions index this list, and the first half of each pair is the identity under which
    // guides are stored in the annotation.
    const auto layers = annotation.layerTree.identifiedLayers();
    const VexillaLib::ClipStrokeKeyframeSourceReader reader(masters[0]->path().clipStrokeKeyframes(),
                                                            masters[1]->path().clipStrokeKeyframes(),
                                                            masters[2]->path().clipStrokeKeyframes());
    // Owns the three paths for the whole function. The outlines and contexts below hold plain
    // pointers into them, so this array has to be declared before masterOutlines and outlive it.
    std::array<Platform::GkPathPtr, 3> outlines;
    for (std::size_t m = 0; m < masters.size(); ++m)
        outlines[m] = masters[m]->gkPath();

    auto master = [&](std::size_t m, std::span<const VexillaLib::PathTypes::RawClipStrokeKeyframe> keyframes) {
        return Import::Master{outlines[m].get(), keyframes, masters[m]->xAdvance(), capHeightOf(*masters[m])};
    };
    // Split into subpaths once for all the layers.
    Import::MasterOutlines masterOutlines(master(0, {}), master(1, {}), master(2, {}));

    // Ties of every layer, per master, kept until the second loop. An attachment may ride on a tie
    // of another layer, so all ties must be rebuilt before the first attachment is.
    std::array<std::map<std::int64_t, std::vector<Import::KeyframeTieData>>, 3> imported;
    for (const auto &[position, references] : clipStrokeIndices) {
        if (position >= layers.size())
            continue;
        VexillaLib::MasterKeyframes keyframes;
        // References are read one at a time and appended to all three masters in the same pass,
        // which keeps their keyframe lists in the same reference order.
        for (const VexillaLib::SubpathInfo &reference : references) {
            const std::int64_t subpath = reference.index, set = reference.clipStrokeIndex;
            const VexillaLib::MasterKeyframes read = reader.keyframes({&subpath, 1}, {&set, 1}, true);
            for (std::size_t m = 0; m < keyframes.size(); ++m)
                keyframes[m].insert(keyframes[m].end(), read[m].begin(), read[m].end());
        }
        const std::array<Import::SubpathTies, 3> ties =
            masterOutlines.keyframeTies(keyframes[0], keyframes[1], keyframes[2]);
        for (std::size_t m = 0; m < ties.size(); ++m) {
            // The entry is created even when no keyframe could be placed, so such a layer has an
            // empty list here and an empty tie list in the annotation.
            std::vector<Import::KeyframeTieData> &layerData = imported[m][static_cast<std::int64_t>(position)];
            std::vector<RailRoadTie> layerTies;
            // Flattens by ascending subpath number, then keyframe order. With ties on subpaths 4
            // and 1, those of subpath 1 come first. layerData and layerTies receive the same ties
            // in the same order.
            for (const auto &[subpath, list] : ties[m])
                for (const Import::KeyframeTieData &entry : list) {
                    layerData.push_back(entry);
                    layerTies.push_back(entry.tie);
                }
            annotation.setDrawRailRoadTies(std::move(layerTies), layers[position].first,
                                           SymbolRenderingMetrics::templateDefault(mainWeights[m]));
        }
    }

    for (const auto &[position, records] : drawAttachments) {
        // sideTables() also stores empty record lists, for layers with monochrome info but no
        // attachments; those need no work.
        if (position >= layers.size() || records.empty())
            continue;
        const SubpathIndexSet &layerSubpaths = layers[position].second.subpathIndices;
        // The copies of one attachment on the three masters share its id.
        std::vector<Platform::Uuid> ids;
        // One id per record, made before the masters are visited. Since ids go by record index, a
        // record that yields nothing on one master does not shift the ids of those after it.
        for (std::size_t i = 0; i < records.size(); ++i)
            ids.push_back(Platform::Uuid::random());
        for (const std::size_t m : {std::size_t(1), std::size_t(0), std::size_t(2)}) {
            // Held in a local because the context keeps only a plain pointer to it while the
            // attachments are made.
            const Platform::GkPathPtr layerOutline = compoundPath(outlines[m].get(), layerSubpaths);
            const Import::AttachmentContext context{masters[m]->drawAttachmentData(), imported[m],
                                                    masters[m]->xAdvance(), capHeightOf(*masters[m]),
                                                    outlines[m].get(), layerOutline.get()};
            std::vector<DrawAttachment> attachments;
            for (std::size_t i = 0; i < records.size(); ++i)
                if (auto attachment = Import::attachment(records[i], static_cast<std::int64_t>(position), layerSubpaths,
                                                         context)) {
                    attachment->id = ids[i];
                    attachments.push_back(std::move(*attachment));
                }
            annotation.setDrawAttachments(std::move(attachments), layers[position].first,
                                          SymbolRenderingMetrics::templateDefault(mainWeights[m]));
        }
    }
}

} // namespace

std::shared_ptr<SVGSymbol> SVGSymbol::fromSVGData(std::string_view svgData)
{
    return fromTemplate(VexillaLib::SymbolTemplate::fromData(svgData));
}

std::shared_ptr<SVGSymbol> SVGSymbol::fromSVGFile(const fs::path &svgURL)
{
    // A file is read into data first: the same symbol as its bytes give.
    return fromTemplate(VexillaLib::SymbolTemplate::fromFile(svgURL.string()));
}

std::shared_ptr<SVGSymbol> SVGSymbol::fromTemplate(const VexillaLib::SymbolTemplate &symbolTemplate)
{
    const VexillaLib::SimpleSymbol *simple = symbolTemplate.symbol().simple();
    if (!simple)
        throw TemplateError::unexpectedCompoundSymbol();

    UnifiedSymbolAnnotation annotation;
    SideTables tables;
    // A template without an annotation is still accepted: the annotation stays default and the
    // tables stay empty.
    if (std::optional<VexillaLib::Template::Annotation> read = symbolTemplate.getAnnotation()) {
        if (const VexillaLib::LayerTree *tree = read->treeValue()) {
            annotation = unifiedAnnotation(*tree);
            tables = sideTables(*tree);
        } else if (const VexillaLib::Template::Annotation::Unified *legacy = read->unifiedValue()) {
            // The per-mode contour order that may come with the sets is not used.
            annotation = unifiedAnnotation(legacy->container);
            // The older container is wrapped in a layer tree so that one function fills the tables
            // for both forms.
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
        // A layer without monochrome info gets no attachment entry, yet still gets its subpath
        // references and a false variable-draw flag.
        if (layer->monochrome)
            tables.drawAttachments[i] = layer->monochrome->baseInfo.drawAttachments;
        tables.clipStrokeIndices[i] = layer->referencedSubpaths();
        tables.enableVariableDraw[i] = layer->monochrome && layer->monochrome->baseInfo.variableDrawRange.has_value();
    }
    return tables;
}

// The id is initialised before the outlines because the class declares it first, and building the
// outlines needs it. vxlSymbol is moved away there, so the body reads the symbol back through
// outlines_.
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
        // Any break leaves fewer than three points, and the size check after the loop then
        // discards them all. If only the regular glyph lacks an anchor, one point has been
        // collected and the annotation's own points stay.
        for (const std::optional<VexillaLib::Glyph> &glyph : masters) {
            if (!glyph || !glyph->rotateAnchor())
                break;
            const double c = templateCapHeightFactor * glyph->pointSize();
            // Flips y to run down from the cap height. With advance 200 and point size 100, the
            // anchor (50, 35.2294921875) becomes (0.25, 0.5).
            const GkPoint point{glyph->rotateAnchor()->x() / glyph->xAdvance(),
                                (c - glyph->rotateAnchor()->y()) / c};
            // Catches a zero advance or point size, where the divisions give infinity or
            // not-a-number.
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
            // A layer with no table entry is switched off, even if the incoming annotation had the
            // flag set.
            layer.info.enableVariableDraw = entry != enableVariableDraw.end() && entry->second;
            annotation.layerTree.setLayer(layers[i].first, std::move(layer));
        }
    }

    // Draw guides from the masters' clip-stroke keyframes and attachment
    // records; without all three masters there are none.
    if (masters[0] && masters[1] && masters[2])
        rebuildDrawGuides(annotation, {&*masters[0], &*masters[1], &*masters[2]}, drawAttachments, clipStrokeIndices);

    // annotation_ is default-built up to this point, so the steps above must work on the local
    // annotation and not on the member.
    annotation_ = std::move(annotation);
}

} // namespace TessaryShared
