#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineTask;

/// A routine: a C++20 coroutine driven by the frame loop. Write it as a function returning
/// Routine that `co_await`s the waits below. A routine is started with Component::StartRoutine
/// (it runs at once up to its first wait) or awaited inside another routine (it then runs as part
/// of the outer one, which resumes when it ends). An exception leaving a started routine ends it
/// and is logged; inside a nested routine it propagates to the awaiting routine.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it nested in the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

  private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Identifies a started routine; 0 means none. Stale ids are harmless.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition, Routine };

namespace detail {
// Records what the innermost running coroutine of `task` waits for.
void SetWait(RoutineTask* task, std::coroutine_handle<> resume, WaitKind kind, double seconds,
             std::function<bool()> condition, RoutineId routine);
}  // namespace detail

/// Resume in the next frame, after Update.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise().task, h, WaitKind::NextFrame, 0, {}, {});
    }
    void await_resume() const noexcept {}
};

/// Resume at the end of this frame, after rendering.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise().task, h, WaitKind::EndOfFrame, 0, {}, {});
    }
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of game (scaled) time have passed. 0 or less does not suspend.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise().task, h, WaitKind::GameSeconds, seconds, {}, {});
    }
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of real (unscaled) time have passed. 0 or less does not suspend.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise().task, h, WaitKind::RealSeconds, seconds, {}, {});
    }
    void await_resume() const noexcept {}
};

/// Resume in the first frame in which `condition` holds; no suspension if it already does.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise().task, h, WaitKind::Condition, 0, condition, {});
    }
    void await_resume() const noexcept {}
};

/// Resume once `condition` stops holding; no suspension if it already does not.
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const {
        auto negated = [c = condition] { return !c(); };
        detail::SetWait(h.promise().task, h, WaitKind::Condition, 0, negated, {});
    }
    void await_resume() const noexcept {}
};

/// Resume once another started routine has ended (at once if it already has).
struct WaitRoutine {
    RoutineId routine;
    bool await_ready() const noexcept { return !routine; }
    bool await_suspend(Routine::Handle h) const;  // false when that routine has already ended
    void await_resume() const noexcept {}
};

}  // namespace engine
