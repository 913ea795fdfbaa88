#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace vinto::game::Level {

class Character;
class PunchAnimationEventProxy;

/// A skin model's punch, played in code: while the character wearing the skin may move, the
/// `Arm` object winds back, strikes forward along the model's +z and returns, once every
/// `Period` seconds of game time (each skin starts at a random point of the cycle). At the
/// moment of impact (`ImpactAt` of the cycle) it calls the PunchAnimationEventProxy on its own
/// object. While the character may not move the arm rests. Fields in files: "Arm" (path),
/// "Period" (1.2 s), "ImpactAt" (0.65), "Reach" (0.35 m), "Windup" (0.12 m).
class PunchAnimation : public engine::Component {
  public:
    engine::Ref<engine::Object> Arm;
    float Period = 1.2f;
    float ImpactAt = 0.65f;
    float Reach = 0.35f;
    float Windup = 0.12f;

    /// Seconds into the current cycle.
    [[nodiscard]] float CycleTime() const { return _time; }

    void Start() override;
    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    /// Forward offset of the arm at a fraction of the cycle.
    [[nodiscard]] float Offset(float fraction) const;

    engine::Ref<PunchAnimationEventProxy> _proxy;
    engine::Ref<Character> _character;
    engine::Vec3 _rest{0.0f};
    float _time = 0.0f;
};

}  // namespace vinto::game::Level
