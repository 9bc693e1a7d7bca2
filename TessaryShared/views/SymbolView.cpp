#include "TessaryShared/views/SymbolView.h"

#include "TessaryShared/views/AnimationClock.h"

#include "TessaryShared/rendering/ModeRenderers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace TessaryShared {

namespace {

constexpr int outerIntervalMilliseconds = 1000;
// About one display frame.
constexpr int innerIntervalMilliseconds = 16;
// Where no application font says otherwise.
constexpr double fallbackSystemFontSize = 13;
// The exploded view eases in and out of its new ratio.
constexpr SymbolAnimationCurvePoints explodeTransitionCurve(0.42, 0, 0.58, 1);

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

const AnySymbolRenderer &SymbolViewEnvironment::defaultSymbolRenderer()
{
    static const AnySymbolRenderer renderer = [] {
        ColorDescriptor base(ColorName::labelColor);
        return AnySymbolRenderer(LayeredMonochromeRenderer(base, std::nullopt, VariableMode::default_));
    }();
    return renderer;
}

const SymbolRenderingMetrics &SymbolViewEnvironment::defaultSymbolRenderingMetrics()
{
    static const SymbolRenderingMetrics metrics = [] {
        double pointSize = fallbackSystemFontSize;
        if (QGuiApplication::instance()) {
            const double fontSize = QGuiApplication::font().pointSizeF();
            if (std::isfinite(fontSize) && fontSize > 0)
                pointSize = fontSize;
        }
        return SymbolRenderingMetrics(HaldenWeight::regular, pointSize, HaldenScale::medium);
    }();
    return metrics;
}

SymbolViewEnvironment SymbolViewEnvironment::withSymbolRenderer(const SymbolRenderer &renderer) const
{
    SymbolViewEnvironment copy = *this;
    copy.symbolRenderer = renderer.eraseToAnySymbolRenderer();
    return copy;
}

SymbolViewEnvironment SymbolViewEnvironment::withSymbolRenderingMetrics(SymbolRenderingMetrics metrics) const
{
    SymbolViewEnvironment copy = *this;
    copy.symbolRenderingMetrics = metrics;
    return copy;
}

SymbolViewEnvironment SymbolViewEnvironment::withSymbolRenderingPointSize(double pointSize) const
{
    SymbolViewEnvironment copy = *this;
    copy.symbolRenderingMetrics.pointSize = pointSize;
    return copy;
}

SymbolViewEnvironment SymbolViewEnvironment::withSymbolRenderingWeight(HaldenWeight weight) const
{
    SymbolViewEnvironment copy = *this;
    copy.symbolRenderingMetrics.weight = weight;
    return copy;
}

SymbolViewEnvironment SymbolViewEnvironment::withSymbolRenderingScale(HaldenScale scale) const
{
    SymbolViewEnvironment copy = *this;
    copy.symbolRenderingMetrics.scale = scale;
    return copy;
}

SymbolViewEnvironment SymbolViewEnvironment::withSymbolAnimationRequest(SymbolAnimationRequest request) const
{
    SymbolViewEnvironment copy = *this;
    copy.symbolAnimationRequest = std::move(request);
    return copy;
}

SystemAppearance::Mode SymbolViewEnvironment::effectiveColorScheme() const
{
    return colorScheme ? *colorScheme : SystemAppearance::current().mode;
}

SymbolView::SymbolView(RenderableSymbolSnapshot snapshot, QWidget *parent)
    : SymbolView(std::move(snapshot), SymbolViewEnvironment(), parent)
{
}

SymbolView::SymbolView(RenderableSymbolSnapshot snapshot, SymbolViewEnvironment environment, QWidget *parent)
    : QWidget(parent), snapshot_(std::move(snapshot)), environment_(std::move(environment)), clock_(steadySeconds)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    outerTimer_.setInterval(outerIntervalMilliseconds);
    innerTimer_.setInterval(innerIntervalMilliseconds);
    QObject::connect(&outerTimer_, &QTimer::timeout, this, [this] { outerTick(); });
    QObject::connect(&innerTimer_, &QTimer::timeout, this, [this] { update(); });
    explodeTimer_.setInterval(innerIntervalMilliseconds);
    QObject::connect(&explodeTimer_, &QTimer::timeout, this, [this] { explodeTick(); });
    rerender();
}

SymbolView::~SymbolView() = default;

void SymbolView::setSnapshot(RenderableSymbolSnapshot snapshot)
{
    snapshot_ = std::move(snapshot);
    rerender();
}

void SymbolView::setEnvironment(SymbolViewEnvironment environment)
{
    setSnapshotAndEnvironment(std::move(snapshot_), std::move(environment));
}

void SymbolView::setSnapshotAndEnvironment(RenderableSymbolSnapshot snapshot, SymbolViewEnvironment environment)
{
    snapshot_ = std::move(snapshot);
    const bool newRequest = environment.symbolAnimationRequest.id != environment_.symbolAnimationRequest.id;
    if (environment.explodeSymbols != environment_.explodeSymbols) {
        explodeTransition_.reset();
        explodeTimer_.stop();
    }
    environment_ = std::move(environment);
    rerender();
    if (newRequest)
        restartAt(now());
    else
        updateOuterTimeline();
}

void SymbolView::setSymbolRenderer(const SymbolRenderer &renderer)
{
    setEnvironment(environment_.withSymbolRenderer(renderer));
}

void SymbolView::setSymbolRenderingMetrics(SymbolRenderingMetrics metrics)
{
    setEnvironment(environment_.withSymbolRenderingMetrics(metrics));
}

void SymbolView::setSymbolAnimationRequest(SymbolAnimationRequest request)
{
    const bool newRequest = request.id != environment_.symbolAnimationRequest.id;
    environment_.symbolAnimationRequest = std::move(request);
    makeAnimation();
    if (newRequest)
        restartAt(now());
    else
        updateOuterTimeline();
    update();
}

void SymbolView::setExplodeSymbols(bool explode, double transitionDuration)
{
    const double time = now();
    const double from = explodeRatio(time);
    environment_.explodeSymbols = explode;
    const double to = explode ? 1 : 0;
    explodeTransition_.reset();
    explodeTimer_.stop();
    if (transitionDuration > 0 && std::isfinite(transitionDuration) && from != to) {
        auto ratio = KeyframeValueAnimation<double, double>(from).animate(to, explodeTransitionCurve, transitionDuration);
        explodeTransition_ = ExplodeTransition{std::move(ratio), time};
        explodeTimer_.start();
    }
    update();
}

double SymbolView::explodeRatio(double at) const
{
    if (explodeTransition_)
        return explodeTransition_->ratio.value(at - explodeTransition_->startTime);
    return environment_.explodeSymbols ? 1 : 0;
}

void SymbolView::explodeTick()
{
    update();
    if (explodeTransition_ && now() - explodeTransition_->startTime <= explodeTransition_->ratio.duration())
        return;
    explodeTransition_.reset();
    explodeTimer_.stop();
}

void SymbolView::setAllowSymbolAnimationOnAppear(bool allow)
{
    environment_.allowSymbolAnimationOnAppear = allow;
}

void SymbolView::setClock(Clock clock)
{
    clock_ = clock ? std::move(clock) : Clock(steadySeconds);
}

void SymbolView::setFrameClock(AnimationClock *clock)
{
    frameSubscription_.cancel();
    outerTimer_.stop();
    innerTimer_.stop();
    frameClock_ = clock;
    if (clock)
        clock_ = [clock] { return clock->now(); };
    else
        clock_ = steadySeconds;
    updateOuterTimeline();
}

void SymbolView::rerender()
{
    renderingInfo_ = environment_.symbolRenderer.render(snapshot_, environment_.symbolRenderingMetrics);
    makeAnimation();
    if (onRenderingInfoChange)
        onRenderingInfoChange(renderingInfo_);
    update();
}

void SymbolView::makeAnimation()
{
    playback_.reset();
    if (renderingInfo_)
        playback_ = SymbolPlayback::make(*renderingInfo_, environment_.symbolAnimationRequest,
                                         environment_.symbolRenderer, environment_.symbolRenderingMetrics,
                                         snapshot_.drawCache());
}

void SymbolView::restartAt(double time)
{
    animationStartTime_ = time;
    updateOuterTimeline();
    update();
}

void SymbolView::updateOuterTimeline()
{
    const auto &request = environment_.symbolAnimationRequest;
    if (request.id.empty() || request.action.isStop() || !isVisible()) {
        outerTimer_.stop();
        innerTimer_.stop();
        frameSubscription_.cancel();
        return;
    }
    if (frameClock_) {
        // Frames only while the animation runs; the last one draws it still.
        if (animationRunsAt(now()) && !frameSubscription_.isActive())
            frameSubscription_ = frameClock_->subscribe([this](double at) {
                if (!animationRunsAt(at))
                    frameSubscription_.cancel();
                update();
            });
        update();
        return;
    }
    if (!outerTimer_.isActive())
        outerTimer_.start();
    // A timeline that starts evaluates its content at once.
    outerTick();
}

bool SymbolView::animationRunsAt(double time) const
{
    return playback_ && animationStartTime_ && playback_->runsAt(time - *animationStartTime_);
}

void SymbolView::outerTick()
{
    if (animationRunsAt(now())) {
        if (!innerTimer_.isActive())
            innerTimer_.start();
    } else {
        // One more still frame for the frames the inner timer would have
        // drawn after the end.
        innerTimer_.stop();
    }
    update();
}

void SymbolView::drawFrame(QPainter &painter, double at) const
{
    if (!renderingInfo_)
        return;
    const SystemAppearance::Mode scheme = environment_.effectiveColorScheme();
    painter.fillRect(rect(), renderingInfo_->backgroundColor.gkColor(scheme).qColor());
    const std::optional<double> elapsed =
        animationStartTime_ ? std::optional<double>(at - *animationStartTime_) : std::nullopt;
    drawSymbolFrame(painter, QRectF(rect()), *renderingInfo_, playback_ ? &*playback_ : nullptr, elapsed, scheme,
                    explodeRatio(at), snapshot_.drawCache());
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFrame(painter, now());
}

void SymbolView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (environment_.allowSymbolAnimationOnAppear)
        animationStartTime_ = now();
    updateOuterTimeline();
}

void SymbolView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    outerTimer_.stop();
    innerTimer_.stop();
    explodeTimer_.stop();
    frameSubscription_.cancel();
}

} // namespace TessaryShared
