/*
 * Runs coroutines as routines that wait across frames. A routine and the routines it awaits share
 * one RoutineState, whose stack holds their frames with the innermost last; only that one is
 * resumed. An await records what it waits for and returns control to the scheduler, whose two
 * steps per frame test the recorded waits and resume what is due. Ended states stay in the list
 * until no pass is walking it.
 */
#include "engine/scene/routine.h"

#include <algorithm>
#include <exception>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Timed waits compare accumulated frame times; this absorbs the rounding of those sums so that a
// wait of exactly N frames ends on the Nth frame.
constexpr double TimeTolerance = 1e-9;

// The state is set by Start for the outermost frame and by the awaiter for an awaited one, so a
// coroutine that got here by neither way has none.
RoutineState& StateOf(Routine::HandleType handle) {
    RoutineState* state = handle.promise().state;
    if (state == nullptr) throw InvalidOperationError("a routine waits without having been started");
    return *state;
}

void BeginWait(Routine::HandleType handle, RoutineWait kind, double until = 0) {
    RoutineState& state = StateOf(handle);
    state.wait = kind;
    // RunRoutineStep skips a wait whose frame is not below the current one: a wait begun in frame
    // 7 is first tested in frame 8.
    state.waitFrame = state.scheduler->CurrentFrame();
    state.waitUntil = until;
}

std::string OwnerName(const RoutineState& state) {
    if (state.owner == nullptr) return "?";
    return state.owner->GetGameObject().Name();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed before the other is taken over; the exchange empties
        // the source, so a single owner remains.
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state) {
        Log::Error("routine of " + OwnerName(*state) + " failed: " + what);
        // Ends the whole routine, not just the frame that threw: the final awaiter then skips the
        // waiting parent, and Resume calls End.
        state->stopped = true;
    } else {
        Log::Error("routine failed: " + what);
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType handle) noexcept {
    RoutineState* state = handle.promise().state;
    if (state == nullptr) return std::noop_coroutine();
    const auto continuation = handle.promise().continuation;
    // Popped before the parent continues, so that the parent is the innermost frame when it next
    // waits.
    if (!state->stack.empty() && state->stack.back() == handle) state->stack.pop_back();
    // The frame cannot free itself here; the scheduler frees it once the resume has returned.
    state->finishedFrames.push_back(handle);
    if (state->stopped || !continuation) return std::noop_coroutine();
    return continuation;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(HandleType parent) {
    RoutineState& state = StateOf(parent);
    // Sharing the state makes the child's waits count for the whole routine. Returning the child's
    // handle below starts it at once, within the same resume.
    child.promise().state = &state;
    child.promise().continuation = parent;
    state.stack.push_back(child);
    return child;
}

void NextFrame::await_suspend(Routine::HandleType handle) const { BeginWait(handle, RoutineWait::NextFrame); }

void EndOfFrame::await_suspend(Routine::HandleType handle) const { BeginWait(handle, RoutineWait::EndOfFrame); }

void WaitForSeconds::await_suspend(Routine::HandleType handle) const {
    // At scaled time 2.0, a wait of 0.5 seconds is due once the clock reaches 2.5.
    BeginWait(handle, RoutineWait::ScaledTime, StateOf(handle).scheduler->ScaledTime() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::HandleType handle) const {
    BeginWait(handle, RoutineWait::RealTime, StateOf(handle).scheduler->RealTime() + seconds);
}

void WaitUntil::await_suspend(Routine::HandleType handle) {
    BeginWait(handle, RoutineWait::Until);
    StateOf(handle).predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::SetClock(std::uint64_t frame, double scaledTime, double realTime) {
    _frame = frame;
    _scaledTime = scaledTime;
    _realTime = realTime;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    const auto handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->owner = &owner;
    // From here on the state owns the frame, and Resume or End destroys it.
    state->stack.push_back(handle);
    handle.promise().state = state.get();
    _routines.push_back(state);
    RoutineHandle result{state};
    // While the depth is above zero Compact erases nothing, so a routine started from inside
    // another cannot shift the indices of the loop that is running.
    ++_passDepth;
    Resume(state);
    --_passDepth;
    Compact();
    return result;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // Cleared before the resume, because the body records its next wait during it.
    state->wait = RoutineWait::None;
    state->predicate = nullptr;
    state->running = true;
    state->stack.back().resume();
    state->running = false;
    for (auto frame : state->finishedFrames) frame.destroy();
    state->finishedFrames.clear();
    // An empty stack means the outermost frame has finished; stopped means that the routine failed
    // or was stopped while running.
    if (state->stack.empty() || state->stopped) End(*state);
}

void RoutineScheduler::End(RoutineState& state) {
    if (state.ended) return;
    // Set before any frame is destroyed: a destructor in a frame that stops this same routine then
    // finds it ended and does nothing.
    state.ended = true;
    state.wait = RoutineWait::None;
    state.predicate = nullptr;
    // Innermost first: an outer frame holds the awaiter of the inner one.
    while (!state.stack.empty()) {
        const auto frame = state.stack.back();
        state.stack.pop_back();
        frame.destroy();
    }
    for (auto frame : state.finishedFrames) frame.destroy();
    state.finishedFrames.clear();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    // The handle does not keep the state alive, so stopping a routine that is long gone does
    // nothing.
    const auto state = handle._state.lock();
    if (!state || state->ended) return;
    state->stopped = true;
    // A routine that stops itself runs on to its next wait and ends there.
    if (!state->running) End(*state);
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    ++_passDepth;
    // Destroying frames runs destructors that may start routines, so the size is read afresh and
    // the state is held by its own pointer.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        const auto state = _routines[i];
        if (state->owner != &owner || state->ended) continue;
        state->stopped = true;
        if (!state->running) End(*state);
    }
    --_passDepth;
    Compact();
}

void RoutineScheduler::StopEverything() {
    ++_passDepth;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        const auto state = _routines[i];
        state->stopped = true;
        if (!state->running) End(*state);
    }
    --_passDepth;
    Compact();
}

void RoutineScheduler::RunRoutineStep(std::uint64_t frame, double scaledTime, double realTime) {
    SetClock(frame, scaledTime, realTime);
    ++_passDepth;
    // Routines started during this step lie beyond the count; Start has already run them to their
    // first wait.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto state = _routines[i];
        if (state->ended || state->stopped || state->running || state->waitFrame >= frame) continue;
        bool due = false;
        switch (state->wait) {
            case RoutineWait::NextFrame:
                due = true;
                break;
            case RoutineWait::ScaledTime:
                // Ten frames of 0.1 add up to 0.9999999999999999, yet a wait of 1 second begun at
                // 0 still ends on the tenth, thanks to the tolerance.
                due = scaledTime + TimeTolerance >= state->waitUntil;
                break;
            case RoutineWait::RealTime:
                due = realTime + TimeTolerance >= state->waitUntil;
                break;
            case RoutineWait::Until:
                try {
                    due = !state->predicate || state->predicate();
                } catch (const std::exception& e) {
                    Log::Error("routine of " + OwnerName(*state) + " failed in its wait condition: " + e.what());
                    // The routine ends where it waits, without being resumed; the other routines
                    // still get their turn.
                    End(*state);
                    continue;
                }
                break;
            case RoutineWait::None:
            // Left for RunEndOfFrameStep.
            case RoutineWait::EndOfFrame:
                break;
        }
        if (due) Resume(state);
    }
    --_passDepth;
    Compact();
}

void RoutineScheduler::RunEndOfFrameStep(std::uint64_t frame) {
    // Only the frame moves on. The times stay those of the last SetClock, so a timed wait begun in
    // this step counts from them.
    _frame = frame;
    ++_passDepth;
    // Routines that begin this wait during the step are past the end of the snapshot or already
    // visited, so they resume at the end of the next frame.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto state = _routines[i];
        if (state->ended || state->stopped || state->running || state->wait != RoutineWait::EndOfFrame) continue;
        Resume(state);
    }
    --_passDepth;
    Compact();
}

std::size_t RoutineScheduler::Count() const {
    // Ended states can linger in the list during a pass, so they are left out of the count.
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->ended; }));
}

void RoutineScheduler::Compact() {
    if (_passDepth > 0) return;
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const auto& s) { return s->ended; }),
                    _routines.end());
}

}  // namespace engine
