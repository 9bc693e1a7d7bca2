/*
 * Collects the handlers that reverse changes into steps and runs a step backwards to undo or redo
 * it. A registration goes through registerAction(), which sends it to inverse_ while a step is
 * running, to the newest step when it continues a series, and otherwise to the open group or a
 * step of its own. closeGroup() turns the open group into an undo step, and undo() and redo() move
 * a step across by running it in perform() and pushing the collected inverse on the other stack.
 * mode_ and level_ decide which path is taken, so they have to be restored however a run ends.
 */
#include "platform/app/UndoManager.h"

#include "platform/app/MainLoop.h"
#include "platform/support/Log.h"

#include <algorithm>
#include <utility>

namespace Platform {

namespace {

const Logger &logger()
{
    static const Logger log("com.orthane.Tessary", "general");
    return log;
}

// Compares owners rather than pointers, so two references to the same target still match after the
// target is gone, when lock() would give null for both.
bool sameTarget(const std::weak_ptr<void> &a, const std::weak_ptr<void> &b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void UndoManager::registerAction(Action action)
{
    if (disabled_ > 0)
        return;
    if (mode_ != Mode::normal) {
        action.mergeKey.clear(); // an undone series is over
        inverse_.actions.push_back(std::move(action));
        return;
    }
    // Not reached while redoing, so redoing one of several undone steps keeps the others.
    redoSteps_.clear();
    switch (mergeWithNewestStep(action)) {
    // With moves from 10 to 12 to 15 under one key, the handlers would restore 10 and then 12. The
    // second is dropped, and a single undo goes back to 10.
    case Merge::drop:
        return;
    case Merge::join:
        (level_ > 0 && !open_.actions.empty() ? open_ : undoSteps_.back()).actions.push_back(std::move(action));
        return;
    case Merge::none:
        break;
    }
    mergeable_ = true;
    if (level_ == 0 && !groupsByEvent_) {
        push(undoSteps_, Step{{std::move(action)}, {}});
        didChange_.send();
        return;
    }
    if (level_ == 0)
        openEventGroup();
    open_.actions.push_back(std::move(action));
    didChange_.send();
}

UndoManager::Merge UndoManager::mergeWithNewestStep(const Action &action)
{
    if (action.mergeKey.empty() || !mergeable_)
        return Merge::none;
    // An open group without handlers is passed over for the last closed step. That lets a series
    // run over several turns of the main loop and stay one step.
    const Step *newest = level_ > 0 && !open_.actions.empty() ? &open_
                         : undoSteps_.empty()                 ? nullptr
                                                              : &undoSteps_.back();
    if (!newest)
        return Merge::none;
    Merge merge = Merge::none;
    for (const Action &registered : newest->actions) {
        if (registered.mergeKey != action.mergeKey)
            continue;
        if (registered.part == action.part && sameTarget(registered.target, action.target))
            return Merge::drop;
        // The search goes on after a join, because a later handler may reverse this very part, and
        // then dropping takes precedence.
        merge = Merge::join;
    }
    return merge;
}

void UndoManager::openEventGroup()
{
    open_ = Step{};
    level_ = 1;
    eventGroupOpen_ = true;
    scheduleEndOfEvent();
}

void UndoManager::scheduleEndOfEvent()
{
    if (endOfEventPosted_)
        return;
    endOfEventPosted_ = true;
    // The callback holds a bare this, so it first checks lifetime_, which expires with the
    // manager. endOfEventPosted_ keeps it to one pending post, which also serves a group opened
    // later in the same turn.
    MainLoop::post([this, alive = std::weak_ptr<int>(lifetime_)] {
        if (alive.expired())
            return;
        endOfEventPosted_ = false;
        endOfEvent();
    });
}

void UndoManager::endOfEvent()
{
    if (eventGroupOpen_ && level_ == 1)
        closeGroup();
}

void UndoManager::beginUndoGrouping()
{
    // Handlers may group their own changes, but everything registered during a run belongs to one
    // inverse step, so level_ and open_ stay untouched.
    if (mode_ != Mode::normal) {
        ++levelDuringUndo_;
        return;
    }
    // With groupsByEvent the first explicit group brings level_ to 2, the event's group being 1;
    // without it, to 1.
    if (level_ == 0 && groupsByEvent_)
        openEventGroup();
    else if (level_ == 0)
        open_ = Step{};
    ++level_;
}

void UndoManager::endUndoGrouping()
{
    if (mode_ != Mode::normal) {
        if (levelDuringUndo_ > 0)
            --levelDuringUndo_;
        return;
    }
    if (level_ == 0) {
        logger().error("endUndoGrouping without an open group; ignored.");
        return;
    }
    --level_;
    if (level_ == 0)
        closeGroup();
    else if (level_ == 1 && eventGroupOpen_)
        scheduleEndOfEvent(); // the event may have ended while the inner group was open
}

void UndoManager::closeGroup()
{
    level_ = 0;
    eventGroupOpen_ = false;
    // open_ is emptied and the level reset before subscribers hear of the step. A group that
    // collected nothing leaves no step.
    Step step = std::exchange(open_, Step{});
    if (step.actions.empty())
        return;
    push(undoSteps_, std::move(step));
    didChange_.send();
}

void UndoManager::push(std::vector<Step> &stack, Step step)
{
    stack.push_back(std::move(step));
    // With levels_ 3 and a fourth step just pushed, the range up to end - 3 holds the oldest one.
    if (levels_ > 0 && stack.size() > levels_)
        stack.erase(stack.begin(), stack.end() - static_cast<std::ptrdiff_t>(levels_));
}

UndoManager::Step UndoManager::perform(Step step, Mode mode)
{
    // The destructor puts the manager back in normal mode even when a handler throws; otherwise
    // later registrations would keep landing in inverse_.
    struct Restore {
        UndoManager &manager;
        ~Restore()
        {
            manager.mode_ = Mode::normal;
            manager.levelDuringUndo_ = 0;
        }
    } restore{*this};
    mode_ = mode;
    inverse_ = Step{{}, step.name};
    // Newest first, since later changes were made on top of earlier ones. The step is a local
    // copy, so a handler that clears the stacks does not disturb the loop, and lock() keeps the
    // target alive during its handler.
    for (auto action = step.actions.rbegin(); action != step.actions.rend(); ++action) {
        if (const auto target = action->target.lock())
            action->run(target.get());
    }
    return std::exchange(inverse_, Step{});
}

void UndoManager::undo()
{
    if (mode_ != Mode::normal || level_ > 1) {
        logger().error("Undo while %s; ignored.", mode_ != Mode::normal ? "undoing or redoing" : "a group is open");
        return;
    }
    if (level_ == 1)
        closeGroup();
    if (undoSteps_.empty())
        return;
    // A registration with the same key after this starts a new step instead of extending the one
    // that is now newest.
    mergeable_ = false;
    Step step = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    Step inverse = perform(std::move(step), Mode::undoing);
    if (!inverse.actions.empty())
        push(redoSteps_, std::move(inverse));
    didChange_.send();
}

void UndoManager::redo()
{
    if (mode_ != Mode::normal || level_ > 1) {
        logger().error("Redo while %s; ignored.", mode_ != Mode::normal ? "undoing or redoing" : "a group is open");
        return;
    }
    if (level_ == 1)
        closeGroup();
    if (redoSteps_.empty())
        return;
    mergeable_ = false;
    Step step = std::move(redoSteps_.back());
    redoSteps_.pop_back();
    Step inverse = perform(std::move(step), Mode::redoing);
    if (!inverse.actions.empty())
        push(undoSteps_, std::move(inverse));
    didChange_.send();
}

// Handlers in the open group count too, as undo() closes the outer group before taking a step.
bool UndoManager::canUndo() const { return !undoSteps_.empty() || (level_ > 0 && !open_.actions.empty()); }

bool UndoManager::canRedo() const { return !redoSteps_.empty(); }

void UndoManager::enableUndoRegistration()
{
    if (disabled_ == 0) {
        logger().error("enableUndoRegistration without a matching disable; ignored.");
        return;
    }
    --disabled_;
}

void UndoManager::removeAllActions()
{
    mergeable_ = false;
    undoSteps_.clear();
    redoSteps_.clear();
    // The group itself stays open, so its endUndoGrouping() still finds a level to close.
    open_.actions.clear();
    inverse_.actions.clear();
    didChange_.send();
}

void UndoManager::removeActions(const std::weak_ptr<void> &target)
{
    const auto onTarget = [&target](const Action &action) { return sameTarget(action.target, target); };
    for (auto *stack : {&undoSteps_, &redoSteps_}) {
        for (auto &step : *stack)
            std::erase_if(step.actions, onTarget);
        std::erase_if(*stack, [](const Step &step) { return step.actions.empty(); });
    }
    std::erase_if(open_.actions, onTarget);
    // A handler may remove a target in the middle of a run, so the inverse being collected is
    // filtered as well.
    std::erase_if(inverse_.actions, onTarget);
    didChange_.send();
}

void UndoManager::setActionName(std::string name)
{
    if (mode_ != Mode::normal)
        inverse_.name = std::move(name);
    else if (level_ > 0)
        open_.name = std::move(name);
    else if (!undoSteps_.empty())
        undoSteps_.back().name = std::move(name);
    else
        return;
    didChange_.send();
}

std::string UndoManager::undoActionName() const
{
    if (level_ > 0 && !open_.actions.empty())
        return open_.name;
    return undoSteps_.empty() ? std::string() : undoSteps_.back().name;
}

std::string UndoManager::redoActionName() const { return redoSteps_.empty() ? std::string() : redoSteps_.back().name; }

void UndoManager::setLevelsOfUndo(std::size_t levels)
{
    levels_ = levels;
    if (levels_ == 0)
        return;
    // Lowering the limit takes effect at once: 5 steps and a limit of 2 drop the 3 oldest.
    for (auto *stack : {&undoSteps_, &redoSteps_}) {
        if (stack->size() > levels_)
            stack->erase(stack->begin(), stack->end() - static_cast<std::ptrdiff_t>(levels_));
    }
    didChange_.send();
}

} // namespace Platform
