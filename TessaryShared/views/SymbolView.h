// The widget that shows one renderable symbol everywhere: it renders the
// snapshot with its environment's renderer and metrics, and plays animation
// requests on two timers. The outer timer ticks at most once a second while a
// request plays and decides whether the inner, per-frame timer runs; the
// inner timer only repaints. Callers start and stop animations only by
// handing the view a request with a new identifier.
#pragma once

#include "TessaryShared/animation/SymbolAnimation.h"
#include "TessaryShared/animation/SymbolAnimationRequest.h"
#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"
#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "TessaryShared/views/SymbolPlayback.h"
#include "platform/app/Publisher.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace TessaryShared {

class AnimationClock;

// The values a symbol view reads from its surroundings. Copy, change, hand on.
struct SymbolViewEnvironment {
    AnySymbolRenderer symbolRenderer = defaultSymbolRenderer();
    SymbolRenderingMetrics symbolRenderingMetrics = defaultSymbolRenderingMetrics();
    SymbolAnimationRequest symbolAnimationRequest = SymbolAnimationRequest::defaultValue();
    bool explodeSymbols = false;
    bool allowSymbolAnimationOnAppear = false;
    // The colour scheme; none follows the application's current appearance.
    std::optional<SystemAppearance::Mode> colorScheme;

    // Layered monochrome in "labelColor" at 100 %, no threshold, default
    // variable mode; built once.
    static const AnySymbolRenderer &defaultSymbolRenderer();
    // Regular at the application font's point size, medium scale; read once.
    static const SymbolRenderingMetrics &defaultSymbolRenderingMetrics();

    SymbolViewEnvironment withSymbolRenderer(const SymbolRenderer &renderer) const;
    SymbolViewEnvironment withSymbolRenderingMetrics(SymbolRenderingMetrics metrics) const;
    SymbolViewEnvironment withSymbolRenderingPointSize(double pointSize) const;
    SymbolViewEnvironment withSymbolRenderingWeight(HaldenWeight weight) const;
    SymbolViewEnvironment withSymbolRenderingScale(HaldenScale scale) const;
    SymbolViewEnvironment withSymbolAnimationRequest(SymbolAnimationRequest request) const;

    SystemAppearance::Mode effectiveColorScheme() const;
};

// How views report the rendering information up to their ancestors: the last
// present value wins.
struct SymbolRenderingInfoPreferenceKey {
    using Value = std::optional<SymbolRenderingInfo>;
    static Value defaultValue() { return std::nullopt; }
    static void reduce(Value &value, Value nextValue)
    {
        if (nextValue)
            value = std::move(nextValue);
    }
};

class SymbolView : public QWidget {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    explicit SymbolView(RenderableSymbolSnapshot snapshot, QWidget *parent = nullptr);
    // The environment's request is the initial value: it starts playback
    // only on coming on screen, and only where that is allowed.
    SymbolView(RenderableSymbolSnapshot snapshot, SymbolViewEnvironment environment, QWidget *parent = nullptr);
    ~SymbolView() override;

    const RenderableSymbolSnapshot &snapshot() const { return snapshot_; }
    void setSnapshot(RenderableSymbolSnapshot snapshot);

    const SymbolViewEnvironment &environment() const { return environment_; }
    // A request whose identifier differs from the current one restarts
    // playback at 0, whatever allowSymbolAnimationOnAppear says.
    void setEnvironment(SymbolViewEnvironment environment);
    // Both at once, rendered once.
    void setSnapshotAndEnvironment(RenderableSymbolSnapshot snapshot, SymbolViewEnvironment environment);
    void setSymbolRenderer(const SymbolRenderer &renderer);
    void setSymbolRenderingMetrics(SymbolRenderingMetrics metrics);
    void setSymbolAnimationRequest(SymbolAnimationRequest request);
    // With a transition duration the exploded view moves to its new ratio
    // over that many seconds, easing in and out; without one it jumps.
    void setExplodeSymbols(bool explode, double transitionDuration = 0);
    void setAllowSymbolAnimationOnAppear(bool allow);

    // Replaces the clock (tests step time by hand).
    void setClock(Clock clock);
    // Plays on the window's frame clock instead of timers of its own: the
    // view reads the clock's time and holds a frame subscription only while
    // it is on screen and its animation runs. The clock outlives the view;
    // none goes back to the view's own timers and steady time.
    void setFrameClock(AnimationClock *clock);
    bool holdsFrameSubscription() const { return frameSubscription_.isActive(); }
    double now() const { return clock_(); }

    // The symbol as rendered for this view; none leaves the view empty.
    const std::optional<SymbolRenderingInfo> &renderingInfo() const { return renderingInfo_; }
    // When playback of the current request began.
    std::optional<double> animationStartTime() const { return animationStartTime_; }

    bool isOuterTimelineRunning() const { return outerTimer_.isActive(); }
    bool isInnerTimelineRunning() const { return innerTimer_.isActive(); }
    bool isExplodeTransitionRunning() const { return explodeTimer_.isActive(); }
    // How far the layers are spread apart at a time: 0 flat, 1 exploded.
    double explodeRatio(double at) const;
    // What the outer timer runs: decides at the clock's time whether the
    // inner timeline runs. Callable directly.
    void outerTick();

    // Draws the view's content as of time `at` into a painter over the
    // view's rectangle: background, then the symbols.
    void drawFrame(QPainter &painter, double at) const;

    // Called whenever the rendering information (the preference value)
    // changes.
    std::function<void(const std::optional<SymbolRenderingInfo> &)> onRenderingInfoChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct ExplodeTransition {
        KeyframeValueAnimation<double, double> ratio;
        double startTime = 0;
    };

    void rerender();
    void makeAnimation();
    void restartAt(double time);
    void updateOuterTimeline();
    bool animationRunsAt(double time) const;
    void explodeTick();

    RenderableSymbolSnapshot snapshot_;
    SymbolViewEnvironment environment_;
    Clock clock_;
    std::optional<SymbolRenderingInfo> renderingInfo_;
    std::optional<SymbolPlayback> playback_;
    std::optional<double> animationStartTime_;
    std::optional<ExplodeTransition> explodeTransition_;
    QTimer outerTimer_;
    QTimer innerTimer_;
    QTimer explodeTimer_;
    AnimationClock *frameClock_ = nullptr;
    Platform::Cancellable frameSubscription_;
};

} // namespace TessaryShared
