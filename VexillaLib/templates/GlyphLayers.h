// Glyph::layers: a glyph's contours as the path nodes of a template. Kept out
// of Glyph.h because it needs the template node type; the template writer
// includes it.
#pragma once

#include "VexillaLib/layers/LayerClass.h"
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/GlyphContourRelationships.h"
#include "VexillaLib/symbols/LegacyPreview.h"
#include "VexillaLib/templates/SVGNode.h"

#include <concepts>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <span>
#include <vector>

namespace VexillaLib {

// What a provider of layer classes answers: the classes of one contour in one
// mode (none when the mode has no layers) and whether it has any layers.
template <class P>
concept LayerClassProvider = requires(const P &p, std::intptr_t contour, SVGRenderingMode mode) {
    { p.layerClasses(contour, mode) } -> std::convertible_to<std::optional<std::vector<LayerClass>>>;
    { p.isEmpty() } -> std::convertible_to<bool>;
};

namespace GlyphLayersDetail {

using PreviewClasses = std::optional<std::map<std::intptr_t, LayerPreviewClass>>;

// Only the legacy layer-sets container colours contour previews; it needs the
// contours' targets and occludees for an order, which the relationships give.
template <class P>
PreviewClasses previewClassesOf(const P &provider, std::span<const std::intptr_t> order, const Glyph &glyph)
{
    if constexpr (std::is_same_v<P, LayerSetsContainer>) {
        std::optional<Glyph::ContourRelationships> analysed;
        const ContourRelationsForOrder relations = [&](std::span<const intptr_t> drawingOrder) {
            if (!analysed)
                analysed.emplace(glyph.contours());
            const std::vector<std::int64_t> indices(drawingOrder.begin(), drawingOrder.end());
            const Glyph::ContourRelationships ordered = analysed->ordered(indices);
            ContourOrderRelations result;
            for (const auto &[k, t] : ordered.targets)
                result.targets[static_cast<intptr_t>(k)] = static_cast<intptr_t>(t);
            for (const auto &[k, set] : ordered.occludees)
                result.occludees[static_cast<intptr_t>(k)].insert(set.begin(), set.end());
            return result;
        };
        return previewClasses(provider, std::span<const Path>(glyph.contours()), order, relations);
    } else {
        return std::nullopt;
    }
}

} // namespace GlyphLayersDetail

template <class Provider>
std::vector<SVGNode> Glyph::layers(const Provider &provider, std::span<const std::int64_t> order) const
{
    static_assert(LayerClassProvider<Provider>, "layers(_:order:) needs a layer-class provider");
    if (provider.isEmpty())
        return {SVGNode(path_, {})};

    const std::vector<std::intptr_t> orderIndices(order.begin(), order.end());
    const GlyphLayersDetail::PreviewClasses previews =
        GlyphLayersDetail::previewClassesOf(provider, std::span<const std::intptr_t>(orderIndices), *this);

    std::vector<std::int64_t> sequence(order.begin(), order.end());
    const std::set<std::int64_t> listed(order.begin(), order.end());
    for (std::int64_t i = 0; i < numContours(); ++i)
        if (!listed.contains(i))
            sequence.push_back(i);

    std::vector<SVGNode> result;
    std::optional<SVGNode> current;
    for (std::int64_t i : sequence) {
        // An order entry naming no contour is passed over.
        if (i < 0 || i >= numContours())
            continue;
        LayerAssignments assignments;
        for (SVGRenderingMode mode : SVGRenderingModes::allCases) {
            if (std::optional<std::vector<LayerClass>> classes = provider.layerClasses(static_cast<std::intptr_t>(i), mode))
                assignments[cssClassType(mode)] = std::vector<CSSClassRepresentable>(classes->begin(), classes->end());
        }
        std::vector<CSSClassRepresentable> preview;
        if (previews) {
            if (auto it = previews->find(static_cast<std::intptr_t>(i)); it != previews->end())
                preview.push_back(it->second);
        }
        assignments[CSSClassType::preview] = std::move(preview);

        const Path &contour = contours_[static_cast<std::size_t>(i)];
        if (current && current->hasSameLayerClasses(assignments)) {
            current->appendPath(contour);
        } else {
            if (current)
                result.push_back(std::move(*current));
            current = SVGNode(contour, std::move(assignments));
        }
    }
    if (current)
        result.push_back(std::move(*current));
    return result;
}

} // namespace VexillaLib
