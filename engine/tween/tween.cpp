/*
 * Implements the handles through which callers configure and stop tweens. Each call first resolves
 * the weak reference through Live and does nothing when that fails; settings are then written
 * straight into the shared state, while killing and sequence building go to the owning Tweens.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/tween/tween_state.hpp"
#include "engine/tween/tweens.hpp"

namespace engine::tween {

Tween::Tween(std::shared_ptr<detail::TweenState> state) : _state(state), _id(state->id) {}

detail::TweenState* Tween::Live() const {
    // The owner keeps the state alive; the lock only checks that it still exists.
    const auto state = _state.lock();
    // The id check rejects a state that was recycled for another tween. The raw pointer outlives
    // the local lock only because the owner still holds the state.
    return state && state->id == _id && state->alive ? state.get() : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* state = Live();
    return state && state->started;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* state = Live())
        state->ease = ease == Ease::Default ? state->owner->GetSettings().defaultEase : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* state = Live())
        state->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* state = Live()) {
        state->loops = loops < 0 ? -1 : std::max(loops, 1);
        state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(Clock clock) {
    if (auto* state = Live())
        state->clock = clock;
    return *this;
}

Tween& Tween::SetTarget(const Lifetime& target) {
    if (auto* state = Live()) {
        // The flag is kept apart from the reference so that a target that vanished can be told
        // from one never set.
        state->bound = true;
        state->target = Ref<const Lifetime>(&target);
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* state = Live())
        state->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* state = Live())
        state->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* state = Live();
    if (!state)
        return;
    if (state->nested) {
        if (state->owner->GetSettings().logBehaviour == LogBehaviour::Default)
            log::Warning("Kill on a tween inside a sequence is ignored: kill the sequence");
        return;
    }
    state->owner->KillState(*state, complete);
}

// Sequence ----------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    if (auto* sequence = Live())
        sequence->owner->Append(*sequence, tween._state.lock(), tween._id, sequence->duration);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* sequence = Live())
        sequence->owner->Append(*sequence, tween._state.lock(), tween._id, sequence->lastItemStart);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* sequence = Live();
    if (sequence && !sequence->started)
        sequence->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto* sequence = Live();
    if (sequence && !sequence->started)
        sequence->items.push_back({sequence->duration, nullptr, std::move(callback)});
    return *this;
}

}  // namespace engine::tween
