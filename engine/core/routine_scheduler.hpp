#pragma once

#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Component;
struct Time;

/// The state of one started routine: the root coroutine, what its innermost coroutine waits for.
struct RoutineTask {
    Routine root;
    RoutineId id;
    Component* owner = nullptr;
    std::coroutine_handle<> resume;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;
    std::function<bool()> condition;
    RoutineId waitFor;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    class RoutineScheduler* scheduler = nullptr;
};

/// Key of a delayed call: the bytes of the member-function pointer it calls.
struct InvokeKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool operator==(const InvokeKey&) const = default;

    template <class C>
    static InvokeKey Of(void (C::*method)()) {
        InvokeKey key;
        static_assert(sizeof(method) <= sizeof(key.bytes));
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
};

/// Runs routines and delayed calls for the frame loop. One per Engine; main thread only.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();

    /// Runs `routine` until its first wait; returns its id (0 if it already finished).
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    [[nodiscard]] bool IsRunning(RoutineId id) const;

    /// Calls `call` once `seconds` of game time have passed (on the next due check for <= 0).
    void Invoke(Component* owner, InvokeKey key, double seconds, std::function<void()> call);
    /// Like Invoke, then every `repeatRate` seconds until cancelled.
    void InvokeRepeating(Component* owner, InvokeKey key, double seconds, double repeatRate,
                         std::function<void()> call);
    void CancelInvoke(const Component* owner, InvokeKey key);
    void CancelInvoke(const Component* owner);
    [[nodiscard]] bool IsInvoking(const Component* owner, InvokeKey key) const;
    [[nodiscard]] bool IsInvoking(const Component* owner) const;

    /// Frame-loop phases: routines waiting on frames, times and conditions, then delayed calls.
    void RunFrameRoutines();
    void RunDelayedCalls();
    void RunEndOfFrameRoutines();

    [[nodiscard]] std::size_t RunningCount() const;

    /// The first engine::AssetError a routine or a delayed call failed with since the last
    /// call, or none. Failures are logged either way; the engine ends the frame with this one,
    /// because a broken asset must stop the game rather than leave it waiting for ever.
    [[nodiscard]] std::exception_ptr TakeAssetFailure() {
        return std::exchange(_assetFailure, nullptr);
    }

  private:
    void Failed(const char* what, const Component* owner, std::exception_ptr error);

    friend void detail::SetWait(RoutineTask*, std::coroutine_handle<>, WaitKind, double,
                                std::function<bool()>, RoutineId);

    struct DelayedCall {
        Component* owner;
        InvokeKey key;
        double due;
        double repeatRate;  // < 0: once
        std::function<void()> call;
        bool cancelled = false;
    };

    void Resume(RoutineTask& task);
    void StopTask(RoutineTask& task);
    bool IsDue(const RoutineTask& task) const;
    void Compact();

    const Time& _time;
    std::exception_ptr _assetFailure;
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    std::vector<DelayedCall> _calls;
    std::uint64_t _lastId = 0;
    int _runningDepth = 0;
    bool _runningCalls = false;
};

}  // namespace engine
