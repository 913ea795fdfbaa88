/*
 * Runs a clock through a repeating cycle and places the arm at its rest position plus a forward
 * offset computed from that clock. Start() must come first: it stores the rest position and looks
 * up the proxy that Update() calls at impact.
 */
#include "game/level/punch_animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "game/level/character.hpp"
#include "game/level/punch_animation_event_proxy.hpp"

namespace vinto::game::Level {
namespace {

constexpr float kStrikeShare = 0.1f;  // of the cycle, from full wind-up to impact

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void PunchAnimation::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("Arm", Arm);
    fields.Read("Period", Period);
    fields.Read("ImpactAt", ImpactAt);
    fields.Read("Reach", Reach);
    fields.Read("Windup", Windup);
}

void PunchAnimation::Start() {
    if (!Arm)
        Arm = &GetGameObject();
    _rest = Arm->GetTransform().LocalPosition();
    _proxy = GetGameObject().GetComponent<PunchAnimationEventProxy>();
    _character = GetGameObject().GetComponentInParent<Character>();
    if (Period > 0.0f)
        _time = GetEngine().GetRandom().Range(0.0f, Period);
}

// With the defaults the offset eases from 0 to -0.12 at 0.55 of the cycle, to 0.35 at 0.65 and
// back to 0 at 1; neighbouring pieces meet, so the arm does not jump.
float PunchAnimation::Offset(float fraction) const {
    const float strikeStart = std::max(0.0f, ImpactAt - kStrikeShare);
    if (fraction < strikeStart)
        return -Windup * SmoothStep(fraction / strikeStart);
    if (fraction < ImpactAt)
        return -Windup + (Reach + Windup) * SmoothStep((fraction - strikeStart) / kStrikeShare);
    return Reach * (1.0f - SmoothStep((fraction - ImpactAt) / (1.0f - ImpactAt)));
}

void PunchAnimation::Update() {
    engine::Object* arm = Arm.Get();
    const Character* character = _character.Get();
    if (!arm || Period <= 0.0f)
        return;
    // Returning before the clock advances freezes the cycle, which later resumes where it stopped.
    if (character && !character->Moveable) {
        arm->GetTransform().SetLocalPosition(_rest);
        return;
    }
    const float impact = ImpactAt * Period;
    const float before = _time;
    _time += GetTime().deltaTime;
    // Tested before the wrap below, which would hide the crossing in a long frame.
    if (before < impact && _time >= impact)
        if (auto* proxy = _proxy.Get())
            proxy->Punch();
    if (_time >= Period)
        _time = std::fmod(_time, Period);
    arm->GetTransform().SetLocalPosition(_rest + engine::kForward * Offset(_time / Period));
}

}  // namespace vinto::game::Level
