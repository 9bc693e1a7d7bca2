/*
 * Prepares the symbols of an animation once and then draws them for a given elapsed time, or draws
 * the still symbol instead. make() renders the second symbol if the animator has one, builds the
 * animation from both and passes them to the constructor, which wraps them as frame symbols.
 * drawSymbolFrame() asks runsAt() before it calls drawFrame(), which does not check the time
 * itself. drawFrame() is const yet writes time and appearance into the shared frame symbols, so
 * two draws of one playback must not overlap.
 */
#include "TessaryShared/views/SymbolPlayback.h"

#include "TessaryShared/animation/SymbolAnimator.h"

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TessaryShared {

SymbolPlayback::SymbolPlayback(const SymbolRenderingInfo &info, SymbolAnimation animation,
                               std::optional<SymbolRenderingInfo> second)
    : animation_(std::move(animation))
{
    using SymbolKey = LayerAnimationAdjustments::Request::SymbolKey;
    // Light mode and time 0 are placeholders; drawFrame() sets both before it renders.
    auto add = [this](const SymbolRenderingInfo &each, SymbolKey key) {
        frameSymbols_.push_back(FrameSymbol{
            GraphicsContextRenderableSymbol(each, SystemAppearance::Mode::light,
                                            GraphicsContextRenderableSymbol::Animation{animation_, key, 0}),
            std::make_shared<KeptLayerDrawings>()});
    };
    // The second symbol is added first and so drawn beneath the first, unless invertZOrder
    // reverses the two. With a single symbol the reversal changes nothing.
    if (second)
        add(*second, SymbolKey::second);
    add(info, SymbolKey::first);
    if (animation_.options.invertZOrder)
        std::reverse(frameSymbols_.begin(), frameSymbols_.end());
}

std::optional<SymbolPlayback> SymbolPlayback::make(const SymbolRenderingInfo &info,
                                                   const SymbolAnimationRequest &request,
                                                   const AnySymbolRenderer &renderer,
                                                   const SymbolRenderingMetrics &metrics,
                                                   std::shared_ptr<DrawCache> drawCache)
{
    const AnySymbolAnimator *animator = request.action.animator();
    if (!animator)
        return std::nullopt;
    std::optional<SymbolRenderingInfo> secondInfo;
    if (auto second = animator->secondSymbol())
        secondInfo = renderer.render(*second, metrics);
    SymbolAnimationContext context(info, secondInfo, std::move(drawCache), false);
    SymbolAnimation animation = animator->makeAnimation(context);
    return SymbolPlayback(info, std::move(animation), std::move(secondInfo));
}

// The end counts as running: with a duration of 1.5, 1.5 is still drawn as a frame and 1.6 is not.
// NaN and infinity are refused, even for an endless duration.
bool SymbolPlayback::runsAt(double elapsed) const
{
    return std::isfinite(elapsed) && elapsed <= animation_.runtime.duration();
}

namespace {

// Each symbol composites its layers through a transparency layer of its own,
// so the erasers of one never reach the other; nothing reaches past the
// whole pixels of the area.
template <typename DrawEach>
void drawClipped(QPainter &painter, const QRectF &area, DrawEach drawEach)
{
    // Rounds outwards, so an area from 10.2 to 20.6 is clipped at 10 and 21. The rectangle is
    // already mapped, so the transform is reset while the clip is set and then put back for the
    // drawing. Intersecting keeps a clip the caller has set.
    const QRect reach = painter.worldTransform().mapRect(area).toAlignedRect();
    painter.save();
    const QTransform transform = painter.worldTransform();
    painter.resetTransform();
    painter.setClipRect(reach, Qt::IntersectClip);
    painter.setWorldTransform(transform);
    drawEach();
    painter.restore();
}

} // namespace

void SymbolPlayback::drawFrame(QPainter &painter, const QRectF &area, double elapsed, SystemAppearance::Mode scheme,
                               double explodeRatio, const std::shared_ptr<DrawCache> &drawCache) const
{
    drawClipped(painter, area, [&] {
        for (FrameSymbol &each : frameSymbols_) {
            each.symbol.defaultSystemAppearanceMode = scheme;
            each.symbol.animation->time = elapsed;
            if (auto drawn = each.symbol.renderOffscreen(painter, explodeRatio, drawCache, each.kept.get()))
                drawn->draw(painter);
        }
    });
}

void drawSymbolFrame(QPainter &painter, const QRectF &area, const SymbolRenderingInfo &info,
                     const SymbolPlayback *playback, std::optional<double> elapsed, SystemAppearance::Mode scheme,
                     double explodeRatio, const std::shared_ptr<DrawCache> &drawCache)
{
    if (playback && elapsed && playback->runsAt(*elapsed)) {
        playback->drawFrame(painter, area, *elapsed, scheme, explodeRatio, drawCache);
        return;
    }
    const GraphicsContextRenderableSymbol still(info, scheme);
    drawClipped(painter, area, [&] { still.render(painter, explodeRatio, drawCache); });
}

} // namespace TessaryShared
