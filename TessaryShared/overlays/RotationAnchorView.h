// The rotation anchor over the canvas: a cross-hair at the anchor of the
// weight shown, while the user shows anchors and the symbol has one. It can
// be dragged (snapping along x and y to path vertices while those are shown,
// with a dot and a line to each vertex it snaps to) and typed in through a
// small panel opened by a double click or a Control-click. Every drag and
// every entry is one undo step.
#pragma once

#include "TessaryShared/overlays/SymbolOverlayContext.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/views/Binding.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QVariantAnimation;

namespace TessaryShared {

class NumberFormatter;
class AnchorCircleView;

// The cross-hair glyph, in the accent colour with a soft shadow.
namespace AnchorScopeView {
inline constexpr double side = 14;
void paint(QPainter &painter, QPointF centre, double opacity = 1);
} // namespace AnchorScopeView

// The anchor's fields: X and Y in the units of a symbol drawn at 100 points.
// An entry that is a finite number is handed to updateValue when editing a
// field ends with a changed value; anything else puts the field back. Return
// closes the panel.
class RotationAnchorPopover final : public QFrame {
public:
    static constexpr int fieldWidth = 75;

    RotationAnchorPopover(GkPoint point, std::function<void(GkPoint)> updateValue, QWidget *parent = nullptr);
    ~RotationAnchorPopover() override;

    QLineEdit *xField() const { return xField_; }
    QLineEdit *yField() const { return yField_; }
    GkPoint point() const { return point_.get(); }

private:
    void commit(QLineEdit *field, const Binding<double> &coordinate);
    void reread();

    State<GkPoint> point_;
    std::function<void(GkPoint)> updateValue_;
    std::unique_ptr<NumberFormatter> formatter_;
    QLineEdit *xField_;
    QLineEdit *yField_;
    Binding<double> x_;
    Binding<double> y_;
    ModelWatcher watcher_;
};

// The anchor layer: the snapping guides (it takes no clicks itself) and the
// draggable cross-hair, which it keeps as a child of its own parent.
class RotationPointView final : public QWidget {
public:
    RotationPointView(std::shared_ptr<SymbolOverlayViewModel> viewModel, SymbolOverlayContext context,
                      QWidget *parent);
    ~RotationPointView() override;

    void setContext(SymbolOverlayContext context);
    const SymbolOverlayContext &context() const { return context_; }
    // Reads the anchor again (after the symbol or the model changed).
    void refresh();

    std::optional<RotationAnchorBinding> rPointBinding() const;
    // The anchor in overlay coordinates; (0, 0) without a binding.
    QPointF transformedPoint() const;
    // Whether the anchor is drawn: anchors shown and the symbol has one.
    bool showsAnchor() const { return shown_; }
    const std::optional<GkPoint> &snappedXPoint() const { return snappedXPoint_; }
    const std::optional<GkPoint> &snappedYPoint() const { return snappedYPoint_; }
    void setSnappedPoints(std::optional<GkPoint> x, std::optional<GkPoint> y);
    AnchorCircleView *anchorCircle() const { return anchorCircle_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
    SymbolOverlayContext context_;
    std::optional<GkPoint> snappedXPoint_;
    std::optional<GkPoint> snappedYPoint_;
    bool shown_ = false;
    QPointer<AnchorCircleView> anchorCircle_;
    ModelWatcher watcher_;
};

// The draggable cross-hair. A drag starts 10 points from the press.
class AnchorCircleView final : public QWidget {
public:
    static constexpr int padding = 8;
    static constexpr double minimumDragDistance = 10;
    static constexpr int appearMilliseconds = 250;

    AnchorCircleView(std::shared_ptr<SymbolOverlayViewModel> viewModel, RotationPointView &owner,
                     QWidget *parent);
    ~AnchorCircleView() override;

    // Centres the cross-hair on a point of its parent.
    void placeAt(QPointF transformedPoint);
    // The open panel of fields, if any.
    RotationAnchorPopover *popover() const { return popover_; }
    void showPopover();
    bool isDragging() const { return dragging_; }
    // How far the glyph has grown in as it appeared (1: fully there).
    double appearance() const { return appearance_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The pointer in the drag's coordinate space.
    QPointF spacePoint(const QMouseEvent &event) const;
    void dragChanged(QPointF location);
    void dragEnded();

    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
    RotationPointView &owner_;
    std::optional<QPointF> pressLocation_;
    bool controlClick_ = false;
    bool dragging_ = false;
    std::optional<GkPoint> anchorBeforeDrag_;
    QPointer<RotationAnchorPopover> popover_;
    double appearance_ = 1;
    QVariantAnimation *appear_;
};

} // namespace TessaryShared
