/*
 * Rebuilds glyph outlines from layers and compares how an outline fills with how its monochrome
 * layers paint. Flattening goes configuration by configuration: each layer is resolved to
 * contours, these are appended to one new outline, and the layer is pointed at their positions in
 * it. The check samples points close to the contours and asks at each whether the fill and the
 * layers agree. needsWindingCorrection ties the two together: it flattens the shape layers of a
 * tree first, so that the comparison sees real contours.
 */
#include "VexillaLib/templates/ShapeFlattening.h"

#include "VexillaLib/paths/Anchor.h"
#include "platform/geometry/PathOps.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace VexillaLib {

namespace {

constexpr double flattenedPointSize = 100;

std::vector<std::int64_t> subpathIndices(const std::set<SubpathInfo> &subpaths)
{
    std::vector<std::int64_t> result;
    result.reserve(subpaths.size());
    for (const SubpathInfo &s : subpaths)
        result.push_back(static_cast<std::int64_t>(s.index));
    return result;
}

// The monochrome layers of one glyph with their outlines made once.
class MonochromePainter {
public:
    // Keeps a reference to the glyph, which must outlive the painter. Without a layer set the list
    // stays empty, which paints() takes as the whole outline being painted.
    MonochromePainter(const Glyph &glyph, const MonochromeLayerSet *layerSet) : glyph_(glyph)
    {
        if (!layerSet)
            return;
        for (const auto &layer : layerSet->layers) {
            std::vector<std::int64_t> indices = subpathIndices(layer.subpaths);
            layers_.push_back({glyph.contoursGkPath(indices), layer.info.action != FillAction::subtract});
        }
    }

    bool paints(GkPoint p) const
    {
        if (layers_.empty())
            return Platform::containsPoint(glyph_.path().path(), p);
        // The last layer is on top, so the search runs backwards and the first layer that holds
        // the point decides. A point in layer 0 that also lies in a subtracting layer 1 is
        // unpainted, while a painting layer 2 over both would cover it again.
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            if (Platform::containsPoint(it->outline.get(), p))
                return it->paints;
        return false;
    }

private:
    struct Layer {
        Platform::GkPathPtr outline;
        bool paints;
    };
    const Glyph &glyph_;
    std::vector<Layer> layers_;
};

double normalizedZero(double v) { return v == 0 ? 0.0 : v; }

// End points of the elements of the thin stroke around s: just inside and just outside it.
void addSamplePoints(const Path &s, std::set<std::pair<double, double>> &points)
{
    // The stroke gets thinner for small contours so that the samples stay close to the edge: a 10
    // by 40 box gives min(0.2, 0.01 * 10) = 0.1, a 100 by 50 box stays at 0.2.
    double w = 0.2;
    if (!s.isEmpty())
        if (auto b = Glyph::boundsOf(s.path()))
            w = std::min(0.2, 0.01 * std::min(b->width(), b->height()));
    Platform::GkMutablePathPtr stroke = strokedOutline(s.path(), w);
    Platform::forEachElement(stroke.get(), [&](const GkPathElement &e) {
        const int n = Platform::pointCount(e.type);
        if (n == 0)
            return;
        // The last point of an element is its end point; the ones before it are control points,
        // which need not lie on the stroke's edge.
        const GkPoint &p = e.points[n - 1];
        points.emplace(normalizedZero(p.x), normalizedZero(p.y));
    });
}

// Monochrome is left out: its erasing layers are judged by comparing the painting with the fill.
bool anyErase(const LayerSetsContainer &c)
{
    return (c.multicolor && c.multicolor->hasEraseLayers()) || (c.hierarchical && c.hierarchical->hasEraseLayers());
}

} // namespace

std::optional<Glyph> unroundedGlyph(const SimpleSymbol &symbol, const Symbol::Configuration &configuration)
{
    return symbol.representation(configuration, false);
}

std::optional<Glyph> flattenedGlyph(const Path &outline, std::optional<double> leftMargin,
                                    std::optional<double> rightMargin)
{
    if (outline.isEmpty())
        return std::nullopt;
    if ((leftMargin && !std::isfinite(*leftMargin)) || (rightMargin && !std::isfinite(*rightMargin)))
        return std::nullopt;
    // Glyph::make moves the outline so that its left edge sits at the left margin.
    return Glyph::make(std::span<const Path>(&outline, 1), leftMargin, rightMargin, CompositionAnchorStore::empty,
                       flattenedPointSize);
}

void storeFlattenedGlyph(SimpleSymbol &symbol, const Symbol::Configuration &configuration, const Glyph &g,
                         const Path &outline)
{
    std::optional<Glyph> rebuilt;
    if (auto f = Glyph::boundsOf(outline.path())) {
        const auto gb = g.bounds();
        const double oldWidth = gb ? gb->width() : 0;
        // Missing margins count as 0. The old advance is left + width + right, and the new right
        // margin is what remains of it past the outline's right edge. With margins 10 and 10,
        // width 80 and a new outline from 5 to 105, right is 100 - 105 = -5, and 5 + 100 - 5 gives
        // the advance of 100 again.
        const double right = g.leftMargin().value_or(0) + oldWidth + g.rightMargin().value_or(0) - f->maxX;
        // With minX as the left margin Glyph::make has no reason to move the outline.
        rebuilt = flattenedGlyph(outline, f->minX, right);
    }
    symbol.setRepresentation(std::move(rebuilt), configuration);
}

FlattenedTemplateSymbol flattenShapeLayers(const SimpleSymbol &symbol, const LayerTree::Nodes &layers)
{
    SimpleSymbol copy = symbol;
    Template::Annotation::Mixed mixed;
    const std::vector<LayerTree::Layer> flat = LayerTree::flattenLayers(layers);

    for (const Symbol::Configuration &config : Symbol::Configuration::publicConfigurations()) {
        const std::optional<Glyph> g = unroundedGlyph(symbol, config);
        if (!g)
            continue;
        Path outline;
        // Number of contours already in outline, hence the index of the next layer's first one. If
        // the first layer has 2 contours and the second 3, they get 0 and 1, then 2, 3 and 4. A
        // layer without a path is dropped and uses up no index.
        intptr_t n = 0;
        std::vector<LayerTree::Layer> newLayers;
        for (const LayerTree::Layer &layer : flat) {
            std::optional<Path> resolved = layer.resolvedPath(g->contours());
            if (!resolved)
                continue;
            const intptr_t k = static_cast<intptr_t>(resolved->subpaths().size());
            std::vector<SubpathInfo> backing;
            for (intptr_t i = 0; i < k; ++i)
                backing.emplace_back(n + i, 0);
            LayerTree::Layer rebacked = layer;
            rebacked.backing = LayerTree::Backing::subpaths(std::move(backing));
            outline.append(*resolved);
            n += k;
            newLayers.push_back(std::move(rebacked));
        }
        // Contour numbers can differ between configurations, because a layer may resolve in one
        // and not in another, so each gets its own container.
        mixed.containers.insert_or_assign(config, LayerSetsContainer(LayerTree(std::move(newLayers))));
        storeFlattenedGlyph(copy, config, *g, outline);
    }
    return {std::move(copy), Template::Annotation::mixed(std::move(mixed))};
}

std::optional<MonochromeLayerSets> monochromeLayerSets(const Template::Annotation &annotation)
{
    MonochromeLayerSets result;
    // The single set of a tree or unified annotation holds for every public configuration and is
    // copied to each; a mixed annotation brings its own sets.
    if (const LayerTree *tree = annotation.treeValue()) {
        auto simple = tree->monochromeSimpleLayers();
        if (!simple)
            return std::nullopt;
        const MonochromeLayerSet set(std::move(*simple));
        for (const Symbol::Configuration &c : Symbol::Configuration::publicConfigurations())
            result.insert_or_assign(c, set);
    } else if (const auto *unified = annotation.unifiedValue()) {
        if (unified->container.monochrome)
            for (const Symbol::Configuration &c : Symbol::Configuration::publicConfigurations())
                result.insert_or_assign(c, *unified->container.monochrome);
    } else if (const auto *mixed = annotation.mixedValue()) {
        for (const auto &[config, container] : mixed->containers)
            if (container.monochrome)
                result.insert_or_assign(config, *container.monochrome);
    }
    return result;
}

bool monochromeCoverage(GkPoint point, const Glyph &glyph, const MonochromeLayerSet *layerSet)
{
    return MonochromePainter(glyph, layerSet).paints(point);
}

bool windingMatchesMonochrome(const Path &outline, const Glyph &glyph, const MonochromeLayerSet *layerSet)
{
    std::set<std::pair<double, double>> points;
    // Sampling both the normalized path and the original covers the edges of each where they
    // differ; the set merges points that coincide. An outline that yields no points counts as
    // matching.
    const Path normalized = Path::from(Platform::normalized(outline.path()).get());
    for (const Path &s : normalized.subpaths())
        addSamplePoints(s, points);
    for (const Path &s : outline.subpaths())
        addSamplePoints(s, points);

    const MonochromePainter painter(glyph, layerSet);
    for (const auto &[x, y] : points) {
        const GkPoint p{x, y};
        if (Platform::containsPoint(outline.path(), p) != painter.paints(p))
            return false;
    }
    return true;
}

bool windingMatchesMonochrome(const SimpleSymbol &symbol, const SimpleSymbol &paintedSymbol,
                              const MonochromeLayerSets &layerSets)
{
    for (const Symbol::Configuration &config : symbol.populatedConfigurations()) {
        const std::optional<Glyph> a = unroundedGlyph(symbol, config);
        const std::optional<Glyph> b = unroundedGlyph(paintedSymbol, config);
        // A configuration without a glyph on either side has nothing to compare.
        if (!a || !b)
            continue;
        auto it = layerSets.find(config);
        // A configuration without a set passes null, so the fill is compared with the plain
        // outline of b.
        if (!windingMatchesMonochrome(a->path(), *b, it == layerSets.end() ? nullptr : &it->second))
            return false;
    }
    return true;
}

bool needsWindingCorrection(const SimpleSymbol &symbol, const Template::Annotation &annotation,
                            Template::Version version)
{
    if (version >= Template::Version::version_4_0)
        return false;

    if (const auto *unified = annotation.unifiedValue()) {
        if (anyErase(unified->container))
            return true;
    } else if (const auto *mixed = annotation.mixedValue()) {
        for (const auto &[config, c] : mixed->containers)
            if (c.multicolor && c.multicolor->hasEraseLayers())
                return true;
        for (const auto &[config, c] : mixed->containers)
            if (c.hierarchical && c.hierarchical->hasEraseLayers())
                return true;
    } else if (const LayerTree *tree = annotation.treeValue()) {
        if (LayerTree::containsEraseLayers(SVGRenderingMode::multicolor, tree->layers) ||
            LayerTree::containsEraseLayers(SVGRenderingMode::hierarchical, tree->layers))
            return true;
    }

    // s and a below refer into this value when it is set, so it must live until the comparison is
    // done.
    std::optional<FlattenedTemplateSymbol> replaced;
    if (const LayerTree *tree = annotation.treeValue(); tree && !tree->isEmpty() && LayerTree::containsShapes(tree->layers))
        replaced = flattenShapeLayers(symbol, tree->layers);
    const SimpleSymbol &s = replaced ? replaced->symbol : symbol;
    const Template::Annotation &a = replaced ? replaced->annotation : annotation;

    const std::optional<MonochromeLayerSets> sets = monochromeLayerSets(a);
    if (!sets || sets->empty())
        return false;
    // The symbol is compared with itself: its fill against its own layers. With two nested
    // contours that turn the same way and a subtracting inner layer, the non-zero fill covers the
    // hole that the layers leave open, so a correction is needed.
    return !windingMatchesMonochrome(s, s, *sets);
}

} // namespace VexillaLib
