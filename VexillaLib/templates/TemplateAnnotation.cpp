/*
 * Turns a template annotation into what the writer needs: layers reduced to a version, and a
 * glyph's contours as outline nodes with their classes. adapt() replaces the held value, so a
 * nodes() call made after it works on the reduced layers. nodes() first has ensureSubpathOrder()
 * fill in a missing contour order, then takes either the tree route or the legacy route. Both
 * routes end in build(), which sorts and joins contours and differs between them only in the
 * function that looks up a contour's classes.
 */
#include "VexillaLib/templates/TemplateAnnotation.h"

#include <algorithm>
#include <set>

namespace VexillaLib {

using Version = Template::Version;

bool Template::Annotation::isEmpty() const
{
    if (const LayerTree *t = treeValue())
        return t->layers.empty();
    if (const Unified *u = unifiedValue())
        return u->container.isEmpty();
    const Mixed &m = std::get<Mixed>(value_);
    // A Mixed value without containers counts as empty as well, because all_of over nothing is
    // true.
    return std::all_of(m.containers.begin(), m.containers.end(), [](const auto &e) { return e.second.isEmpty(); });
}

// Builds up from an empty result, so a set that its version's case does not copy is absent
// afterwards.
LayerSetsContainer adapted(const LayerSetsContainer &c, Version version)
{
    LayerSetsContainer result;
    switch (version) {
    case Version::version_1_0:
    case Version::version_2_0:
    case Version::version_2_1:
        break;
    case Version::version_3_0:
        if (c.multicolor)
            result.multicolor = c.multicolor->removingV4Attributes();
        if (c.hierarchical)
            result.hierarchical = c.hierarchical->removingV4Attributes();
        break;
    case Version::version_4_0:
        if (c.monochrome)
            result.monochrome = c.monochrome->removingV5Attributes();
        if (c.multicolor)
            result.multicolor = c.multicolor->removingV5Attributes();
        if (c.hierarchical)
            result.hierarchical = c.hierarchical->removingV5Attributes();
        break;
    // Versions without a case of their own keep the container unchanged, and so will a newly added
    // version until it gets one.
    default:
        result = c;
        break;
    }
    return result;
}

void Template::Annotation::adapt(Version version)
{
    if (const LayerTree *t = treeValue()) {
        if (version >= Version::version_5_0)
            return;
        // The tree is converted before the assignment destroys it, so t must not be used past this
        // line. There is no return here: the new Unified value goes on into the next block and is
        // reduced there.
        value_ = Unified{LayerSetsContainer(*t), std::nullopt};
    }
    if (Unified *u = std::get_if<Unified>(&value_)) {
        u->container = adapted(u->container, version);
        return;
    }
    Mixed &m = std::get<Mixed>(value_);
    for (auto &[configuration, container] : m.containers)
        container = adapted(container, version);
}

void Template::Annotation::ensureSubpathOrder(const Glyph &glyph, const Symbol::Configuration &configuration)
{
    // A tree has no stored order, since nodes() asks the tree for one on every call, and an empty
    // annotation has no layers to order by.
    if (isEmpty() || treeValue())
        return;
    if (Unified *u = std::get_if<Unified>(&value_)) {
        // The order comes from the glyph of the first call and then serves all configurations,
        // because a Unified value has room for just one.
        if (!u->order)
            u->order = legacyContourOrder(glyph, u->container);
        return;
    }
    Mixed &m = std::get<Mixed>(value_);
    if (m.orders.count(configuration))
        return;
    auto it = m.containers.find(configuration);
    // A configuration with no container, or an empty one, gets no order, and nodes() then writes
    // its glyph as one unclassed outline.
    if (it != m.containers.end() && !it->second.isEmpty())
        m.orders[configuration] = legacyContourOrder(glyph, it->second);
}

namespace {

std::vector<CSSClassRepresentable> representable(const std::vector<LayerClass> &classes)
{
    return std::vector<CSSClassRepresentable>(classes.begin(), classes.end());
}

// Order {2, 7, 0} with count 4 gives {2, 0, 1, 3}: 7 is skipped, then the indices not yet present
// follow. The set steers only this second pass, so an index listed twice stays in twice.
std::vector<intptr_t> fullOrder(std::span<const intptr_t> order, intptr_t count)
{
    std::vector<intptr_t> full;
    std::set<intptr_t> present;
    for (intptr_t i : order) {
        if (i < 0 || i >= count)
            continue; // never read outside the glyph
        full.push_back(i);
        present.insert(i);
    }
    for (intptr_t i = 0; i < count; ++i)
        if (!present.count(i))
            full.push_back(i);
    return full;
}

// Calls assign once per entry of the full order. When merging, only direct neighbours join:
// contours classed A, A, B, A become three nodes, as joining the last A to the first would change
// the drawing order.
template <class Assign>
std::vector<SVGNode> build(std::span<const intptr_t> order, std::span<const Path> contours, bool verbose, Assign assign)
{
    std::vector<SVGNode> nodes;
    std::optional<SVGNode> current;
    for (intptr_t i : fullOrder(order, static_cast<intptr_t>(contours.size()))) {
        const Path &contour = contours[static_cast<size_t>(i)];
        LayerAssignments a = assign(i);
        if (verbose) {
            nodes.emplace_back(contour, std::move(a));
            continue;
        }
        if (current && current->hasSameLayerClasses(a)) {
            // The assignments in a are dropped here. Since preview plays no part in the
            // comparison, the joined node keeps the preview class of its first contour.
            current->appendPath(contour);
        } else {
            if (current)
                nodes.push_back(std::move(*current));
            current = SVGNode(contour, std::move(a));
        }
    }
    // The last run is still open when the loop ends and would be lost without this step.
    if (current)
        nodes.push_back(std::move(*current));
    return nodes;
}

// Without a preview the key is removed altogether, which differs from the empty list the builders
// put there.
void setPreview(std::vector<SVGNode> &nodes, const std::optional<LayerPreviewClass> &preview)
{
    for (SVGNode &n : nodes) {
        if (preview)
            n.layerAssignments[CSSClassType::preview] = {*preview};
        else
            n.layerAssignments.erase(CSSClassType::preview);
    }
}

} // namespace

std::vector<SVGNode> legacyNodes(const LayerSetsContainer &container, std::span<const intptr_t> order,
                                 std::span<const Path> contours, const std::optional<PreviewClassMap> &previews,
                                 bool verbose)
{
    return build(order, contours, verbose, [&](intptr_t i) {
        LayerAssignments a;
        // A mode for which the container has no classes gets no key at all, while treeNodes()
        // stores an empty list for it.
        for (SVGRenderingMode mode : SVGRenderingModes::allCases)
            if (auto classes = container.layerClasses(i, mode))
                a[cssClassType(mode)] = representable(*classes);
        std::vector<CSSClassRepresentable> preview;
        if (previews)
            if (auto it = previews->find(i); it != previews->end())
                preview.emplace_back(it->second);
        a[CSSClassType::preview] = std::move(preview);
        return a;
    });
}

std::vector<SVGNode> treeNodes(const LayerTree &tree, std::span<const intptr_t> order, std::span<const Path> contours,
                               bool verbose)
{
    return build(order, contours, verbose, [&](intptr_t i) {
        LayerAssignments a;
        for (SVGRenderingMode mode : SVGRenderingModes::allCases)
            a[cssClassType(mode)] = representable(tree.layerClasses(i, mode).value_or(std::vector<LayerClass>{}));
        a[CSSClassType::preview] = {};
        return a;
    });
}

std::vector<SVGNode> Template::Annotation::nodes(const Glyph &glyph, const Symbol::Configuration &configuration,
                                                 bool includePreviewData, bool verboseNodes, Version version)
{
    // Has to run before the order is looked up below, because it may be what puts the order there.
    // It is also why this method cannot be const.
    ensureSubpathOrder(glyph, configuration);
    const SVGNode whole(glyph.path(), {});
    const std::span<const Path> contours(glyph.contours());
    const LayerPreviewClass wireframe = LayerPreviewClass::wireframe();

    if (const LayerTree *t = treeValue()) {
        std::vector<SVGNode> nodes;
        if (!LayerTree::isFlatAndShapeless(t->layers)) {
            // Such a tree is written as the layer-tree group only.
            nodes = {whole};
        } else if (t->layers.empty()) {
            nodes = {whole};
        } else {
            const ContourOrder order = t->previewCompatibleContourOrder(static_cast<intptr_t>(contours.size()));
            nodes = treeNodes(*t, order, contours, verboseNodes);
        }
        // treeNodes() leaves the preview list empty; here each node gets the wireframe class or
        // loses the key.
        setPreview(nodes, includePreviewData ? std::optional(wireframe) : std::nullopt);
        return nodes;
    }

    // Either pointer may stay null when the configuration has no entry, which leads to the single
    // whole outline below.
    const LayerSetsContainer *container = nullptr;
    const ContourOrder *order = nullptr;
    if (const Unified *u = unifiedValue()) {
        container = &u->container;
        order = u->order ? &*u->order : nullptr;
    } else {
        const Mixed &m = std::get<Mixed>(value_);
        if (auto it = m.containers.find(configuration); it != m.containers.end())
            container = &it->second;
        if (auto it = m.orders.find(configuration); it != m.orders.end())
            order = &it->second;
    }

    std::vector<SVGNode> nodes;
    if (!container || !order || container->isEmpty()) {
        nodes = {whole};
    } else {
        // Previews of the legacy replay are kept only below 5.0 with preview data; skip the work otherwise.
        std::optional<PreviewClassMap> previews;
        if (includePreviewData && version < Version::version_5_0)
            previews = legacyPreviewClasses(glyph, *container, *order);
        nodes = legacyNodes(*container, *order, contours, previews, verboseNodes);
    }
    // Three outcomes: no preview data removes the key, 5.0 and later put wireframe on each node,
    // and below 5.0 the replayed classes stay as legacyNodes() set them.
    if (!includePreviewData)
        setPreview(nodes, std::nullopt);
    else if (version >= Version::version_5_0)
        setPreview(nodes, wireframe);
    return nodes;
}

} // namespace VexillaLib
