/*
 * Interpolates raw glyphs by adding weighted differences. make checks that two glyphs line up and
 * records target minus origin; apply then adds that record, times a scalar, to a glyph of the same
 * layout. Rotate anchor, draw attachments and composition anchors travel in one flat list without
 * labels, so miscValues and applyMiscDeltas must visit them in the same order. The overload taking
 * a GlyphTransform instead maps a whole glyph through one matrix.
 */
#include "VexillaLib/symbols/DeltaGlyph.h"

#include <cmath>

namespace VexillaLib {

namespace {

// fma rounds once, so splitting it into a product and a sum could change the last bits of a
// coordinate.
void moveBy(Gk::Point &p, Gk::Vector v, double s)
{
    p.x = std::fma(v.x, s, p.x);
    p.y = std::fma(v.y, s, p.y);
}

} // namespace

std::vector<double> miscValues(const RawGlyph &raw)
{
    // A rotate anchor, one draw attachment and two composition points give 2 + 4 + 4 = 10 numbers.
    std::vector<double> values;
    if (raw.rotateAnchor) {
        values.push_back(raw.rotateAnchor->x());
        values.push_back(raw.rotateAnchor->y());
    }
    for (const AttachmentMetadata &m : raw.drawAttachmentData) {
        values.push_back(m.progress);
        values.push_back(m.startProgress);
        values.push_back(m.anchor.x());
        values.push_back(m.anchor.y());
    }
    for (Gk::Point p : raw._anchors.value_or(CompositionAnchorStore::empty).orderedPoints()) {
        values.push_back(p.x);
        values.push_back(p.y);
    }
    return values;
}

std::optional<DeltaGlyph> DeltaGlyph::make(const RawGlyph &origin, const RawGlyph &target)
{
    // Points are paired by index, so unequal counts have no meaningful difference.
    if (origin.path.points.size() != target.path.points.size())
        return std::nullopt;
    const CompositionAnchorStore &originAnchors = origin._anchors ? *origin._anchors : CompositionAnchorStore::empty;
    const CompositionAnchorStore &targetAnchors = target._anchors ? *target._anchors : CompositionAnchorStore::empty;
    if (!originAnchors.isCompatible(targetAnchors))
        return std::nullopt;
    const std::vector<double> from = miscValues(origin);
    const std::vector<double> to = miscValues(target);
    if (from.size() != to.size())
        return std::nullopt;

    DeltaGlyph d;
    d.deltas = origin.path.deltas(target.path);
    d.miscDeltas.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        d.miscDeltas[i] = to[i] - from[i];
    // Has to outlive the two references below, which may bind to it. If only the target has a
    // slash, with p0 at (5, 7), the p0 delta is (5, 7) itself.
    const SlashGuide none{};
    const SlashGuide &a = origin.slash ? *origin.slash : none;
    const SlashGuide &b = target.slash ? *target.slash : none;
    d.slash = {b.p0 - a.p0, b.p1 - a.p1};
    d.dxAdvance = target.xAdvance - origin.xAdvance;
    d.dyAscender = target.ascender - origin.ascender;
    d.dyDescender = target.descender - origin.descender;
    return d;
}

void applyMiscDeltas(RawGlyph &raw, const std::vector<double> &miscDeltas, double scalar)
{
    const std::size_t count = miscDeltas.size();
    std::size_t i = 0;
    if (raw.rotateAnchor) {
        // i never exceeds count, so the unsigned subtraction cannot wrap. Returning here also
        // leaves the later items and the anchor store untouched.
        if (count - i < 2)
            return;
        moveBy(raw.rotateAnchor->point, {miscDeltas[i], miscDeltas[i + 1]}, scalar);
        i += 2;
    }
    for (AttachmentMetadata &m : raw.drawAttachmentData) {
        if (count - i < 4)
            return;
        // The product is formed in double and rounded to float before the addition.
        m.progress += static_cast<float>(miscDeltas[i] * scalar);
        m.startProgress += static_cast<float>(miscDeltas[i + 1] * scalar);
        moveBy(m.anchor.point, {miscDeltas[i + 2], miscDeltas[i + 3]}, scalar);
        i += 4;
    }
    CompositionAnchorStore anchors = raw._anchors.value_or(CompositionAnchorStore::empty);
    // i now points at the first composition number: 6 after a rotate anchor and one attachment.
    anchors.addDeltas(miscDeltas, i, scalar);
    // An absent store comes back as a present one.
    raw._anchors = std::move(anchors);
}

void apply(RawGlyph &raw, const DeltaGlyph &delta, double scalar)
{
    raw.path.apply(delta.deltas, scalar);
    applyMiscDeltas(raw, delta.miscDeltas, scalar);
    // A slash is moved but not created: a glyph without one ignores the slash delta.
    if (raw.slash) {
        moveBy(raw.slash->p0, delta.slash.first, scalar);
        moveBy(raw.slash->p1, delta.slash.second, scalar);
    }
    raw.xAdvance = std::fma(delta.dxAdvance, scalar, raw.xAdvance);
    raw.ascender = std::fma(delta.dyAscender, scalar, raw.ascender);
    raw.descender = std::fma(delta.dyDescender, scalar, raw.descender);
}

void apply(RawGlyph &raw, const GlyphTransform &transform)
{
    // With scale 2, shift 0.1 and 100 points, a y of 10 becomes 2 * 10 + 0.1 * 100 = 30.
    const GkAffineTransform m = transform.affineTransform(raw.pointSize);
    raw.path.apply(m);
    if (raw.rotateAnchor)
        raw.rotateAnchor = raw.rotateAnchor->applying(m);
    for (AttachmentMetadata &a : raw.drawAttachmentData)
        a = a.applying(m);
    raw._anchors = raw._anchors.value_or(CompositionAnchorStore::empty).applying(m);
    if (raw.slash) {
        raw.slash->p0 = GkPointApplyAffineTransform(raw.slash->p0, m);
        raw.slash->p1 = GkPointApplyAffineTransform(raw.slash->p1, m);
    }
    // The shift is vertical only, so the advance takes just the factor.
    raw.xAdvance *= transform.scaleFactor;
}

} // namespace VexillaLib
