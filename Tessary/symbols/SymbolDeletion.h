// One deletion of custom symbols, together with the symbols derived from
// them, whose file work runs off the main thread: how far it has come, a way
// to stop it, and its outcome, told on the main thread. The window shows its
// progress (with Cancel) while it runs and refreshes its symbols once it
// has finished.
#pragma once

#include "platform/app/Publisher.h"
#include "platform/support/Uuid.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Tessary {

class SymbolDeletion : public std::enable_shared_from_this<SymbolDeletion> {
public:
    struct Outcome {
        // In the order they went; one undo step brings them all back.
        std::vector<Platform::Uuid> deleted;
        // Packages that could not be removed (a read-only library); they stay
        // listed.
        std::vector<Platform::Uuid> failed;
        // Stopped before the end: the symbols not reached yet stay.
        bool cancelled = false;
    };

    explicit SymbolDeletion(std::size_t total) : total_(total) {}
    SymbolDeletion(const SymbolDeletion &) = delete;
    SymbolDeletion &operator=(const SymbolDeletion &) = delete;

    // The number of symbols to delete, dependants included.
    std::size_t total() const { return total_; }
    // How many have been dealt with so far; any thread.
    std::size_t completed() const { return completed_.load(); }

    // Asks the work to stop before the next symbol; any thread.
    void cancel() { cancelRequested_ = true; }
    bool isCancelRequested() const { return cancelRequested_.load(); }

    // Main thread: the outcome once the work has finished.
    const std::optional<Outcome> &outcome() const { return outcome_; }
    bool isFinished() const { return outcome_.has_value(); }

    // Sent on the main thread: completed() as it grows (values that pile up
    // while the main thread is busy arrive as one), then the outcome once.
    const Platform::Subject<std::size_t> &progress() const { return progress_; }
    const Platform::Subject<Outcome> &finished() const { return finished_; }

    // For the library doing the work, which holds the deletion by a shared
    // pointer. One more symbol dealt with; any thread.
    void advance();
    // The work has ended; main thread.
    void finish(Outcome outcome);

private:
    const std::size_t total_;
    std::atomic<std::size_t> completed_{0};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> progressPosted_{false};
    std::optional<Outcome> outcome_;
    Platform::Subject<std::size_t> progress_;
    Platform::Subject<Outcome> finished_;
};

} // namespace Tessary
