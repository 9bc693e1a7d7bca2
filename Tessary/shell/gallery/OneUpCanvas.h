// The gallery's one-up canvas: one symbol drawn large, sized to the canvas and
// playing the window's animation, with the layout guides while they are on. A
// derived symbol also shows its previews per weight at the top, and its
// component can be dragged into place for the master of the weight shown;
// each drag is one undo step.
#pragma once

#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/animation/SymbolAnimationRequest.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/views/Binding.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

namespace TessaryShared {
class AnimationClock;
class LayoutGuides;
class SymbolPreviews;
class SymbolView;
} // namespace TessaryShared

namespace Tessary {

namespace OneUpCanvasGeometry {
// Three quarters of the canvas's smaller side; 0 for a canvas without area.
double pointSize(QSizeF canvas);
SymbolRenderingMetrics metrics(TessaryShared::HaldenWeight weight, QSizeF canvas);
} // namespace OneUpCanvasGeometry

// One drag of a derived symbol's component. The symbol's undo registration is
// held off while the drag moves the component and turned back on however the
// drag ends (ended, cancelled, or the drag object gone), leaving one undo
// step that puts the positioning back where the drag found it.
class DerivedSymbolDrag {
public:
    // `symbolToView` places the symbol in the canvas; its inverse takes drag
    // locations back into symbol coordinates.
    DerivedSymbolDrag(std::shared_ptr<DerivedSymbol> symbol, SymbolRenderingMetrics metrics,
                      GkAffineTransform symbolToView, TessaryShared::Binding<bool> showLayoutGuides);
    ~DerivedSymbolDrag();
    DerivedSymbolDrag(const DerivedSymbolDrag &) = delete;
    DerivedSymbolDrag &operator=(const DerivedSymbolDrag &) = delete;

    // Regular always; ultralight and black while their override is on.
    static bool isDragEnabled(const DerivedSymbol &symbol, TessaryShared::HaldenWeight weight);

    // A drag that started at `start` is now at `location` (view coordinates).
    void changed(QPointF start, QPointF location);
    void ended();
    void cancelled();
    bool isActive() const { return active_; }

private:
    void finish();

    std::shared_ptr<DerivedSymbol> symbol_;
    SymbolRenderingMetrics metrics_;
    GkAffineTransform viewToSymbol_;
    TessaryShared::Binding<bool> showLayoutGuides_;
    std::optional<GkPoint> lastDragPoint_;
    bool active_ = false;
};

class OneUpSymbolCanvas final : public QWidget {
public:
    OneUpSymbolCanvas(TessaryShared::RenderingModel renderingModel, TessaryShared::Binding<TessaryShared::HaldenWeight> weight,
                      TessaryShared::Binding<bool> showLayoutGuides, QWidget *parent = nullptr);
    ~OneUpSymbolCanvas() override;

    // None leaves the canvas empty (its background remains).
    void setSymbol(TskSymbolPtr symbol);
    const TskSymbolPtr &symbol() const { return symbol_; }
    void setRenderingModel(TessaryShared::RenderingModel model);
    void setAnimationRequest(TessaryShared::SymbolAnimationRequest request);
    // The window's frame clock for the canvas's symbol view.
    void setFrameClock(TessaryShared::AnimationClock *clock);

    SymbolRenderingMetrics metrics() const;
    // Symbol coordinates to canvas coordinates; identity without a symbol.
    GkAffineTransform symbolToView() const;
    TessaryShared::SymbolView *symbolView() const { return view_; }
    TessaryShared::SymbolPreviews *previews() const { return previews_; }
    // The metrics rectangle's guides over the symbol, shown while the
    // window's layout guides are on.
    TessaryShared::LayoutGuides *layoutGuides() const { return guides_; }
    const DerivedSymbolDrag *drag() const { return drag_.get(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void reread();
    void cancelDrag();

    TessaryShared::RenderingModel renderingModel_;
    TessaryShared::Binding<TessaryShared::HaldenWeight> weight_;
    TessaryShared::Binding<bool> showLayoutGuides_;
    TskSymbolPtr symbol_;
    TessaryShared::SymbolAnimationRequest request_ = TessaryShared::SymbolAnimationRequest::defaultValue();
    TessaryShared::AnimationClock *clock_ = nullptr;
    TessaryShared::SymbolView *view_ = nullptr;
    TessaryShared::SymbolPreviews *previews_ = nullptr;
    TessaryShared::LayoutGuides *guides_ = nullptr;
    std::unique_ptr<DerivedSymbolDrag> drag_;
    QPointF dragStart_;
    TessaryShared::ModelWatcher watcher_;
    Platform::Cancellable symbolSink_;
};

} // namespace Tessary
