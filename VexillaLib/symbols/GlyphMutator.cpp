/*
 * Checks whether three masters of a glyph can be mixed, and mixes them. The comparison walks
 * through one aspect after another and reports the first mismatch; building a mutator starts with
 * that check, then stores the regular master and its differences to the other two. Extraction
 * works on a copy of the stored origin: it adds both scaled differences, places the keyframes on
 * the mixed outline, applies the transform last and turns the raw data into a glyph. The mutator
 * stays unchanged, so it can be used for many scalar pairs.
 */
#include "VexillaLib/symbols/GlyphMutator.h"

#include "VexillaLib/symbols/KeyframeMutator.h"

#include <algorithm>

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
    return !difference(regular, light, bold);
}

std::optional<GlyphMutator::Difference> GlyphMutator::difference(const Glyph &regular, const Glyph &light,
                                                                 const Glyph &bold)
{
    using Aspect = Difference::Aspect;
    using Value = Difference::Value;
    // From here on the masters run light, regular, bold, unlike the parameters, which start with
    // regular. Keys, values and groups all use this order.
    const std::array<const Glyph *, 3> masters{&light, &regular, &bold};
    // The difference in one aspect when the masters' keys are not all equal,
    // with each master's value.
    const auto differing = [](Aspect aspect, const auto &keys, auto value) -> std::optional<Difference> {
        if (keys[0] == keys[1] && keys[1] == keys[2])
            return std::nullopt;
        Difference d;
        d.aspect = aspect;
        for (std::size_t m = 0; m < 3; ++m)
            d.values[m] = value(m);
        // Each master takes the number of the first one it equals. If only light differs the
        // result is {0, 1, 1}, if only regular differs {0, 1, 0}, and if only bold differs {0, 0,
        // 2}, so the numbers can have a gap.
        d.groups = {0, keys[1] == keys[0] ? 0 : 1, keys[2] == keys[0] ? 0 : keys[2] == keys[1] ? 1 : 2};
        return d;
    };
    const auto of = [&](auto read) {
        return std::array{read(*masters[0]), read(*masters[1]), read(*masters[2])};
    };

    // The contour count has to be checked first: the loop over segments below uses the regular
    // master's contour indices on all three masters.
    const auto contours = of([](const Glyph &g) { return g.numContours(); });
    if (auto d = differing(Aspect::contours, contours, [&](std::size_t m) { return Value{.count = contours[m]}; }))
        return d;
    const auto sizes = of([](const Glyph &g) { return g.pointSize(); });
    if (auto d = differing(Aspect::pointSize, sizes, [&](std::size_t m) { return Value{.number = sizes[m]}; }))
        return d;
    const auto anchored = of([](const Glyph &g) { return g.rotateAnchor().has_value(); });
    if (auto d = differing(Aspect::rotateAnchor, anchored, [&](std::size_t m) { return Value{.has = anchored[m]}; }))
        return d;
    const auto attachments = of([](const Glyph &g) { return std::int64_t(g.drawAttachmentData().size()); });
    if (auto d = differing(Aspect::drawAttachments, attachments,
                           [&](std::size_t m) { return Value{.count = attachments[m]}; }))
        return d;
    // Each master is compared with the regular one, not with the others. Light and bold can thus
    // share a group because neither fits, even if their anchors differ from one another.
    const auto fitting = of([&](const Glyph &g) { return regular.anchors().isCompatible(g.anchors()); });
    if (auto d = differing(Aspect::compositionAnchors, fitting, [&](std::size_t m) { return Value{.has = fitting[m]}; }))
        return d;
    const auto slashed = of([](const Glyph &g) { return g.slash().has_value(); });
    if (auto d = differing(Aspect::slash, slashed, [&](std::size_t m) { return Value{.has = slashed[m]}; }))
        return d;

    // Equal element types give equal point counts.
    const auto segments = [](const std::vector<GkPathElementType> &types) {
        // Moves and closes are not counted: a move, three lines and a close make 3 segments.
        return std::int64_t(std::count_if(types.begin(), types.end(), [](GkPathElementType type) {
            return type != kGkPathElementMoveToPoint && type != kGkPathElementCloseSubpath;
        }));
    };
    for (std::size_t c = 0; c < regular.contours().size(); ++c) {
        const auto types = of([c](const Glyph &g) { return elementTypes(g.contours()[c].path()); });
        const auto counts = std::array{segments(types[0]), segments(types[1]), segments(types[2])};
        const bool countsAgree = counts[0] == counts[1] && counts[1] == counts[2];
        // Where the counts agree, the first place the elements differ.
        std::size_t at = 0;
        // Finds the first place where the types are not the same in all three. For move, line,
        // curve against move, line, line this is 2, as the move takes place 0. If the counts
        // differ, the loop does not run and the place stays 0.
        while (countsAgree && at < types[0].size() && at < types[1].size() && at < types[2].size() &&
               types[0][at] == types[1][at] && types[1][at] == types[2][at])
            ++at;
        auto d = differing(Aspect::segments, types, [&](std::size_t m) {
            return Value{.count = counts[m],
                         .element = at < types[m].size() ? types[m][at] : kGkPathElementCloseSubpath};
        });
        if (d) {
            d->contour = std::int64_t(c);
            d->element = countsAgree ? std::int64_t(at) : 0;
            return d;
        }
    }
    return std::nullopt;
}

std::optional<GlyphMutator> GlyphMutator::make(const Glyph &regular, const Glyph &light, const Glyph &bold)
{
    // Matching masters are a precondition for the differences taken below, which are formed value
    // by value from the regular master.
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
    // Failing to build a keyframe mutator does not fail the whole: the pointer stays null and
    // extraction leaves the keyframes of the raw glyph alone. Copies of this mutator share the one
    // object, which is const.
    if (std::optional<KeyframeMutator> k = KeyframeMutator::make(regular.path(), light.path(), bold.path()))
        m.keyframeMutator_ = std::make_shared<const KeyframeMutator>(std::move(*k));
    return m;
}

std::optional<Glyph> GlyphMutator::extractGlyph(ScalarPair scalars, const std::optional<GlyphTransform> &transform) const
{
    RawGlyph r = originGlyph_;
    // Both differences start from regular, so they simply add up and (0, 0) gives regular back.
    // For a coordinate of 4 in light, 10 in regular and 20 in bold, the scalars (0.5, 0) give 10 +
    // 0.5 * (4 - 10) = 7.
    VexillaLib::apply(r, deltaGlyphLight_, scalars.light);
    VexillaLib::apply(r, deltaGlyphBold_, scalars.bold);
    // Keyframes are placed on the mixed outline before it is transformed.
    // Without any keyframe there is nothing to measure for: the origin's
    // (empty) sets are the answer.
    if (keyframeMutator_ && !keyframeMutator_->originKeyframes().isEmpty()) {
        // The outline is built without keyframes because it only serves to measure where the mixed
        // ones belong.
        const Path mixed = Path::fromRawPoints(r.path.points, r.path.elements, {});
        r.path.clipStrokeKeyframes = keyframeMutator_->extractKeyframes(mixed.path(), scalars);
    }
    if (transform)
        VexillaLib::apply(r, *transform);
    return Glyph::fromRaw(r);
}

} // namespace VexillaLib
