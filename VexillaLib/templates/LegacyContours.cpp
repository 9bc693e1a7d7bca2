// Contour order and preview colours of a glyph annotated with legacy per-mode
// layer sets, as the layer model computes them.
#include "VexillaLib/templates/TemplateAnnotation.h"

#include "VexillaLib/layers/LegacyPreview.h"

namespace VexillaLib {

ContourOrder legacyContourOrder(const Glyph &glyph, const LayerSetsContainer &container)
{
    return previewCompatibleContourOrder(container, glyph);
}

std::optional<PreviewClassMap> legacyPreviewClasses(const Glyph &glyph, const LayerSetsContainer &container,
                                                    std::span<const intptr_t> order)
{
    return previewClasses(container, glyph, order);
}

} // namespace VexillaLib
