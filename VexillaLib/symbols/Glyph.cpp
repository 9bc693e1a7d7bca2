/*
 * Builds glyphs from outlines and keeps outline, contours and margins in step when one of them
 * changes. The make overloads that take margins, and copyApplyingMargins, go through build, which
 * shifts the outline to the requested left margin; the overload that takes an advance, and
 * fromRaw, leave the outline in place and derive the margins from it. The contours are derived
 * from the path, so code that replaces path_ recomputes contours_ straight after. The advance is
 * not stored: xAdvance() sums it from the margins and the outline's width.
 */
#include "VexillaLib/symbols/Glyph.h"

#include "platform/support/Fatal.h"

#include <cmath>

namespace VexillaLib {

namespace {

bool isFiniteMargin(const std::optional<double> &margin) { return !margin || std::isfinite(*margin); }

double roundedMargin(double v) { return std::round(v); }

} // namespace

Path translatedPath(const Path &path, double dx, double dy)
{
    // There is nothing to move in an empty path, so it is returned as it is, keyframes included.
    if (path.isEmpty())
        return path;
    const GkAffineTransform t = GkAffineTransformMakeTranslation(dx, dy);
    Platform::GkPathPtr moved = Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path.path(), &t));
    return Path::copying(moved.get(), path.clipStrokeKeyframes());
}

std::optional<Glyph::Bounds> Glyph::boundsOf(GkPathRef path)
{
    const GkRect r = GkPathGetBoundingBox(path);
    if (GkRectIsNull(r))
        return std::nullopt;
    Bounds b{r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height};
    // Checked on the computed edges, so an origin plus size that overflows to infinity is turned
    // away too.
    if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
        return std::nullopt;
    return b;
}

// The descender is kept as a positive distance: a point size of 2048 gives an ascender of 1950 and
// a descender of 494.
void Glyph::setMetrics(double pointSize)
{
    pointSize_ = pointSize;
    ascender_ = pointSize * 1950 / 2048;
    descender_ = pointSize * 494 / 2048;
}

std::optional<Glyph> Glyph::build(Path path, std::optional<double> leftMargin, std::optional<double> rightMargin,
                                  const CompositionAnchorStore &anchors, double pointSize)
{
    // An outline without a point has no left edge to place, and would give
    // infinite margins: no glyph.
    const std::optional<Bounds> b = boundsOf(path.path());
    if (!b)
        return std::nullopt;
    if (!isFiniteMargin(leftMargin) || !isFiniteMargin(rightMargin))
        return std::nullopt;

    Glyph g;
    g.setMetrics(pointSize);
    // An outline from x = 30 to 130 with a left margin of 10 moves by -20 and then spans 10 to
    // 110. With a right margin of 15 the advance is 10 + 100 + 15 = 125. An absent margin places
    // the edge like 0 but stays absent in the glyph.
    const double dx = leftMargin.value_or(0) - b->minX;
    g.path_ = translatedPath(path, dx, 0);
    g.anchors_ = anchors.applying(GkAffineTransformMakeTranslation(dx, 0));
    g.contours_ = g.path_.subpaths();
    g.leftMargin_ = leftMargin;
    g.rightMargin_ = rightMargin;
    return g;
}

std::optional<Glyph> Glyph::make(GkPathRef path, std::optional<double> leftMargin, std::optional<double> rightMargin,
                                 const CompositionAnchorStore &anchors, double pointSize)
{
    return build(Path::copying(path, {}), leftMargin, rightMargin, anchors, pointSize);
}

std::optional<Glyph> Glyph::make(std::span<const Path> paths, std::optional<double> leftMargin,
                                 std::optional<double> rightMargin, const CompositionAnchorStore &anchors,
                                 double pointSize)
{
    return build(Path::joining(paths), leftMargin, rightMargin, anchors, pointSize);
}

std::optional<Glyph> Glyph::make(GkPathRef path, double advance, std::optional<Gk::Point>, double pointSize)
{
    const std::optional<Bounds> b = boundsOf(path);
    if (!b || !std::isfinite(advance))
        return std::nullopt;
    Glyph g;
    g.setMetrics(pointSize);
    // The margins may be negative, when the outline sticks out of the advance box. Their sum with
    // the width gives the advance back: for an outline from 20 to 70 and an advance of 100, 20 +
    // 50 + 30.
    g.leftMargin_ = b->minX;
    g.rightMargin_ = advance - b->maxX;
    g.path_ = Path::copying(path, {});
    g.contours_ = g.path_.subpaths();
    return g;
}

std::optional<Glyph> Glyph::fromRaw(const RawGlyph &raw)
{
    Path p = Path::fromRaw(raw.path);
    const std::optional<Bounds> b = boundsOf(p.path());
    if (!b)
        return std::nullopt;
    Glyph g;
    g.path_ = std::move(p);
    g.contours_ = g.path_.subpaths();
    g.rotateAnchor_ = raw.rotateAnchor;
    g.drawAttachmentData_ = raw.drawAttachmentData;
    g.slash_ = raw.slash;
    g.anchors_ = raw._anchors.value_or(CompositionAnchorStore::empty);
    // The margins are rebuilt from the outline and the stored advance, since the raw form holds no
    // margins. Ascender and descender are taken from the raw data and not recomputed from the
    // point size.
    g.leftMargin_ = b->minX;
    g.rightMargin_ = raw.xAdvance - b->maxX;
    g.pointSize_ = raw.pointSize;
    g.ascender_ = raw.ascender;
    g.descender_ = raw.descender;
    return g;
}

RawGlyph Glyph::raw() const
{
    RawGlyph r;
    r.path = RawPath(path_.path(), path_.clipStrokeKeyframes());
    r.rotateAnchor = rotateAnchor_;
    r.drawAttachmentData = drawAttachmentData_;
    r._anchors = anchors_;
    r.slash = slash_;
    r.xAdvance = xAdvance();
    r.pointSize = pointSize_;
    r.ascender = ascender_;
    r.descender = descender_;
    return r;
}

Glyph Glyph::decode(const Coding::Json &json)
{
    std::optional<Glyph> g = fromRaw(RawGlyph::decode(json));
    if (!g)
        throw SymbolDecodingError::dataCorrupted("Glyph outline is empty");
    return std::move(*g);
}

// An absent margin counts as 0, and so does the width of an outline without bounds.
double Glyph::xAdvance() const
{
    const std::optional<Bounds> b = bounds();
    return leftMargin_.value_or(0) + (b ? b->width() : 0) + rightMargin_.value_or(0);
}

// Margins and anchors are left alone, so an outline of another width or position changes the
// advance or no longer sits at the left margin until the caller corrects it.
void Glyph::setPath(Path path)
{
    path_ = std::move(path);
    contours_ = path_.subpaths();
}

// Leaves the margins untouched; setLeftMargin stores the new one itself after the move.
void Glyph::moveOutline(double dx, double dy)
{
    path_ = translatedPath(path_, dx, dy);
    contours_ = path_.subpaths();
    anchors_ = anchors_.applying(GkAffineTransformMakeTranslation(dx, dy));
    if (slash_) {
        slash_->p0 += Gk::Vector(dx, dy);
        slash_->p1 += Gk::Vector(dx, dy);
    }
}

void Glyph::restoreAdvance(double advance)
{
    const std::optional<Bounds> b = bounds();
    if (!b) {
        // No outline left: keep the left margin and the advance.
        if (rightMargin_)
            rightMargin_ = advance - leftMargin_.value_or(0);
        return;
    }
    // Works from where the outline lies now: at 20 to 70 with an advance of 100, the margins
    // become 30 on the right and 20 on the left. A margin that was absent stays absent.
    if (rightMargin_)
        rightMargin_ = advance - b->maxX;
    if (leftMargin_) {
        leftMargin_ = b->minX;
        return;
    }
    path_ = translatedPath(path_, -b->minX, 0);
    contours_ = path_.subpaths();
}

void Glyph::setLeftMargin(std::optional<double> margin)
{
    if (margin && !std::isfinite(*margin))
        return;
    if (!margin && !leftMargin_)
        return;
    // Only equal present values stop here. Going from none to 0 continues, because the two are
    // stored differently even though the outline ends in the same place.
    if (margin && leftMargin_ && *margin == *leftMargin_)
        return;
    // The shift is measured from the actual left edge, not from the old margin: an edge at 10 and
    // a new margin of 25 move everything by 15. Without bounds only the margin is recorded.
    if (const std::optional<Bounds> b = bounds())
        moveOutline(margin.value_or(0) - b->minX, 0);
    leftMargin_ = margin;
}

void Glyph::setRightMargin(std::optional<double> margin)
{
    if (margin && !std::isfinite(*margin))
        return;
    if (margin == rightMargin_)
        return;
    rightMargin_ = margin;
}

Glyph Glyph::scaled(double factor) const
{
    // A factor of 1 returns an exact copy and skips rebuilding the path.
    if (factor == 1)
        return *this;
    Glyph g = *this;
    // Margins scale with the outline about x = 0, so the left edge stays on the left margin: 10
    // and 10 become 20 and 20 at factor 2. Absent margins stay absent.
    if (g.leftMargin_)
        *g.leftMargin_ *= factor;
    if (g.rightMargin_)
        *g.rightMargin_ *= factor;
    g.ascender_ *= factor;
    g.descender_ *= factor;
    g.pointSize_ *= factor;
    g.path_ = path_.scaled(factor);
    g.contours_ = g.path_.subpaths();
    const GkAffineTransform s = GkAffineTransformMakeScale(factor, factor);
    g.anchors_ = anchors_.applying(s);
    for (AttachmentMetadata &m : g.drawAttachmentData_)
        m = m.applying(s);
    return g;
}

Glyph Glyph::rounded() const
{
    Glyph g = *this;
    g.path_ = Path::rounding(path_.path(), path_.clipStrokeKeyframes());
    // Taken from the rounded path, so that the contours and the outline share the same
    // coordinates.
    g.contours_ = g.path_.subpaths();
    g.anchors_ = anchors_.rounded();
    if (g.leftMargin_)
        g.leftMargin_ = roundedMargin(*g.leftMargin_);
    if (g.rightMargin_)
        g.rightMargin_ = roundedMargin(*g.rightMargin_);
    return g;
}

std::optional<Glyph> Glyph::copyApplyingMargins(std::optional<double> left, std::optional<double> right) const
{
    // Goes through build, so an empty outline or a margin that is not finite gives none, and the
    // anchors shift with the outline.
    return build(path_, left, right, anchors_, pointSize_);
}

} // namespace VexillaLib
