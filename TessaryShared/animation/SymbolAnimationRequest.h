// A request to play an animator, or to stop, told apart from the previous one
// by its identifier.
#pragma once

#include "TessaryShared/animation/SymbolAnimator.h"

#include <optional>
#include <string>

namespace TessaryShared {

struct SymbolAnimationRequest {
    class Action {
    public:
        static Action play(AnySymbolAnimator animator) { return Action(std::move(animator)); }
        static Action stop() { return Action(std::nullopt); }

        bool isStop() const { return !animator_.has_value(); }
        // The animator of a play action; none for stop.
        const AnySymbolAnimator *animator() const { return animator_ ? &*animator_ : nullptr; }

    private:
        explicit Action(std::optional<AnySymbolAnimator> animator) : animator_(std::move(animator)) {}
        std::optional<AnySymbolAnimator> animator_;
    };

    std::string id;
    Action action;

    // A freshly generated identifier.
    explicit SymbolAnimationRequest(Action action);
    SymbolAnimationRequest(std::string id, Action action) : id(std::move(id)), action(std::move(action)) {}

    // Empty identifier, stop.
    static SymbolAnimationRequest defaultValue() { return {std::string(), Action::stop()}; }
};

} // namespace TessaryShared
