#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// A routine: a C++20 coroutine that a component runs across frames, e.g.
//     Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5); } }
// Started with Component::StartRoutine, it runs at once up to its first wait. Another Routine may be
// awaited inside one (co_await Fade()); it then runs as part of the awaiting routine.
// Write routines as member functions or functions taking their arguments by value: a capturing
// lambda's captures die with the lambda, before the routine has finished.
class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // Set once the routine runs under a scheduler (started, or awaited by a started one).
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    struct Awaiter {
        HandleType child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(HandleType parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

    // Hands the coroutine over to whoever runs it.
    HandleType Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(HandleType handle) : _handle(handle) {}
    HandleType _handle;
};

enum class RoutineWait { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until };

// The bookkeeping of one started routine and the routines it awaits.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;  // non-owning: the scheduler drops a component's routines before it is freed
    // Root first, the innermost awaited routine last; the last is the one to resume.
    std::vector<Routine::HandleType> stack;
    std::vector<Routine::HandleType> finishedFrames;
    RoutineWait wait = RoutineWait::None;
    std::uint64_t waitFrame = 0;
    double waitUntil = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool ended = false;
};

// Names a started routine so that it can be stopped; reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const {
        const auto state = _state.lock();
        return state && !state->ended && !state->stopped;
    }
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> _state;
};

// Awaitables. Each resumes in a later frame than the one in which it began to wait.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) const;
    void await_resume() const noexcept {}
};

// Resumes after rendering, in the end-of-frame step of this frame (of the next one when the wait
// begins inside that step).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled time; a wait of zero still yields one frame, and a time scale of 0 holds any
// longer wait.
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) const;
    void await_resume() const noexcept {}
};

// Tested once a frame, from the next frame on, in the routine step.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle);
    void await_resume() const noexcept {}
};

inline WaitUntil WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

// Runs the routines of one world. Routines are resumed in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    void StopEverything();

    // The routine step: resumes frame, timed and conditional waits that are due.
    void RunRoutineStep(std::uint64_t frame, double scaledTime, double realTime);
    void RunEndOfFrameStep(std::uint64_t frame);

    std::size_t Count() const;

    // Read by the awaitables when a routine begins to wait.
    std::uint64_t CurrentFrame() const { return _frame; }
    double ScaledTime() const { return _scaledTime; }
    double RealTime() const { return _realTime; }
    void SetClock(std::uint64_t frame, double scaledTime, double realTime);

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void End(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::uint64_t _frame = 0;
    double _scaledTime = 0;
    double _realTime = 0;
    int _passDepth = 0;
};

}  // namespace engine
