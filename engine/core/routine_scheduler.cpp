/*
 * Drives coroutines and delayed calls from the frame loop. Start resumes a routine at once; a wait
 * that suspends it goes through SetWait, which stores in its task what to resume and when, and a
 * later pass resumes the task once that wait is due. An exception that leaves the root coroutine
 * is kept in its promise until Resume hands it to Failed. Ended tasks and calls are only flagged;
 * Compact erases them when no pass is walking the list, so code run by a pass can start, stop or
 * cancel others.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <string>

#include "engine/core/asset_error.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

// A nested routine hands control straight to the one that awaited it. A root has no continuation,
// so the no-op handle returns control to the resume() call in RoutineScheduler::Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    if (auto next = finished.promise().continuation)
        return next;
    return std::noop_coroutine();
}

// The nested coroutine takes over the task of its parent, so its own waits are recorded there and
// the scheduler later resumes the innermost frame directly. Returning the handle starts it at
// once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    _handle.promise().task = parent.promise().task;
    _handle.promise().continuation = parent;
    return _handle;
}

void Routine::await_resume() const {
    if (_handle && _handle.promise().exception)
        std::rethrow_exception(_handle.promise().exception);
}

// Returning false continues the awaiting coroutine without suspending it.
bool WaitRoutine::await_suspend(Routine::Handle h) const {
    RoutineTask* task = h.promise().task;
    if (!task || !task->scheduler->IsRunning(routine))
        return false;
    detail::SetWait(task, h, WaitKind::Routine, 0, {}, routine);
    return true;
}

namespace detail {

void SetWait(RoutineTask* task, std::coroutine_handle<> resume, WaitKind kind, double seconds,
             std::function<bool()> condition, RoutineId routine) {
    const Time& time = task->scheduler->_time;
    // Deadlines count from the moment of the await: 0.5 game seconds awaited at time 12.0 are due
    // from 12.5 on.
    task->resume = resume;
    task->wait = kind;
    task->frame = time.frameCount;
    task->condition = std::move(condition);
    task->waitFor = routine;
    if (kind == WaitKind::GameSeconds)
        task->until = time.time + seconds;
    if (kind == WaitKind::RealSeconds)
        task->until = time.realtimeSinceStartup + seconds;
}

}  // namespace detail

namespace {

std::string DescribeOwner(const Component* owner) {
    return owner ? std::string(owner->TypeName()) + " on '" + owner->GetGameObject().Path() + "'"
                 : std::string("no owner");
}

}  // namespace

// Rethrows the stored exception to sort it by type. Only the first AssetError is kept until
// TakeAssetFailure collects it; later ones are just logged.
void RoutineScheduler::Failed(const char* what, const Component* owner, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AssetError& e) {
        log::Error(std::string(what) + " of " + DescribeOwner(owner) + " failed: " + e.what());
        if (!_assetFailure)
            _assetFailure = error;
    } catch (const std::exception& e) {
        log::Error(std::string(what) + " of " + DescribeOwner(owner) + " failed: " + e.what());
    } catch (...) {
        log::Error(std::string(what) + " of " + DescribeOwner(owner) +
                   " failed with an unknown error");
    }
}

RoutineScheduler::~RoutineScheduler() {
    // Destroy frames explicitly while the scheduler still exists: their locals may refer to it.
    for (auto& task : _tasks)
        task->root = Routine();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = RoutineId{++_lastId};
    task->owner = owner;
    task->scheduler = this;
    task->resume = routine._handle;
    // Must precede the first resume, because the awaiters reach the scheduler through this
    // pointer.
    routine._handle.promise().task = task.get();
    task->root = std::move(routine);
    RoutineTask& ref = *task;
    _tasks.push_back(std::move(task));
    ++_runningDepth;  // keep `ref` in place while it runs, even if it starts other routines
    Resume(ref);
    --_runningDepth;
    // Read before Compact, which may free the task that `ref` names.
    const RoutineId id = ref.finished ? RoutineId{} : ref.id;
    Compact();
    return id;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // The old wait is cleared before resuming, not after: the coroutine may record its next wait
    // during resume(), and clearing later would wipe that out.
    task.wait = WaitKind::None;
    task.condition = nullptr;
    task.running = true;
    task.resume.resume();
    task.running = false;
    auto& promise = task.root._handle.promise();
    if (task.root._handle.done()) {
        task.finished = true;
        // The promise lives inside the coroutine frame, so its exception is reported before the
        // root is released.
        if (promise.exception)
            Failed("Routine", task.owner, promise.exception);
        task.root = Routine();
    } else if (task.stopRequested) {
        task.finished = true;
        task.root = Routine();
    }
}

// A routine that stops itself arrives here while running; Resume then discards its frame as soon
// as it suspends or ends.
void RoutineScheduler::StopTask(RoutineTask& task) {
    if (task.finished)
        return;
    if (task.running) {
        // Destroying a frame that is executing is undefined: end it once it suspends.
        task.stopRequested = true;
    } else {
        task.finished = true;
        task.root = Routine();
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!id)
        return;
    for (auto& task : _tasks)
        if (task->id == id)
            StopTask(*task);
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& task : _tasks)
        if (task->owner == owner)
            StopTask(*task);
    Compact();
}

// A task with a pending stop already counts as ended, as does an id whose task has been erased.
bool RoutineScheduler::IsRunning(RoutineId id) const {
    if (!id)
        return false;
    for (const auto& task : _tasks)
        if (task->id == id)
            return !task->finished && !task->stopRequested;
    return false;
}

bool RoutineScheduler::IsDue(const RoutineTask& task) const {
    switch (task.wait) {
        case WaitKind::NextFrame:
            // A wait recorded in frame 10 is due from frame 11 on, so it can't fire twice within
            // one frame.
            return _time.frameCount > task.frame;
        case WaitKind::GameSeconds:
            return _time.time >= task.until;
        case WaitKind::RealSeconds:
            return _time.realtimeSinceStartup >= task.until;
        case WaitKind::Condition:
            return task.condition();
        case WaitKind::Routine:
            // If the awaited task stands earlier in the list and ends in this pass, the waiter
            // resumes in the same pass; if it stands later, in the next one.
            return !IsRunning(task.waitFor);
        case WaitKind::None:
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::RunFrameRoutines() {
    ++_runningDepth;
    // Routines started during the pass have already run to their first wait and are left for the
    // next pass. Indexing stays valid when the vector grows.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        if (task.finished || task.running)
            continue;
        bool due = false;
        try {
            due = IsDue(task);
        } catch (...) {
            // A condition that throws ends only its own routine; the pass goes on with the rest.
            Failed("Routine", task.owner, std::current_exception());
            task.finished = true;
            task.root = Routine();
            continue;
        }
        if (due)
            Resume(task);
    }
    --_runningDepth;
    Compact();
}

void RoutineScheduler::RunEndOfFrameRoutines() {
    ++_runningDepth;
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        if (!task.finished && !task.running && task.wait == WaitKind::EndOfFrame)
            Resume(task);
    }
    --_runningDepth;
    Compact();
}

// Two guards are needed: a delayed call may start a routine, which compacts the tasks while the
// list of calls is still being walked by index.
void RoutineScheduler::Compact() {
    if (_runningDepth > 0)
        return;
    std::erase_if(_tasks, [](const auto& task) { return task->finished; });
    if (!_runningCalls)
        std::erase_if(_calls, [](const DelayedCall& c) { return c.cancelled; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        _tasks.begin(), _tasks.end(), [](const auto& task) { return !task->finished; }));
}

void RoutineScheduler::Invoke(Component* owner, InvokeKey key, double seconds,
                              std::function<void()> call) {
    _calls.push_back({owner, key, _time.time + std::max(0.0, seconds), -1.0, std::move(call)});
}

void RoutineScheduler::InvokeRepeating(Component* owner, InvokeKey key, double seconds,
                                       double repeatRate, std::function<void()> call) {
    // The floor keeps a rate of 0 or less from being stored as given, since a negative rate marks
    // a call that runs once: -1 becomes 0.0001.
    _calls.push_back({owner, key, _time.time + std::max(0.0, seconds), std::max(repeatRate, 1e-4),
                      std::move(call)});
}

void RoutineScheduler::CancelInvoke(const Component* owner, InvokeKey key) {
    // Only flags the entries, so a call can cancel itself or others while RunDelayedCalls is
    // iterating.
    for (auto& c : _calls)
        if (c.owner == owner && c.key == key)
            c.cancelled = true;
}

void RoutineScheduler::CancelInvoke(const Component* owner) {
    for (auto& c : _calls)
        if (c.owner == owner)
            c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, InvokeKey key) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == owner && c.key == key;
    });
}

bool RoutineScheduler::IsInvoking(const Component* owner) const {
    return std::any_of(_calls.begin(), _calls.end(),
                       [&](const DelayedCall& c) { return !c.cancelled && c.owner == owner; });
}

void RoutineScheduler::RunDelayedCalls() {
    _runningCalls = true;
    const std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_calls[i].cancelled || _time.time < _calls[i].due)
            continue;
        // Copy the callable: the call may add delayed calls and move the vector.
        std::function<void()> call = _calls[i].call;
        const Component* owner = _calls[i].owner;
        // The entry is settled before the call runs: a single call no longer counts as invoking
        // inside itself, and one that throws isn't repeated.
        if (_calls[i].repeatRate < 0) {
            _calls[i].cancelled = true;
        } else {
            // Advances from the due time, not from now, so the rhythm doesn't drift. A call due at
            // 1.0 with rate 0.5, reached at 2.2, moves to 1.5 and runs again in the next pass.
            _calls[i].due += _calls[i].repeatRate;
        }
        try {
            call();
        } catch (...) {
            Failed("Delayed call", owner, std::current_exception());
        }
    }
    _runningCalls = false;
    Compact();
}

}  // namespace engine
