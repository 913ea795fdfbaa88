#include "game/level/character_shadow_placer.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/window.hpp"

namespace vinto::game::Level {
namespace {

// Most of the time the ground is just below: a short ray finds it, and the closest hit within
// that reach is the closest hit of the full ray too. The long ray is cast only when the short one
// finds nothing (a character in the air), since a ray is tested against every tile it passes.
constexpr float kNearReach = 1.5f;

}  // namespace

void CharacterShadowPlacer::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("Target", Target);
    fields.Read("Offset", Offset);
    LayerMask.Read(fields, "LayerMask");
    fields.Read("MaxDistance", MaxDistance);
}

void CharacterShadowPlacer::Awake() {
    _mask = LayerMask.Resolve(GetEngine().GetSubsystem<engine::physics::PhysicsWorld>().Settings());
}

void CharacterShadowPlacer::Update() {
    engine::Object* target = Target.Get();
    // A shadow is only ever looked at: without a window nothing is drawn, so a headless run
    // saves the ray.
    if (!target || !GetEngine().FindSubsystem<engine::render::Window>())
        return;
    auto& world = GetEngine().GetSubsystem<engine::physics::PhysicsWorld>();
    const engine::Vec3 from = GetTransform().Position();
    const auto triggers = engine::physics::QueryTriggers::Ignore;
    bool hit =
        world.Raycast(from, -engine::kUp, _hit, std::min(kNearReach, MaxDistance), _mask, triggers);
    if (!hit && MaxDistance > kNearReach)
        hit = world.Raycast(from, -engine::kUp, _hit, MaxDistance, _mask, triggers);
    if (target->ActiveSelf() != hit)
        target->SetActive(hit);
    if (hit)
        target->GetTransform().SetPosition(_hit.point + Offset);
}

}  // namespace vinto::game::Level
