// Guides over a rendered symbol: the four edges of its metrics rectangle (the
// advance across, from the cap line down to the baseline) drawn as lines
// across the whole view, with "0%" outside the top-leading corner and "100%"
// outside the bottom-trailing one. Canvases paint them over their symbol;
// the widget form lies over another view and never takes the mouse.
//
// Hidden guides keep their geometry and are only fully transparent, so
// showing them moves nothing.
#pragma once

#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <string>

class QPainter;

namespace TessaryShared {

struct LayoutGuideGeometry {
    // The cap line's leading end (0, −capHeight) and the baseline's trailing
    // end (advance, 0), both through the rendering's transform.
    QPointF topLeading;
    QPointF bottomTrailing;

    static LayoutGuideGeometry make(const SymbolRenderingInfo &info);

    // The two vertical lines at the points' x and the two horizontal lines at
    // their y, across the bounds.
    QPainterPath guidePath(const QRectF &bounds) const;
    // Where the labels go: 100 × 100 boxes whose bottom-trailing corner is the
    // first point and whose top-leading corner is the second.
    QRectF zeroLabelBox() const;
    QRectF hundredLabelBox() const;
};

namespace LayoutGuideStyle {
constexpr double lineWidth = 1;
constexpr double lineOpacity = 0.3;
constexpr double labelOpacity = 0.5;
constexpr double labelPadding = 4;
constexpr double labelBoxSide = 100;
// The label texts of the framework's table, each looked up once.
const std::string &zeroLabel();
const std::string &hundredLabel();
} // namespace LayoutGuideStyle

// Paints the guides into the bounds with the colour; shown false paints them
// fully transparent (nothing visible).
void paintLayoutGuides(QPainter &painter, const QRectF &bounds, const LayoutGuideGeometry &geometry, bool shown,
                       const QColor &color);

class LayoutGuides : public QWidget {
public:
    explicit LayoutGuides(QWidget *parent = nullptr);

    bool showLayoutGuides() const { return showLayoutGuides_; }
    void setShowLayoutGuides(bool show);
    // None draws nothing.
    const std::optional<SymbolRenderingInfo> &renderingInfo() const { return renderingInfo_; }
    void setRenderingInfo(std::optional<SymbolRenderingInfo> info);

    // The guides' colour: the accent colour of the current appearance.
    static QColor guideColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool showLayoutGuides_ = false;
    std::optional<SymbolRenderingInfo> renderingInfo_;
};

} // namespace TessaryShared
