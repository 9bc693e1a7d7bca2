// What a browser's cells play: the inspector's animation request, on the
// window's frame clock, each cell from the moment the request was taken up.
// The request plays on the cells selected when it was taken up; the others
// are told to stop (they are drawn still). Only cells painted while it runs
// get a playback, so only cells on screen animate; the clock's frames are taken only while a painted cell still moves
// (and for the first frame) and the browser is shown, and never without a
// request that plays.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/views/SymbolPlayback.h"
#include "platform/app/Publisher.h"

#include <QRectF>
#include <QRegion>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

class QPainter;

namespace TessaryShared {
class AnimationClock;
} // namespace TessaryShared

namespace Tessary {

class CellAnimation {
public:
    // `repaint` asks the browser to paint that part of its view again: the
    // cells that moved in the last frame, or everything when empty.
    explicit CellAnimation(std::function<void(const QRegion &)> repaint);
    ~CellAnimation();
    CellAnimation(const CellAnimation &) = delete;
    CellAnimation &operator=(const CellAnimation &) = delete;

    // None plays nothing: every cell is drawn still.
    void setFrameClock(TessaryShared::AnimationClock *clock);
    TessaryShared::AnimationClock *frameClock() const { return clock_; }
    // Takes up the request when its identifier is new: a play starts now on
    // the selected cells, a stop draws every cell still.
    void follow(const TessaryShared::SymbolAnimationRequest &request, const std::unordered_set<SymbolKey> &selected);
    // Whether the request taken up plays on the symbol's cell.
    bool plays(const SymbolKey &key) const { return start_ && playing_.contains(key); }
    // The cells' renderer, metrics or symbols changed: playbacks are made anew.
    void forgetPlaybacks() { playbacks_.clear(); }
    // The browser came on screen or left it.
    void setShown(bool shown);

    // Draws the symbol into `tile` (painter coordinates) as of now when its
    // animation runs; false when the caller draws the cell still.
    bool draw(QPainter &painter, const TskSymbol &symbol, const QRectF &tile,
              const TessaryShared::AnySymbolRenderer &renderer, const TessaryShared::SymbolRenderingMetrics &metrics);

    bool holdsFrameSubscription() const { return subscription_.isActive(); }
    // How many cells have a playback made for them.
    std::size_t playingCellCount() const { return playbacks_.size(); }

private:
    // A painted cell's playback, made once for it: every frame draws through it.
    struct Cell {
        std::optional<TessaryShared::SymbolPlayback> playback;
        std::shared_ptr<TessaryShared::DrawCache> drawCache;
    };
    const Cell *cell(const TskSymbol &symbol, const TessaryShared::AnySymbolRenderer &renderer,
                     const TessaryShared::SymbolRenderingMetrics &metrics);
    void updateSubscription();

    std::function<void(const QRegion &)> repaint_;
    // Where the cells that moved were drawn since the last frame (device
    // coordinates of the painter they were drawn with).
    QRegion movedArea_;
    TessaryShared::AnimationClock *clock_ = nullptr;
    std::optional<TessaryShared::SymbolAnimationRequest> request_;
    std::optional<double> start_;
    std::unordered_map<SymbolKey, Cell> playbacks_;
    // The cells the request plays on.
    std::unordered_set<SymbolKey> playing_;
    bool shown_ = false;
    // The next frame is the first since the animation started or came back
    // on screen.
    bool firstFrame_ = false;
    Platform::Cancellable subscription_;
};

} // namespace Tessary
