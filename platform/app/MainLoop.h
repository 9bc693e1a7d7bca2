// Work for a later turn of the application's main event loop.
//
// While a Qt application object exists, posted work is queued to it and runs
// on the main thread once the loop turns. Without one (models tested without
// an event loop, tools that have no loop) posted work waits until
// runPending() is called, which stands in for one turn of the loop, or until
// an application exists and work is posted again.
#pragma once

#include <cstddef>
#include <functional>

namespace Platform::MainLoop {

// Queues work for a later turn; safe to call from any thread.
void post(std::function<void()> work);

// Without an application: runs the work posted so far, in order, and returns
// how much ran; work posted meanwhile waits for the next call. With an
// application it runs nothing (the event loop does).
std::size_t runPending();

} // namespace Platform::MainLoop
