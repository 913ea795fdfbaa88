/*
 * Owns the tweens and advances them once per frame. AfterUpdate steps each active state, Step
 * handles the delay and the clock, Goto turns elapsed time into a pass and a progress, and Render
 * eases that and applies it or, for a sequence, places the children. User callbacks run through
 * Guard, and any of them may kill the tween, so callers check for life again afterwards. Dead
 * states stay in the active list until Compact removes them at the end of the frame, which keeps
 * indices valid during callbacks.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween_state.hpp"

namespace engine::tween {

using detail::TweenState;

namespace {

bool Endless(const TweenState& state) {
    // A zero-length tween is not treated as endless, whatever its loops; the code for endless
    // tweens divides by the duration.
    return state.loops < 0 && state.duration > 0;
}

/// Length of all passes; an endless tween counts one (that is where completing it lands).
double Total(const TweenState& state) {
    return static_cast<double>(state.duration) * std::max(state.loops, 1);
}

}  // namespace

Tweens::Tweens(Engine& engine) : _engine(engine) {}

Tweens::~Tweens() = default;

Tweens& Tweens::Of(Engine& engine) {
    return engine.GetSubsystem<Tweens>();
}

// Creation ----------------------------------------------------------------------------------

Tweens::StatePtr Tweens::NewState(float duration) {
    StatePtr state;
    if (_settings.recycleTweens && !_pool.empty()) {
        state = std::move(_pool.back());
        _pool.pop_back();
    } else {
        state = std::make_shared<TweenState>();
    }
    state->owner = this;
    // A recycled state gets a fresh id too, which cuts off handles to its previous tween.
    state->id = ++_lastId;
    state->createdFrame = _engine.GetTime().frameCount;
    state->duration = std::max(duration, 0.0f);
    state->ease = _settings.defaultEase;
    _active.push_back(state);
    return state;
}

Tween Tweens::Custom(std::function<void()> begin, std::function<void(float)> apply,
                     float duration) {
    auto state = NewState(duration);
    state->begin = std::move(begin);
    state->apply = std::move(apply);
    return Tween(state);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    // The begin and apply callbacks are separate closures, so they share the start value through
    // the heap.
    auto start = std::make_shared<float>(0.0f);
    return Custom([getter = std::move(getter), start] { *start = getter(); },
                  [setter = std::move(setter), start, endValue](float eased) {
                      setter(*start + (endValue - *start) * eased);
                  },
                  duration);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
    return Custom(
        nullptr,
        [setter = std::move(setter), from, to](float eased) { setter(from + (to - from) * eased); },
        duration);
}

Tween Tweens::Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
                   float duration) {
    return To(
        std::move(getter),
        [setter = std::move(setter)](float alpha) { setter(std::clamp(alpha, 0.0f, 1.0f)); },
        endAlpha, duration);
}

Tween Tweens::Interval(float seconds) {
    return Custom(nullptr, nullptr, seconds);
}

Sequence Tweens::NewSequence() {
    auto state = NewState(0.0f);
    state->isSequence = true;
    // With a linear ease, timeline seconds match elapsed seconds; another ease would bend the
    // times at which items play.
    state->ease = Ease::Linear;
    return Sequence(state);
}

void Tweens::Append(TweenState& sequence, const StatePtr& child, std::uint64_t childId, double at) {
    if (!child || child->id != childId || !child->alive)
        return;  // the tween already ended: nothing to place
    if (sequence.started || child->started || child->nested || child.get() == &sequence ||
        child->owner != this) {
        log::Error("A tween joins a sequence only before either has started, and only one");
        return;
    }
    if (child->loops < 0) {
        log::Error("An endless tween inside a sequence plays one pass");
        child->loops = 1;
    }
    // From here on the frame loop skips the child and Compact drops it from the active list,
    // leaving the sequence item as its owner.
    child->nested = true;
    sequence.items.push_back({at, child, nullptr});
    sequence.lastItemStart = at;
    // A child at 2 s with a delay of 0.5 and two passes of 1 s ends at 4.5. The maximum matters
    // for joined tweens, which may end before the sequence does.
    sequence.duration =
        std::max(sequence.duration, static_cast<float>(at + child->delay + Total(*child)));
}

// Control -----------------------------------------------------------------------------------

int Tweens::Kill(const Lifetime& target, bool complete) {
    int count = 0;
    // Tweens that callbacks create meanwhile are not this call's business.
    const std::size_t existing = _active.size();
    for (std::size_t i = 0; i < existing; ++i) {
        // The copied pointer is needed because a callback can create a tween and make the vector
        // reallocate. Entries are not removed here, so indices below the starting size stay valid.
        const StatePtr state = _active[i];
        if (state->alive && !state->nested && state->bound && state->target.Get() == &target) {
            KillState(*state, complete);
            ++count;
        }
    }
    return count;
}

void Tweens::KillAll(bool complete) {
    const std::size_t existing = _active.size();
    for (std::size_t i = 0; i < existing; ++i) {
        const StatePtr state = _active[i];
        if (!state->nested)
            KillState(*state, complete);
    }
}

std::size_t Tweens::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        _active.begin(), _active.end(), [](const StatePtr& s) { return s->alive && !s->nested; }));
}

void Tweens::KillState(TweenState& state, bool complete) {
    // While Finish applies the end value, a Kill from the setter returns here instead of finishing
    // a second time.
    if (!state.alive || state.finishing)
        return;
    if (complete && TargetAlive(state)) {
        // A tween still in its delay must begin first, so that its start values exist. When Begin
        // fails the state is already dead, so nothing is left to do.
        if (state.started || Begin(state))
            Finish(state);
        return;
    }
    state.alive = false;
}

// Frame -------------------------------------------------------------------------------------

void Tweens::AfterUpdate() {
    const Time& time = _engine.GetTime();
    // Index loop: callbacks may create tweens (appended, first stepped next frame) or kill any.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        const StatePtr state = _active[i];
        // Skipping the creation frame leaves the caller time to chain setters or build a sequence
        // before the first step.
        if (!state->alive || state->nested || state->createdFrame == time.frameCount)
            continue;
        Step(*state, state->clock == Clock::Real ? time.unscaledDeltaTime : time.deltaTime);
    }
    Compact();
}

void Tweens::Step(TweenState& state, double dt) {
    if (!TargetAlive(state))
        return;
    if (!state.started) {
        state.delayElapsed += dt;
        if (state.delayElapsed < state.delay)
            return;
        // Time beyond the delay counts towards the first pass: a delay of 0.5 passed at 0.6 starts
        // the tween 0.1 s in.
        dt = state.delayElapsed - state.delay;
        if (!Begin(state))
            return;
    }
    state.elapsed += dt;
    if (!Endless(state)) {
        if (state.elapsed >= Total(state)) {
            Finish(state);
            return;
        }
    } else if (state.elapsed >= 2.0 * state.duration) {
        // Keep the clock small over long runs; two passes keep the direction of a yoyo.
        state.elapsed = std::fmod(state.elapsed, 2.0 * state.duration);
    }
    Goto(state, state.elapsed);
}

bool Tweens::Begin(TweenState& state) {
    if (!TargetAlive(state))
        return false;
    // Set before the callbacks run, so a completing Kill from onStart goes straight to Finish and
    // does not begin again.
    state.started = true;
    if (state.begin && !Guard(state, state.begin))
        return false;
    // Taking the callback out of the state first makes it fire at most once.
    if (auto callback = std::exchange(state.onStart, nullptr); callback && !Guard(state, callback))
        return false;
    return TargetAlive(state);
}

void Tweens::Finish(TweenState& state) {
    state.finishing = true;
    if (Endless(state)) {
        // The end value of an endless tween: the end of this pass, or of the next one when
        // this one plays backwards.
        int loop = static_cast<int>(std::floor(state.elapsed / state.duration));
        // For a yoyo of 1 s at 1.4, pass 1 is running backwards, so pass 2 is rendered at its end.
        if (state.loopType == LoopType::Yoyo && loop % 2 == 1)
            ++loop;
        Render(state, loop, 1.0);
    } else
        Goto(state, Total(state));
    // Applying the end value may have failed or found the target gone; onComplete is then skipped.
    if (!state.alive)
        return;
    // The tween is dead before onComplete runs, so its handle already reports inactive there and a
    // Kill has no effect.
    state.alive = false;
    if (auto callback = std::exchange(state.onComplete, nullptr))
        Guard(state, callback);
}

void Tweens::Goto(TweenState& state, double time) {
    const int passes = Endless(state) ? std::numeric_limits<int>::max() : std::max(state.loops, 1);
    if (state.duration <= 0) {
        // Without a length there is no time to divide by, so the end of the last pass is shown at
        // once.
        Render(state, passes - 1, 1.0);
        return;
    }
    int loop = static_cast<int>(std::floor(time / state.duration));
    double local = time - static_cast<double>(loop) * state.duration;
    // Three passes of 2 s at time 6 compute pass 3, which does not exist; the clamp turns that
    // into the end of pass 2 instead of a new start.
    if (loop >= passes) {
        loop = passes - 1;
        local = state.duration;
    }
    Render(state, loop, local / state.duration);
}

void Tweens::Render(TweenState& state, int loop, double progress) {
    // A backward pass mirrors the time before easing, so it retraces the same curve: progress 0.25
    // of pass 1 is evaluated at 0.75. A yoyo with two passes therefore ends where it began.
    const bool forward = state.loopType == LoopType::Restart || loop % 2 == 0;
    const float eased =
        Evaluate(state.ease, static_cast<float>(forward ? progress : 1.0 - progress));
    if (state.isSequence) {
        RenderSequence(state, static_cast<double>(eased) * state.duration, loop, forward);
        return;
    }
    if (state.apply && TargetAlive(state))
        Guard(state, [&] { state.apply(eased); });
}

// Sequences ---------------------------------------------------------------------------------

void Tweens::RenderSequence(TweenState& sequence, double time, int loop, bool forward) {
    if (loop != sequence.sequenceLoop) {
        // A frame can cross the end of a pass: what lay after the last render still fires.
        if (sequence.sequenceLoop >= 0 && sequence.sequenceForward)
            FireCallbacks(sequence, sequence.sequenceTime, sequence.duration);
        sequence.sequenceLoop = loop;
        sequence.sequenceForward = forward;
        // Below zero, because the range in FireCallbacks excludes its lower end; starting at 0
        // would skip a callback placed at 0.
        sequence.sequenceTime = -1.0;
    }
    if (forward && sequence.alive) {
        FireCallbacks(sequence, sequence.sequenceTime, time);
        // The mark only moves forward within a pass, so an ease that swings back does not fire
        // callbacks twice.
        sequence.sequenceTime = std::max(sequence.sequenceTime, time);
    }
    // Items not reached yet show their start values, the latest first, so that the item
    // playing now has the last word on a property that several of them tween.
    auto& items = sequence.items;
    for (std::size_t i = items.size(); i-- > 0 && sequence.alive;) {
        auto& child = items[i].tween;
        if (child && time < items[i].at + child->delay)
            PlaceChild(*child, time - items[i].at);
    }
    // Reached items are placed in timeline order, so where two tween the same property the later
    // one wins.
    for (std::size_t i = 0; i < items.size() && sequence.alive; ++i) {
        auto& child = items[i].tween;
        if (child && time >= items[i].at + child->delay)
            PlaceChild(*child, time - items[i].at);
    }
    // A child that failed or lost its target takes the sequence with it.
    for (const auto& item : items)
        if (item.tween && !item.tween->alive)
            sequence.alive = false;
}

void Tweens::FireCallbacks(TweenState& sequence, double after, double upTo) {
    for (std::size_t i = 0; i < sequence.items.size() && sequence.alive; ++i) {
        const auto& item = sequence.items[i];
        // The range excludes its start and includes its end, so consecutive calls neither repeat
        // nor miss a callback: one at 0.5 fires on the step from 0.4 to 0.5, not on the next.
        if (item.callback && item.at > after && item.at <= upTo) {
            auto callback = item.callback;  // the callback may add to or end the sequence
            Guard(sequence, callback);
        }
    }
}

void Tweens::PlaceChild(TweenState& child, double local) {
    if (local < child.delay) {
        // A child that has played before is put back to its start values, as happens when the
        // sequence restarts or runs backwards. One that has never started has no start values yet
        // and is left alone.
        if (child.started)
            Goto(child, 0.0);
        return;
    }
    // Beginning only when the playhead arrives lets the child read start values that earlier items
    // have already changed.
    if (!child.started && !Begin(child))
        return;
    const double total = Total(child);
    // Past its end the child is held at its final value.
    const double inner = std::min(local - child.delay, total);
    Goto(child, inner);
    // The child stays alive for further passes of the sequence, so emptying the callback is what
    // limits onComplete to one call.
    if (inner >= total && child.alive)
        if (auto callback = std::exchange(child.onComplete, nullptr))
            Guard(child, callback);
}

// Safety ------------------------------------------------------------------------------------

bool Tweens::TargetAlive(TweenState& state) {
    // An unbound tween counts as having a living target. Otherwise this check also kills, and
    // testing alive first keeps the warning to one per tween.
    if (!state.bound || state.target)
        return true;
    if (state.alive) {
        state.alive = false;
        if (_settings.logBehaviour == LogBehaviour::Default)
            log::Warning("A tween's target was destroyed; the tween was killed");
    }
    return false;
}

// Runs a callback and reports whether the tween is still alive afterwards, since the callback
// itself may have killed it. With safeMode off, exceptions pass through to the caller.
template <class F>
bool Tweens::Guard(TweenState& state, F&& call) {
    if (!_settings.safeMode) {
        call();
        return state.alive;
    }
    try {
        call();
        return state.alive;
    } catch (const std::exception& e) {
        log::Error(std::string("A tween failed and was killed: ") + e.what());
    } catch (...) {
        log::Error("A tween failed and was killed");
    }
    state.alive = false;
    return false;
}

// Survivors slide to the front in their old order, and the resize cuts off the rest. Nested states
// leave the list without entering the pool, because their sequence still uses them.
void Tweens::Compact() {
    std::size_t kept = 0;
    for (auto& state : _active) {
        if (state->alive && !state->nested) {
            _active[kept++] = std::move(state);
        } else if (!state->alive && !state->nested && _settings.recycleTweens) {
            *state = TweenState{};  // drops the callbacks (and what they hold) at once
            _pool.push_back(std::move(state));
        }
    }
    _active.resize(kept);
}

}  // namespace engine::tween
