#include "game/level/character_shadow_placer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/physics/physics_world.hpp"

namespace vinto::game::Level {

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
    if (!target)
        return;
    auto& world = GetEngine().GetSubsystem<engine::physics::PhysicsWorld>();
    const bool hit = world.Raycast(GetTransform().Position(), -engine::kUp, _hit, MaxDistance,
                                   _mask, engine::physics::QueryTriggers::Ignore);
    if (target->ActiveSelf() != hit)
        target->SetActive(hit);
    if (hit)
        target->GetTransform().SetPosition(_hit.point + Offset);
}

}  // namespace vinto::game::Level
