#include "Tessary/browser/CellAnimation.h"

#include "TessaryShared/views/AnimationClock.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace Tessary {

using TessaryShared::SystemAppearance;

CellAnimation::CellAnimation(std::function<void(const QRegion &)> repaint) : repaint_(std::move(repaint)) {}

CellAnimation::~CellAnimation() = default;

void CellAnimation::setFrameClock(TessaryShared::AnimationClock *clock)
{
    subscription_.cancel();
    clock_ = clock;
    request_.reset();
    start_.reset();
    playbacks_.clear();
    playing_.clear();
}

void CellAnimation::follow(const TessaryShared::SymbolAnimationRequest &request, const std::unordered_set<SymbolKey> &selected)
{
    if (!clock_ || (request_ && request_->id == request.id))
        return;
    request_ = request;
    playbacks_.clear();
    start_.reset();
    playing_.clear();
    if (!request.action.isStop() && !selected.empty()) {
        start_ = clock_->now();
        playing_ = selected;
    }
    firstFrame_ = true;
    movedArea_ = QRegion();
    updateSubscription();
    repaint_(QRegion());
}

void CellAnimation::setShown(bool shown)
{
    shown_ = shown;
    // Cells that come back on screen pick the animation up where it is now.
    firstFrame_ = true;
    updateSubscription();
}

void CellAnimation::updateSubscription()
{
    if (!clock_ || !start_ || !shown_) {
        subscription_.cancel();
        return;
    }
    if (subscription_.isActive())
        return;
    subscription_ = clock_->subscribe([this](double now) {
        // The cells painted so far tell whether another frame is needed (the
        // first frame is always drawn); the frame after the last movement
        // draws them still. A cell painted later while it moves asks again.
        const double elapsed = now - start_.value_or(now);
        const bool moving =
            firstFrame_ || std::any_of(playbacks_.begin(), playbacks_.end(), [elapsed](const auto &entry) {
                return entry.second.playback && entry.second.playback->runsAt(elapsed);
            });
        // Only the cells that moved are painted again; the first frame paints all.
        const QRegion area = firstFrame_ ? QRegion() : std::exchange(movedArea_, QRegion());
        firstFrame_ = false;
        repaint_(area);
        if (!moving)
            subscription_.cancel();
    });
}

const CellAnimation::Cell *CellAnimation::cell(const TskSymbol &symbol,
                                               const TessaryShared::AnySymbolRenderer &renderer,
                                               const TessaryShared::SymbolRenderingMetrics &metrics)
{
    const SymbolKey key = symbol.symbolKey();
    if (auto found = playbacks_.find(key); found != playbacks_.end())
        return &found->second;
    const TessaryShared::RenderableSymbolSnapshot snapshot = symbol.snapshot();
    auto info = renderer.render(snapshot, metrics);
    if (!info)
        return nullptr;
    auto playback = TessaryShared::SymbolPlayback::make(*info, *request_, renderer, metrics, snapshot.drawCache());
    return &playbacks_.emplace(key, Cell{std::move(playback), snapshot.drawCache()}).first->second;
}

bool CellAnimation::draw(QPainter &painter, const TskSymbol &symbol, const QRectF &tile,
                         const TessaryShared::AnySymbolRenderer &renderer,
                         const TessaryShared::SymbolRenderingMetrics &metrics)
{
    // The selection names the shown symbols; a cell draws its composite twin.
    if (!clock_ || !start_ ||
        !(playing_.contains(symbol.symbolKey()) || playing_.contains(symbol.nonComposite()->symbolKey())))
        return false;
    // Cells are being painted: from now on they alone say whether frames go on.
    firstFrame_ = false;
    const double elapsed = clock_->now() - *start_;
    const Cell *playing = cell(symbol, renderer, metrics);
    if (!playing || !playing->playback || !playing->playback->runsAt(elapsed))
        return false;
    if (!subscription_.isActive())
        updateSubscription();
    // Straight onto the browser: the drawing's layers cover what the symbol
    // reaches, within the tile.
    painter.save();
    painter.translate(tile.topLeft());
    playing->playback->drawFrame(painter, QRectF(QPointF(), tile.size()), elapsed, SystemAppearance::current().mode,
                                 0, playing->drawCache);
    painter.restore();
    movedArea_ += painter.transform().mapRect(tile).toAlignedRect();
    return true;
}

} // namespace Tessary
