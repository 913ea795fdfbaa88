/*
 * Changes the engine's time scale, either at once or through a tween, and scales the fixed step
 * with it. The public operations differ only in the target they pass to ChangeTimeScale. Start
 * saves the normal values, which serve both as the way back and as the base for each new step.
 */
#include "core/managers/slow_motion_manager.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"

namespace vinto::core::Managers {
namespace {

constexpr float kEpsilon = 0.00001f;

}  // namespace

void SlowMotionManager::Start() {
    const engine::Time& time = GetEngine().GetTime();
    _defaultFixedDeltaTime = time.fixedDeltaTime;
    _defaultTimeScale = time.timeScale;
}

void SlowMotionManager::EnableSlowMotion(float duration) {
    ChangeTimeScale(SLOW_MOTION_TIME_SCALE, duration);
}

void SlowMotionManager::FullStop(float duration) {
    ChangeTimeScale(0.0f, duration);
}

void SlowMotionManager::DisableSlowMotion(float duration) {
    ChangeTimeScale(_defaultTimeScale, duration);
}

void SlowMotionManager::ChangeTimeScale(float target, float duration) {
    // Asking for the scale already in force leaves a running change alone.
    if (std::abs(GetEngine().GetTime().timeScale - target) < kEpsilon)
        return;
    // A change still running would overwrite an immediate one in its next step.
    _currentTween.Kill();
    // A duration of about zero sets the scale within this call and creates no tween.
    if (std::abs(duration) < kEpsilon) {
        ApplyTimeScale(target);
        return;
    }
    // The getter reads the engine's current scale, which after an interrupted change is the value
    // that change had reached.
    _currentTween = engine::tween::Tweens::Of(GetEngine())
                        .To([this] { return GetEngine().GetTime().timeScale; },
                            [this](float scale) { ApplyTimeScale(scale); }, target, duration)
                        .SetUpdate(engine::tween::Clock::Real)
                        .SetTarget(*this);
}

void SlowMotionManager::ApplyTimeScale(float scale) {
    engine::Time& time = GetEngine().GetTime();
    time.timeScale = scale;
    // Computed from the saved step, not the current one, so repeated calls do not compound and a
    // stop can be undone: with a saved step of 0.02, scale 0.05 gives 0.001, scale 0 gives 0 and
    // scale 1 gives 0.02 again.
    time.fixedDeltaTime = _defaultFixedDeltaTime * scale;
}

}  // namespace vinto::core::Managers
