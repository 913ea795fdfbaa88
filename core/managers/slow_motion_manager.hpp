#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

namespace vinto::core::Managers {

/// Eases the game's time scale to slow motion (5 %), to a stop or back to normal, keeping the
/// physics step in proportion so physics stays smooth when slowed. Placed on the registry's
/// object by the scene designer when wanted; its operations are for designer-bound events. The
/// normal scale and step are the ones in force at its first frame.
class SlowMotionManager : public engine::Component, public IBaseManager {
  public:
    static constexpr float SLOW_MOTION_TIME_SCALE = 0.05f;

    void Start() override;

    /// Durations are real seconds: a change that ran on game time would crawl as it slows
    /// the game down, and could never leave a full stop.
    void EnableSlowMotion(float duration);
    void FullStop(float duration);
    void DisableSlowMotion(float duration);

  private:
    void ChangeTimeScale(float target, float duration);
    void ApplyTimeScale(float scale);

    float _defaultFixedDeltaTime = 0.02f;
    float _defaultTimeScale = 1.0f;
    engine::tween::Tween _currentTween;
};

}  // namespace vinto::core::Managers
