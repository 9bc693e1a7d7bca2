/*
 * Picks, edits and measures the contours of a glyph. The editing methods replace the outline while
 * keeping the horizontal advance: they read it first, change the path, then restore it or set the
 * margins to match. The contour list must follow each change of the path, since the index-based
 * methods read from it. Fractions are converted to glyph units against the advance, the bounds or
 * the cap height, depending on the method.
 */
#include "VexillaLib/symbols/Glyph.h"

#include "platform/support/Fatal.h"

#include <cmath>

namespace VexillaLib {

namespace {

bool isContourIndex(std::int64_t index, std::int64_t count) { return index >= 0 && index < count; }

} // namespace

std::optional<Platform::GkPathPtr> Glyph::contour(std::int64_t index) const
{
    if (!isContourIndex(index, numContours()))
        return std::nullopt;
    return contours_[static_cast<std::size_t>(index)].gkPath();
}

Platform::GkPathPtr Glyph::contoursGkPath(std::span<const std::int64_t> indices) const
{
    Platform::GkMutablePathPtr built;
    // Indices out of range are skipped. The given order is kept, and an index given twice adds its
    // contour twice.
    for (std::int64_t i : indices)
        if (isContourIndex(i, numContours()))
            GkPathAddPath(built.get(), nullptr, contours_[static_cast<std::size_t>(i)].path());
    return built.snapshot();
}

Path Glyph::contours(std::span<const std::int64_t> indices) const
{
    Path built;
    for (std::int64_t i : indices)
        if (isContourIndex(i, numContours()))
            built.append(contours_[static_cast<std::size_t>(i)]);
    return built;
}

// Drops the other contours and returns old index to new index: keeping {1, 3} gives {1: 0, 3: 1}.
// The loop runs over the contours, so indices that do not exist are ignored and get no entry.
std::map<std::int64_t, std::int64_t> Glyph::keepContours(const std::set<std::int64_t> &indices)
{
    std::map<std::int64_t, std::int64_t> mapping;
    std::vector<Path> remaining;
    for (std::int64_t i = 0; i < numContours(); ++i) {
        if (!indices.contains(i))
            continue;
        mapping[i] = static_cast<std::int64_t>(remaining.size());
        remaining.push_back(contours_[static_cast<std::size_t>(i)]);
    }
    const double advance = xAdvance();
    setPath(Path::joining(remaining));
    restoreAdvance(advance);
    return mapping;
}

void Glyph::append(const Glyph &other, std::optional<GkAffineTransform> transform)
{
    // Brings the other glyph to this one's point size: 100 against 50 gives a ratio of 2. Scaling
    // comes before the transform, so the transform is in units of this glyph.
    const double ratio = pointSize_ / other.pointSize_;
    // A point size of 0 (or one not finite) gives no usable ratio: no scaling.
    if (ratio != 1 && std::isfinite(ratio) && ratio != 0)
        append(other.scaled(ratio).path_, transform);
    else
        append(other.path_, transform);
}

void Glyph::append(const Path &path, std::optional<GkAffineTransform> transform)
{
    const double advance = xAdvance();
    Path incoming = path;
    if (transform && !path.isEmpty()) {
        Platform::GkPathPtr moved =
            Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path.path(), &*transform));
        // The transformed path is bare geometry, so the keyframes are handed over from the source
        // path.
        incoming = Path::copying(moved.get(), path.clipStrokeKeyframes());
    }
    path_.append(incoming);
    // The contours are split again from the joined path; otherwise indices would still refer to
    // the old list.
    contours_ = path_.subpaths();
    restoreAdvance(advance);
}

Glyph Glyph::translated(double x, double y) const
{
    const double advance = xAdvance();
    Glyph g = *this;
    g.path_ = translatedPath(path_, x, y);
    g.contours_ = g.path_.subpaths();
    g.anchors_ = anchors_.applying(GkAffineTransformMakeTranslation(x, y));
    g.restoreAdvance(advance);
    return g;
}

// The horizontal centre is half the advance, not the middle of the outline; only the vertical one
// comes from the bounds. An advance of 120 and y from 0 to 70 give (60, 35).
Gk::Point Glyph::centerPoint() const
{
    const std::optional<Bounds> b = bounds();
    return {xAdvance() / 2, b ? b->midY() : 0};
}

void Glyph::attach(const Glyph &other, double x, double y)
{
    const double advance = xAdvance();
    Path built = Path::copying(path_.path(), {});
    const Gk::Point c = other.centerPoint();
    // The target point depends on this glyph's bounds, so it is taken before setPath changes them.
    const Gk::Point q = unitPoint(x, y);
    built.append(translatedPath(other.path_, q.x - c.x, q.y - c.y));
    setPath(std::move(built));
    if (const std::optional<Bounds> b = bounds()) {
        // The new margins keep the old advance: with an advance of 120 and an outline from 10 to
        // 130, left is 10 and right is -10, and 10 + 120 - 10 is 120 again.
        leftMargin_ = b->minX;
        rightMargin_ = advance - b->maxX;
    }
}

Gk::Point Glyph::unitPoint(double x, double y) const
{
    const std::optional<Bounds> b = bounds();
    const Bounds box = b.value_or(Bounds{});
    return {x * xAdvance(), box.minY + y * box.height()};
}

// The inverse of unitPoint. It needs an advance and a bounds height other than 0, as both are
// divisors.
std::pair<double, double> Glyph::resolveUnitPoint(Gk::Point point) const
{
    const Bounds box = bounds().value_or(Bounds{});
    return {point.x / xAdvance(), (point.y - box.minY) / box.height()};
}

void Glyph::applyFractionalRotateAnchor(const Anchor &fractions)
{
    const double cap = capHeight();
    // The y fraction runs down from the cap height: with a cap height of 70, 0.25 becomes 70 -
    // 17.5 = 52.5, and 1 lands on y = 0.
    rotateAnchor_ = Anchor(fractions.x() * xAdvance(), cap - fractions.y() * cap);
}

void Glyph::applyFractionalDrawAttachmentData(const std::vector<AttachmentMetadata> &fractions)
{
    const double advance = xAdvance();
    const double cap = capHeight();
    std::vector<AttachmentMetadata> data;
    data.reserve(fractions.size());
    // Anchors are converted as for the rotate anchor, while both progress values pass through
    // unchanged. The new list replaces the old one whole.
    for (const AttachmentMetadata &f : fractions)
        data.push_back({f.progress, f.startProgress, Anchor(f.anchor.x() * advance, cap - f.anchor.y() * cap)});
    drawAttachmentData_ = std::move(data);
}

} // namespace VexillaLib
