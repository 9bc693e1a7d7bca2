// The path vertices over the canvas: a small dot on every on-curve point of
// the outline while the user shows them, hidden while an animation plays and
// faded back in when it ends. A click on a dot selects it (again: clears the
// selection); the selected dot gets a ring and a label with its coordinates
// at 100 points. Clicks beside the dots are left to the widgets beneath.
#pragma once

#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/views/Binding.h"

#include <QSizeF>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QVariantAnimation;

namespace TessaryShared {

// "X:%.2f, Y:%.2f" of the vertex at 100 points, in the C locale whatever the
// user's locale.
std::string vertexLabelText(GkPoint vertex, double pointSize);

// The label of the selected vertex: monospaced digits on a rounded panel.
class PathVertexLabel final : public QWidget {
public:
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 8;
    static constexpr double cornerRadius = 8;

    explicit PathVertexLabel(QWidget *parent = nullptr);

    const QString &text() const { return text_; }
    // Resizes the label to fit.
    void setText(const QString &text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
};

class PathVerticesView final : public QWidget {
public:
    static constexpr double vertexFrame = 10;    // the clickable square of a dot
    static constexpr double vertexDiameter = 6;  // the dot inside it
    static constexpr double labelGap = 6;        // between the label and its vertex
    static constexpr int fadeInMilliseconds = 500;

    PathVerticesView(std::shared_ptr<SymbolOverlayViewModel> viewModel, QWidget *parent = nullptr);
    ~PathVerticesView() override;

    // Vertices in symbol coordinates, the transform from symbol to this
    // widget's coordinates, and the point size the symbol is drawn at.
    void setPathVertices(std::vector<GkPoint> pathVertices);
    void setTransform(const GkAffineTransform &transform);
    void setPointSize(double pointSize);

    const std::vector<GkPoint> &pathVertices() const { return pathVertices_; }
    // Whether the dots are drawn: vertices shown and no animation running.
    bool showsVertices() const;
    // The vertex whose dot is under the point (the frontmost of overlapping dots).
    std::optional<std::int64_t> vertexAt(QPointF point) const;
    // The vertex in this widget's coordinates.
    QPointF viewPoint(std::int64_t index) const;
    PathVertexLabel *label() const { return label_; }
    const QSizeF &vertexLabelSize() const { return vertexLabelSize_.get(); }
    // How opaque the dots are drawn (fading in after an animation).
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Brings the dots and the label up to date with the model.
    void reread();
    void updateLabel();
    void placeLabel();

    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
    std::vector<GkPoint> pathVertices_;
    GkAffineTransform transform_ = GkAffineTransformIdentity;
    double pointSize_ = 100;
    State<QSizeF> vertexLabelSize_;
    PathVertexLabel *label_;
    double opacity_ = 1;
    bool wasAnimating_ = false;
    QVariantAnimation *fadeIn_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
