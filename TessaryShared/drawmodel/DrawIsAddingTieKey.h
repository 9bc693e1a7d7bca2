// The view preference through which the tie editor tells the single-symbol
// canvas that a tie is being added. The last contribution wins.
#pragma once

#include <atomic>
#include <functional>

namespace TessaryShared {

struct DrawIsAddingTieKey {
    using Value = bool;

    // Process-wide; false until set.
    static Value defaultValue() { return defaultStorage().load(); }
    static void setDefaultValue(Value value) { defaultStorage().store(value); }

    static void reduce(Value &value, const std::function<Value()> &nextValue) { value = nextValue(); }

private:
    static std::atomic<bool> &defaultStorage();
};

} // namespace TessaryShared
