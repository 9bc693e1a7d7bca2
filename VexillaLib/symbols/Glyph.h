// One outline of a symbol at one configuration, with its margins, metrics,
// composition anchors, animation anchors and slash line.
//
// Coordinates are y-up with the baseline at 0; the advance box runs from x = 0
// to xAdvance(). The left edge of the outline always sits at the left margin
// (at 0 without one), so changing the left margin moves the outline and
// changing the right margin changes only the advance. Metrics follow an em of
// 2048 units at pointSize.
#pragma once

#include "VexillaLib/paths/Anchor.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/symbols/RawGlyph.h"
#include "VexillaLib/symbols/SlashGuide.h"
#include "VexillaLib/symbols/Symbol.h"

#include "VexillaLib/layers/CSSClassType.h"
#include "VexillaLib/paths/Path.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VexillaLib {

class LayerTree;
struct SVGNode;

class Glyph {
public:
    struct ContourRelationships;
    struct MappedPath;
    struct IndexPair;

    // Outline bounds (tight: the curves, not their control points).
    struct Bounds {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        double width() const { return maxX - minX; }
        double height() const { return maxY - minY; }
        double midY() const { return minY + height() / 2; }
    };
    // None for a path without points (or with coordinates that are not finite).
    static std::optional<Bounds> boundsOf(GkPathRef path);

    // Builders. Each is absent for an empty outline or a margin that is
    // infinite or NaN. The outline moves so that its left edge sits at the left
    // margin (0 without one); the anchor store moves with it.
    static std::optional<Glyph> make(GkPathRef path, std::optional<double> leftMargin,
                                     std::optional<double> rightMargin, const CompositionAnchorStore &anchors,
                                     double pointSize);
    // The outline is the paths joined, each one's keyframes kept on its subpaths.
    static std::optional<Glyph> make(std::span<const Path> paths, std::optional<double> leftMargin,
                                     std::optional<double> rightMargin, const CompositionAnchorStore &anchors,
                                     double pointSize);
    // Margins taken from where the outline lies within the advance; the outline
    // does not move. The anchor is not used. Absent for an empty outline.
    static std::optional<Glyph> make(GkPathRef path, double advance, std::optional<Gk::Point> anchor,
                                     double pointSize);
    // Absent when the raw path rebuilds to an empty outline; throws
    // PathCodingError when its elements need more points than it holds. Both
    // margins come back present.
    static std::optional<Glyph> fromRaw(const RawGlyph &raw);

    RawGlyph raw() const;
    // Throws SymbolDecodingError (also for an empty outline) or PathCodingError.
    static Glyph decode(const Coding::Json &json);
    Coding::Json encode() const { return raw().encode(); }

    // Reading.
    const Path &path() const { return path_; }
    const std::vector<Path> &contours() const { return contours_; }
    std::int64_t numContours() const { return static_cast<std::int64_t>(contours_.size()); }
    Platform::GkPathPtr gkPath() const { return path_.gkPath(); }
    std::optional<Bounds> bounds() const { return boundsOf(path_.path()); }
    const std::optional<double> &leftMargin() const { return leftMargin_; }
    const std::optional<double> &rightMargin() const { return rightMargin_; }
    double xAdvance() const;
    double ascender() const { return ascender_; }
    double descender() const { return descender_; }
    double pointSize() const { return pointSize_; }
    double capHeight() const { return pointSize_ * 1443.0 / 2048.0; }

    const std::optional<Anchor> &rotateAnchor() const { return rotateAnchor_; }
    const std::vector<AttachmentMetadata> &drawAttachmentData() const { return drawAttachmentData_; }
    const CompositionAnchorStore &anchors() const { return anchors_; }
    const std::optional<SlashGuide> &slash() const { return slash_; }

    // Plain setters: nothing else changes.
    void setRotateAnchor(std::optional<Anchor> anchor) { rotateAnchor_ = std::move(anchor); }
    void setDrawAttachmentData(std::vector<AttachmentMetadata> data) { drawAttachmentData_ = std::move(data); }
    void setAnchors(CompositionAnchorStore anchors) { anchors_ = std::move(anchors); }
    void setSlash(std::optional<SlashGuide> slash) { slash_ = std::move(slash); }

    // A new left margin moves the outline (and anchor store and slash line) so
    // that its left edge sits there; none moves it to 0. A new right margin
    // changes only the advance. Infinite or NaN values are ignored.
    void setLeftMargin(std::optional<double> margin);
    void setRightMargin(std::optional<double> margin);

    // For the library's own builders: replaces the outline and recomputes the contours.
    void setPath(Path path);

    Glyph scaled(double factor) const;
    // Outline, anchor store and margins rounded half away from zero.
    Glyph rounded() const;
    // This outline rebuilt with new margins: no rotate anchor, attachment data
    // or slash line; metrics recomputed from the point size.
    std::optional<Glyph> copyApplyingMargins(std::optional<double> left, std::optional<double> right) const;

    // Contours, by their index in contours().
    // A copy of one contour; none for an index outside the glyph.
    std::optional<Platform::GkPathPtr> contour(std::int64_t index) const;
    // The listed contours in list order (repeats allowed, unknown indices skipped).
    Platform::GkPathPtr contoursGkPath(std::span<const std::int64_t> indices) const;
    // The same as a Path carrying the contours' keyframes.
    Path contours(std::span<const std::int64_t> indices) const;
    // Keeps the contours in indices (advance kept); old index -> new index.
    std::map<std::int64_t, std::int64_t> keepContours(const std::set<std::int64_t> &indices);

    // Composition; the advance stays as it is.
    // Appends other's outline and keyframes (scaled to this point size first).
    void append(const Glyph &other, std::optional<GkAffineTransform> transform = std::nullopt);
    void append(const Path &path, std::optional<GkAffineTransform> transform = std::nullopt);
    Glyph translated(double x, double y) const;
    // Centres other on the unit point (x, y) of this glyph.
    void attach(const Glyph &other, double x, double y);

    // x over the advance box, y over the outline's bounds (upwards).
    Gk::Point unitPoint(double x, double y) const;
    std::pair<double, double> resolveUnitPoint(Gk::Point point) const;
    // Fractions: x over the advance, y downwards from the cap height (1 is the baseline).
    void applyFractionalRotateAnchor(const Anchor &fractions);
    void applyFractionalDrawAttachmentData(const std::vector<AttachmentMetadata> &fractions);

    // Slash geometry.
    // Capsule-shaped contours among indices get keyframes that draw them from
    // their left end to their right end; other contours stay as they are.
    void synthesizeSlashKeyframes(const std::set<std::int64_t> &indices);
    // The silhouette grown by a weight-dependent round stroke, followed by this
    // glyph's own contours; with the number of eraser contours in front.
    std::pair<std::int64_t, Glyph> eraserStroke(Symbol::Weight weight) const;

    // The glyph drawn flat in one rendering mode: each layer of the tree that
    // takes part in the mode filled with its colour, clear-behind layers
    // knocking their shape out of the layers before them. Without a tree (or
    // when no layer takes part) the whole outline is drawn once, in the SVG
    // with its keyframes as "data-clipstroke-keyframes". The picture is the
    // outline's bounds: SVG text of that size (y down), or a one-page PDF whose
    // media box has its origin at (0, -height) (y up).
    std::string asSVG(const LayerTree *tree, SVGRenderingMode mode) const;
    std::string asPDF(const LayerTree *tree, SVGRenderingMode mode) const;
    // The contours as template path nodes: order first, then every other contour
    // in ascending order; consecutive contours whose layer classes agree in all
    // three modes share a node. Defined in GlyphLayers.h (template writer only).
    template <class Provider>
    std::vector<SVGNode> layers(const Provider &provider, std::span<const std::int64_t> order) const;

    friend bool operator==(const Glyph &, const Glyph &) = default;

private:
    struct _Layer {
        Path path;         // no keyframes
        std::string color; // "#RRGGBB"
    };
    std::vector<_Layer> renderLayers(const LayerTree *tree, SVGRenderingMode mode) const;

    Glyph() = default;
    static std::optional<Glyph> build(Path path, std::optional<double> leftMargin, std::optional<double> rightMargin,
                                      const CompositionAnchorStore &anchors, double pointSize);
    void setMetrics(double pointSize);
    void moveOutline(double dx, double dy);
    void restoreAdvance(double advance);
    Gk::Point centerPoint() const;

    Path path_;
    std::vector<Path> contours_;
    std::optional<Anchor> rotateAnchor_;
    std::vector<AttachmentMetadata> drawAttachmentData_;
    CompositionAnchorStore anchors_;
    std::optional<SlashGuide> slash_;
    std::optional<double> leftMargin_;
    std::optional<double> rightMargin_;
    double ascender_ = 0;
    double descender_ = 0;
    double pointSize_ = 0;
};

// A copy of path moved by (dx, dy); the keyframes come along.
Path translatedPath(const Path &path, double dx, double dy);

} // namespace VexillaLib
