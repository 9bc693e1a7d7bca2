// Contour order and preview colours of a glyph annotated with legacy per-mode
// layer sets: the layer model computes them from relationships between the
// glyph's contours, which the glyph model analyses here (the layer component
// links below the glyph model, so the analysis is joined in at this level).
#include "VexillaLib/templates/TemplateAnnotation.h"

#include "VexillaLib/symbols/GlyphContourRelationships.h"
#include "VexillaLib/symbols/LegacyPreview.h"

#include <memory>

namespace VexillaLib {

namespace {

// The analysis is quadratic in the contours; made once per call, on first need.
ContourRelationsForOrder relationsFor(const Glyph &glyph)
{
    auto analysed = std::make_shared<std::optional<Glyph::ContourRelationships>>();
    return [&glyph, analysed](std::span<const intptr_t> order) {
        if (!*analysed)
            analysed->emplace(glyph.contours());
        const std::vector<std::int64_t> indices(order.begin(), order.end());
        const Glyph::ContourRelationships ordered = (*analysed)->ordered(indices);
        ContourOrderRelations result;
        for (const auto &[k, t] : ordered.targets)
            result.targets[static_cast<intptr_t>(k)] = static_cast<intptr_t>(t);
        for (const auto &[k, set] : ordered.occludees)
            if (!set.empty())
                result.occludees[static_cast<intptr_t>(k)].insert(set.begin(), set.end());
        return result;
    };
}

} // namespace

ContourOrder legacyContourOrder(const Glyph &glyph, const LayerSetsContainer &container)
{
    return previewCompatibleContourOrder(container, ContourList(glyph.contours()), relationsFor(glyph));
}

std::optional<PreviewClassMap> legacyPreviewClasses(const Glyph &glyph, const LayerSetsContainer &container,
                                                    std::span<const intptr_t> order)
{
    return previewClasses(container, ContourList(glyph.contours()), order, relationsFor(glyph));
}

} // namespace VexillaLib
