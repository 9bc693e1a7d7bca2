/*
 * Makes glyph outlines show the monochrome layers under the non-zero rule, by turning contours
 * where their nesting allows it and by building new outlines where it does not. The first way
 * derives from the layers which contours are filled or erased, then settles parents before
 * children and gives each contour a direction; contour count and order stay, so the annotation is
 * returned as it came. The second way cuts later erase layers out of each layer, joins the
 * resulting shapes into one outline and renumbers the layers' subpaths to match. Both work on a
 * copy of the symbol, one public configuration at a time.
 */
#include "VexillaLib/templates/WindingCorrection.h"

#include "platform/geometry/PathOps.h"

#include <set>
#include <utility>

namespace VexillaLib {

namespace {

using Failure = TemplateConversionError;

std::vector<std::int64_t> indicesOf(const std::vector<SubpathInfo> &subpaths)
{
    std::vector<std::int64_t> result;
    result.reserve(subpaths.size());
    for (const SubpathInfo &s : subpaths)
        result.push_back(static_cast<std::int64_t>(s.index));
    return result;
}

// A key may be present with an empty set, so a map with entries does not yet mean that a relation
// exists.
bool hasRelations(const std::map<std::int64_t, Glyph::ContourRelationships::IndexSet> &map)
{
    for (const auto &[key, set] : map)
        if (!set.empty())
            return true;
    return false;
}

// A unified annotation gives the same container for every configuration, a mixed one only for
// those it lists. On null the callers skip the configuration, and its glyph stays as it was. The
// pointer leads into the annotation, which must outlive it.
const LayerSetsContainer *containerFor(const Template::Annotation &annotation, const Symbol::Configuration &config)
{
    if (const auto *unified = annotation.unifiedValue())
        return &unified->container;
    if (const auto *mixed = annotation.mixedValue()) {
        auto it = mixed->containers.find(config);
        return it == mixed->containers.end() ? nullptr : &it->second;
    }
    return nullptr;
}

// Monochrome erases are not asked about: contour direction can express them, while the other two
// modes need their erase layers removed.
bool hasEraseLayers(const LayerSetsContainer &c)
{
    return (c.multicolor && c.multicolor->hasEraseLayers()) || (c.hierarchical && c.hierarchical->hasEraseLayers());
}

bool someMulticolorOrHierarchicalErases(const Template::Annotation &annotation)
{
    if (const auto *unified = annotation.unifiedValue())
        return hasEraseLayers(unified->container);
    if (const auto *mixed = annotation.mixedValue())
        for (const auto &[config, c] : mixed->containers)
            if (hasEraseLayers(c))
                return true;
    return false;
}

Path reversedContour(const Path &contour)
{
    // The reversed path is made from the bare outline, so the keyframes have to be carried over
    // separately.
    Path reversed = Path::reversing(contour.path());
    reversed.setClipStrokeKeyframes(contour.clipStrokeKeyframes());
    return reversed;
}

// A contour with zero area counts as positive and still does after a reversal, so rely on the
// recorded direction instead of measuring again.
bool isPositive(const Path &contour) { return contour.signedArea() >= 0; }

void orient(std::vector<Path> &contours, std::int64_t i, bool positive)
{
    if (isPositive(contours[i]) != positive)
        contours[i] = reversedContour(contours[i]);
}

// Winding numbers add up through the nesting: a filled root gives 1, an erased child turned
// negative gives 1 - 1 = 0 and shows as a hole, and a filled contour inside that hole brings the
// sum back to 1. The parent's direction must therefore be known before the child's.
bool resolve(std::int64_t i, std::vector<Path> &contours, std::map<std::int64_t, bool> &resolved,
             const std::map<std::int64_t, WantedContourState> &wanted, const Glyph::ContourRelationships &relationships,
             std::size_t depth)
{
    if (i < 0 || i >= static_cast<std::int64_t>(contours.size()))
        throw Failure(Failure::Case::failedMonochromeWindingCorrection);
    if (auto it = resolved.find(i); it != resolved.end())
        return it->second;
    // A parent chain longer than the contour list loops back on itself.
    if (depth > contours.size())
        throw Failure(Failure::Case::failedMonochromeWindingCorrection);

    const auto w = wanted.find(i);
    const WantedContourState state = w == wanted.end() ? WantedContourState::undecided : w->second;
    const auto parent = relationships.targets.find(i);

    bool result;
    if (parent == relationships.targets.end()) {
        // A root has nothing around it to cancel, so either direction would paint it; only a
        // filled root can be realised.
        if (state != WantedContourState::filled)
            throw Failure(Failure::Case::failedMonochromeWindingCorrection);
        result = true;
    } else {
        const bool parentPositive = resolve(parent->second, contours, resolved, wanted, relationships, depth + 1);
        // Inside a negative parent the sum is already 0, and another negative contour would make
        // it -1, which the non-zero rule paints.
        if (state != WantedContourState::filled && !parentPositive)
            throw Failure(Failure::Case::failedMonochromeWindingCorrection);
        result = state == WantedContourState::undecided ? parentPositive : state == WantedContourState::filled;
    }
    orient(contours, i, result);
    // Recorded only after the parent has been settled, so a looping parent chain never meets a
    // recorded entry and runs into the depth check.
    resolved[i] = result;
    return result;
}

// Wanted states from the monochrome layers, the last layer deciding first.
std::map<std::int64_t, WantedContourState> wantedStates(const Glyph &glyph, const MonochromeLayerSet &set,
                                                        const std::vector<std::optional<Gk::Point>> &interior)
{
    std::map<std::int64_t, WantedContourState> states;
    // Contours listed by a layer already visited whose interior point that layer's path does not
    // contain. Earlier layers may still decide them; those left at the end get no state.
    std::set<std::int64_t> pending;
    const auto count = static_cast<std::int64_t>(interior.size());
    for (auto layer = set.layers.rbegin(); layer != set.layers.rend(); ++layer) {
        std::vector<std::int64_t> s;
        for (const SubpathInfo &info : layer->subpaths)
            s.push_back(static_cast<std::int64_t>(info.index));
        // All subpaths of the layer form one path, so a contour can lie outside its own layer when
        // another contour cancels it there.
        const Platform::GkPathPtr p = glyph.contoursGkPath(s);
        const WantedContourState f =
            layer->info.action != FillAction::subtract ? WantedContourState::filled : WantedContourState::erased;
        const auto contains = [&](std::int64_t i) {
            // Dereferences without a check: call it only for a contour that has an interior point.
            const Gk::Point &q = *interior[i];
            return Platform::containsPoint(p.get(), GkPoint{q.x, q.y});
        };

        // Waiting contours are tested against every layer, including layers that do not list them.
        // With a subtract layer {1} above a fill layer {0}, contour 1 is normally erased by the
        // first visit and contour 0 filled by the second.
        for (auto it = pending.begin(); it != pending.end();) {
            if (interior[*it] && contains(*it)) {
                states.try_emplace(*it, f);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (std::int64_t i : s) {
            // A state set by a later layer stands. A contour without an interior point gets no
            // state, which makes the correction fail if it is a root.
            if (i < 0 || i >= count || !interior[i] || states.contains(i))
                continue;
            if (contains(i))
                states.emplace(i, f);
            else
                pending.insert(i);
        }
    }
    return states;
}

} // namespace

ContainerSubpathSets subpathSets(const LayerSetsContainer &container)
{
    ContainerSubpathSets result;
    if (container.monochrome)
        result.monochrome = subpathSets(*container.monochrome);
    if (container.multicolor)
        result.multicolor = subpathSets(*container.multicolor);
    if (container.hierarchical)
        result.hierarchical = subpathSets(*container.hierarchical);
    return result;
}

bool resolveOrientation(std::int64_t i, std::vector<Path> &contours, std::map<std::int64_t, bool> &resolved,
                        const std::map<std::int64_t, WantedContourState> &wanted,
                        const Glyph::ContourRelationships &relationships)
{
    return resolve(i, contours, resolved, wanted, relationships, 0);
}

std::optional<FlattenedTemplateSymbol> correctingMonochromeWinding(const SimpleSymbol &symbol,
                                                                   const Template::Annotation &annotation)
{
    SimpleSymbol copy = symbol;
    for (const Symbol::Configuration &config : Symbol::Configuration::publicConfigurations()) {
        const std::optional<Glyph> g = unroundedGlyph(symbol, config);
        const LayerSetsContainer *container = containerFor(annotation, config);
        if (!g || !container || !container->monochrome)
            continue;

        const Glyph::ContourRelationships relationships(g->contours());
        // Direction alone is relied on only for plain nesting. One configuration with such
        // relations gives up the whole symbol, and the copy with its earlier corrections is
        // dropped.
        if (hasRelations(relationships.occludees) || hasRelations(relationships.occlusions) ||
            hasRelations(relationships.duplicates))
            return std::nullopt;

        std::vector<std::optional<Gk::Point>> interior;
        interior.reserve(g->contours().size());
        for (const Path &c : g->contours())
            interior.push_back(interiorPoint(c.path()));

        const auto wanted = wantedStates(*g, *container->monochrome, interior);
        std::vector<Path> contours = g->contours();
        std::map<std::int64_t, bool> resolved;
        try {
            for (std::int64_t i = 0; i < static_cast<std::int64_t>(contours.size()); ++i)
                resolveOrientation(i, contours, resolved, wanted, relationships);
        } catch (const TemplateConversionError &) {
            return std::nullopt;
        }
        copy.setRepresentation(flattenedGlyph(Path::joining(contours), g->leftMargin(), g->rightMargin()), config);
    }
    return FlattenedTemplateSymbol{std::move(copy), annotation};
}

FlattenedTemplateSymbol flattenedForLegacyVersions(const SimpleSymbol &symbol, const Template::Annotation &annotation)
{
    // Winding correction returns the annotation with its erase layers intact, so multicolor or
    // hierarchical erases go straight to flattening, which removes them.
    if (!someMulticolorOrHierarchicalErases(annotation))
        if (auto corrected = correctingMonochromeWinding(symbol, annotation))
            return std::move(*corrected);

    SimpleSymbol copy = symbol;
    Template::Annotation::Mixed mixed;
    for (const Symbol::Configuration &config : Symbol::Configuration::publicConfigurations()) {
        const std::optional<Glyph> g = unroundedGlyph(symbol, config);
        const LayerSetsContainer *c = containerFor(annotation, config);
        if (!g || !c)
            continue;

        const ContainerSubpathSets sets = subpathSets(*c);
        // The monochrome set is not carried over, but its shapes still go into the outline below.
        LayerSetsContainer w(std::nullopt, c->multicolor, c->hierarchical);
        Path outline;
        // Number of the first contour of the next shape. If the first shape has 2 contours it
        // takes 0 and 1, and a following one with 3 takes 2 to 4.
        std::int64_t m = 0;
        // Layers with equal paths and equal erases share one shape across all three modes, stored
        // as first contour and count, so the outline holds it once.
        std::map<TemplateSubpathSet, std::pair<std::int64_t, std::int64_t>> made;

        const auto back = [&](SVGRenderingMode mode, std::size_t j, std::int64_t first, std::int64_t count) {
            std::set<SubpathInfo> subpaths;
            for (std::int64_t i = 0; i < count; ++i)
                subpaths.emplace(static_cast<intptr_t>(first + i), 0);
            if (mode == SVGRenderingMode::multicolor && w.multicolor && j < w.multicolor->layers.size())
                w.multicolor->layers[j].subpaths = std::move(subpaths);
            else if (mode == SVGRenderingMode::hierarchical && w.hierarchical && j < w.hierarchical->layers.size())
                w.hierarchical->layers[j].subpaths = std::move(subpaths);
        };

        for (SVGRenderingMode mode :
             {SVGRenderingMode::multicolor, SVGRenderingMode::hierarchical, SVGRenderingMode::monochrome}) {
            // Must come before the layers are addressed by j: the list has entries for non-erase
            // layers only. For fill, erase, fill it has two, and j = 1 means the second fill only
            // once the erase layer is gone.
            w.removeEraseLayers(mode);
            const std::vector<TemplateSubpathSet> &list = mode == SVGRenderingMode::multicolor ? sets.multicolor
                                                          : mode == SVGRenderingMode::hierarchical ? sets.hierarchical
                                                                                                   : sets.monochrome;
            for (std::size_t j = 0; j < list.size(); ++j) {
                const TemplateSubpathSet &set = list[j];
                if (auto it = made.find(set); it != made.end()) {
                    back(mode, j, it->second.first, it->second.second);
                    continue;
                }
                Platform::GkPathPtr p = g->contoursGkPath(indicesOf(set.paths));
                for (const std::vector<SubpathInfo> &erase : set.erasePaths)
                    p = Platform::subtracting(p.get(), g->contoursGkPath(indicesOf(erase)).get());
                // Normalised before counting, so that the count matches the contours appended
                // next. A shape erased completely may count 0, which leaves its layer without
                // subpaths and m unmoved.
                p = Platform::normalized(p.get());
                const std::int64_t k = closedSubpathCount(p.get());
                outline.append(Path::from(p.get()));
                made.emplace(set, std::pair(m, k));
                back(mode, j, m, k);
                m += k;
            }
        }
        mixed.containers.insert_or_assign(config, std::move(w));
        storeFlattenedGlyph(copy, config, *g, outline);
    }
    // The result is mixed even for a unified input, since each configuration gets its own contour
    // numbering.
    return {std::move(copy), Template::Annotation::mixed(std::move(mixed))};
}

} // namespace VexillaLib
