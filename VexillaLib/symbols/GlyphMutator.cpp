#include "VexillaLib/symbols/GlyphMutator.h"

#include "VexillaLib/symbols/KeyframeMutator.h"

namespace VexillaLib {

using GlyphMutator = SimpleSymbol::GlyphMutator;

namespace {

std::vector<GkPathElementType> elementTypes(GkPathRef path)
{
    std::vector<GkPathElementType> types;
    Platform::forEachElement(path, [&](const GkPathElement &e) { types.push_back(e.type); });
    return types;
}

} // namespace

bool GlyphMutator::isInterpolatable(const Glyph &regular, const Glyph &light, const Glyph &bold)
{
    if (regular.numContours() != light.numContours() || regular.numContours() != bold.numContours())
        return false;
    if (regular.pointSize() != light.pointSize() || regular.pointSize() != bold.pointSize())
        return false;
    const bool anchor = regular.rotateAnchor().has_value();
    if (light.rotateAnchor().has_value() != anchor || bold.rotateAnchor().has_value() != anchor)
        return false;
    const std::size_t attachments = regular.drawAttachmentData().size();
    if (light.drawAttachmentData().size() != attachments || bold.drawAttachmentData().size() != attachments)
        return false;
    if (!regular.anchors().isCompatible(light.anchors()) || !regular.anchors().isCompatible(bold.anchors()))
        return false;
    const bool slash = regular.slash().has_value();
    if (light.slash().has_value() != slash || bold.slash().has_value() != slash)
        return false;
    // Equal element types give equal point counts.
    for (std::size_t c = 0; c < regular.contours().size(); ++c) {
        const std::vector<GkPathElementType> types = elementTypes(regular.contours()[c].path());
        if (elementTypes(light.contours()[c].path()) != types || elementTypes(bold.contours()[c].path()) != types)
            return false;
    }
    return true;
}

std::optional<GlyphMutator> GlyphMutator::make(const Glyph &regular, const Glyph &light, const Glyph &bold)
{
    if (!isInterpolatable(regular, light, bold))
        return std::nullopt;
    GlyphMutator m;
    m.originGlyph_ = regular.raw();
    std::optional<DeltaGlyph> toLight = DeltaGlyph::make(m.originGlyph_, light.raw());
    std::optional<DeltaGlyph> toBold = DeltaGlyph::make(m.originGlyph_, bold.raw());
    if (!toLight || !toBold)
        return std::nullopt;
    m.deltaGlyphLight_ = std::move(*toLight);
    m.deltaGlyphBold_ = std::move(*toBold);
    if (std::optional<KeyframeMutator> k = KeyframeMutator::make(regular.path(), light.path(), bold.path()))
        m.keyframeMutator_ = std::make_shared<const KeyframeMutator>(std::move(*k));
    return m;
}

std::optional<Glyph> GlyphMutator::extractGlyph(ScalarPair scalars, const std::optional<GlyphTransform> &transform) const
{
    RawGlyph r = originGlyph_;
    VexillaLib::apply(r, deltaGlyphLight_, scalars.light);
    VexillaLib::apply(r, deltaGlyphBold_, scalars.bold);
    // Keyframes are placed on the mixed outline before it is transformed.
    // Without any keyframe there is nothing to measure for: the origin's
    // (empty) sets are the answer.
    if (keyframeMutator_ && !keyframeMutator_->originKeyframes().isEmpty()) {
        const Path mixed = Path::fromRawPoints(r.path.points, r.path.elements, {});
        r.path.clipStrokeKeyframes = keyframeMutator_->extractKeyframes(mixed.path(), scalars);
    }
    if (transform)
        VexillaLib::apply(r, *transform);
    return Glyph::fromRaw(r);
}

} // namespace VexillaLib
