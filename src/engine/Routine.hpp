#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Handles.hpp"

namespace engine {

class Scheduler;

// What a suspended routine waits for. A wait never ends in the frame it began.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until, Routine };
    Kind kind = Kind::NextFrame;
    double until = 0;                 // clock value to reach (game or real seconds)
    std::function<bool()> predicate;  // Until
    RoutineHandle other;              // Routine: wait until it has finished
    std::int64_t startFrame = 0;
};

// A waiting routine: a coroutine that co_awaits the waits below. It is started through a
// component (Component::StartRoutine) and lives no longer than that component.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        RoutineWait wait;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    Handle Release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    Handle _h;
};

// Fills in the wait from the scheduler's clocks at the moment the routine suspends.
void BeginWait(Scheduler& scheduler, RoutineWait& wait);

struct WaitBase {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = std::move(wait);
        BeginWait(*h.promise().scheduler, h.promise().wait);
    }
    void await_resume() const noexcept {}
};

// Game seconds (follows the time scale).
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(double seconds) {
        wait.kind = RoutineWait::Kind::GameSeconds;
        wait.until = seconds;
    }
};

// Real seconds (ignores the time scale).
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(double seconds) {
        wait.kind = RoutineWait::Kind::RealSeconds;
        wait.until = seconds;
    }
};

struct NextFrame : WaitBase {
    NextFrame() { wait.kind = RoutineWait::Kind::NextFrame; }
};

// Checked once per frame from the next frame on.
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> predicate) {
        wait.kind = RoutineWait::Kind::Until;
        wait.predicate = std::move(predicate);
    }
};

// Waits until another routine has finished (or was stopped).
struct WaitForRoutine : WaitBase {
    explicit WaitForRoutine(RoutineHandle other) {
        wait.kind = RoutineWait::Kind::Routine;
        wait.other = other;
    }
};

}  // namespace engine
