// The undo manager of a window: a change registers the handler that reverses
// it, on a target object, and the handlers registered together form one undo
// step.
//
// A handler that reverses a change by assigning the old value through the
// same setter registers the opposite handler in turn: registrations made
// while undoing form the redo step, those made while redoing the next undo
// step. A registration outside undo and redo clears the redo steps.
//
// Grouping: with groupsByEvent (the default) every registration made during
// one turn of the main loop lands in one step, closed when the loop turns
// (endOfEvent(), which the manager posts to platform/app/MainLoop.h and
// which tests may call directly); beginUndoGrouping()/endUndoGrouping() nest
// inside that step. Without groupsByEvent an explicit group forms one step,
// and a registration outside any group is a step of its own.
//
// Merging: a change that continues a series (the moves of one drag)
// registers under a merge key, naming the part of the target it changes.
// While the newest step holds a handler of the series, and nothing was
// undone or redone since, the series goes on in that step: a handler for a
// part of a target the step already reverses is dropped (the one registered
// first puts back what was there before the series, and undoing it
// registers the redo of the value the series ended with), one for another
// part or target joins the step. A series takes a key of its own (a drag a
// fresh one), so the next series is a step of its own.
//
// Targets are held weakly: a handler whose target is gone does not run.
// Main thread only.
#pragma once

#include "platform/app/Publisher.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class UndoManager {
public:
    UndoManager() = default;
    UndoManager(const UndoManager &) = delete;
    UndoManager &operator=(const UndoManager &) = delete;

    // Registers handler(target) as the reversal of a change just made;
    // nothing is registered while registration is disabled.
    template <typename Target>
    void registerUndo(const std::shared_ptr<Target> &target,
                      std::type_identity_t<std::function<void(Target &)>> handler)
    {
        if (!target || !handler)
            return;
        registerUndo(target, std::move(handler), std::string(), nullptr);
    }
    // The same for a change of `part` of the target (the address of what it
    // changes) in the series named by mergeKey (see above); an empty key
    // merges nothing.
    template <typename Target>
    void registerUndo(const std::shared_ptr<Target> &target,
                      std::type_identity_t<std::function<void(Target &)>> handler, std::string mergeKey,
                      const void *part)
    {
        if (!target || !handler)
            return;
        registerAction({std::weak_ptr<void>(target),
                        [handler = std::move(handler)](void *locked) { handler(*static_cast<Target *>(locked)); },
                        std::move(mergeKey), part});
    }

    // Closes an open outer group first (so an edit is undoable within its
    // own event), then runs the handlers of the last step, newest first.
    // Nothing happens while a nested group is open or while undoing or
    // redoing.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return mode_ == Mode::undoing; }
    bool isRedoing() const { return mode_ == Mode::redoing; }

    void beginUndoGrouping();
    void endUndoGrouping();
    // 0 when no group is open; the event's own group counts as one level.
    int groupingLevel() const { return level_; }
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool groupsByEvent) { groupsByEvent_ = groupsByEvent; }
    // The main loop turned: the step collecting this event's registrations
    // is closed (unless an explicit group inside it is still open).
    void endOfEvent();

    // Calls nest; each disable needs its enable.
    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    void removeAllActions();
    // Removes every handler registered on target; steps left empty go too.
    template <typename Target>
    void removeAllActions(const std::shared_ptr<Target> &target)
    {
        removeActions(std::weak_ptr<void>(target));
    }

    // Names the step being collected, or else the last undo step.
    void setActionName(std::string name);
    std::string undoActionName() const;
    std::string redoActionName() const;

    // Most steps kept on each stack (the oldest go first); 0 keeps all.
    void setLevelsOfUndo(std::size_t levels);
    std::size_t levelsOfUndo() const { return levels_; }

    // Sent after the steps, the step being collected or an action name changed.
    const Subject<> &didChange() const { return didChange_; }

private:
    enum class Mode { normal, undoing, redoing };
    struct Action {
        std::weak_ptr<void> target;
        std::function<void(void *target)> run;
        std::string mergeKey;
        const void *part = nullptr;
    };
    struct Step {
        std::vector<Action> actions;
        std::string name;
    };

    void registerAction(Action action);
    // Where the action goes when it continues the series of the newest
    // step: dropped (that step reverses its part already) or into the step.
    enum class Merge { none, drop, join };
    Merge mergeWithNewestStep(const Action &action);
    void openEventGroup();
    void scheduleEndOfEvent();
    void closeGroup();
    Step perform(Step step, Mode mode);
    void push(std::vector<Step> &stack, Step step);
    void removeActions(const std::weak_ptr<void> &target);

    std::vector<Step> undoSteps_; // newest last
    std::vector<Step> redoSteps_;
    Step open_;                   // collecting while level_ > 0
    Step inverse_;                // collecting while undoing or redoing
    int level_ = 0;
    int levelDuringUndo_ = 0;     // groups begun by handlers while undoing or redoing
    bool eventGroupOpen_ = false; // the outer open group belongs to the current event
    bool endOfEventPosted_ = false;
    Mode mode_ = Mode::normal;
    int disabled_ = 0;
    bool mergeable_ = false; // no undo or redo since the newest step took a registration
    std::size_t levels_ = 0;
    bool groupsByEvent_ = true;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0); // for the posted endOfEvent()
    Subject<> didChange_;
};

} // namespace Platform
