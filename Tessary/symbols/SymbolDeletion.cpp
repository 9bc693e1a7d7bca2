/*
 * Counts finished steps on the worker's side and reports them on the main thread with at most one
 * progress message pending.
 */
#include "Tessary/symbols/SymbolDeletion.h"

#include "platform/app/MainLoop.h"

namespace Tessary {

void SymbolDeletion::advance()
{
    ++completed_;
    if (progressPosted_.exchange(true))
        return;
    Platform::MainLoop::post([weak = weak_from_this()] {
        if (const std::shared_ptr<SymbolDeletion> self = weak.lock()) {
            // Cleared before the count is read, so a step that comes after the read posts a new
            // message and is not lost.
            self->progressPosted_ = false;
            self->progress_.send(self->completed());
        }
    });
}

void SymbolDeletion::finish(Outcome outcome)
{
    // Stored first, so receivers already see isFinished() as true.
    outcome_ = std::move(outcome);
    finished_.send(*outcome_);
}

} // namespace Tessary
