#include "game/level/character.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/data/static/resource_static_data.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "engine/vehicle/vehicle_wheels.hpp"
#include "game/level/arena_sound.hpp"
#include "game/level/cell_feedback.hpp"
#include "game/level/level.hpp"

namespace vinto::game::Level {
namespace {

using core::Utils::SceneObjectUtils;
namespace physics = engine::physics;

constexpr const char* SKIN_CONTAINER = "SkinContainer";
constexpr const char* TEXT_SKIN_CONTAINER = "TextSkinContainer";
constexpr double START_EFFECT_DELAY = 0.05;
constexpr float PROBE_RADIUS = 0.5f;
constexpr float PROBE_AHEAD = 0.5f;
// How far from a tile's centre a body still lands on it (the tile's outer radius), and how far
// below the tile's top its centre may be while it still can: a floor it has sunk past is lost.
constexpr float TILE_REACH = 1.0f;
constexpr float CATCH_UNDER_TOP = 0.3f;

// Finds a child the template must have and throws when it is missing, so the rebuild methods can
// use the result unchecked.
engine::Transform& Container(engine::Transform& root, const char* name) {
    engine::Transform* found = SceneObjectUtils::FindDescendentTransform(&root, name);
    if (!found)
        throw std::logic_error("Character '" + root.GetGameObject().Path() + "' has no \"" + name +
                               "\"");
    return *found;
}

engine::render::TextMesh* TextUnder(engine::Transform& container) {
    return container.GetGameObject().GetComponentInChildren<engine::render::TextMesh>(true);
}

/// A copy of `source` where the template puts it, then moved to `position`: the copy keeps the
/// template's own rotation.
void Spawn(engine::Engine& engine, const engine::Template& source, engine::Vec3 position) {
    engine.Instantiate(source).GetTransform().SetPosition(position);
}

}  // namespace

void Character::Deserialize(engine::FieldReader& fields) {
    fields.Read("Moveable", Moveable);
    fields.Read("jumpSpeed", jumpSpeed);
    fields.ReadTemplate("DeathEffect", DeathEffect);
    fields.ReadTemplate("StartEffect", StartEffect);
    fields.Read("isGroundedDistance", _isGroundedDistance);
    fields.Read("punchForce", _punchForce);
}

void Character::OnEnable() {
    auto* sphere = GetGameObject().GetComponent<physics::SphereCollider>();
    _height = 2.0f * (sphere ? sphere->Radius() : 0.5f);
    _groundMask = physics::LayerBit(physics::Layers::CELL);
    _characterMask = physics::LayerBit(physics::Layers::CHARACTER);
    _world = &GetEngine().GetSubsystem<physics::PhysicsWorld>();
    _body = GetGameObject().GetComponent<physics::Rigidbody>();
    _motor = GetGameObject().GetComponent<engine::vehicle::VehicleMotor>();
    if (!_renderer)
        _renderer = GetGameObject().GetComponentInChildren<engine::render::MeshRenderer>(true);
    Invoke(&Character::CreateStartEffect, START_EFFECT_DELAY);
    _lastGroundedStep = GetTime().fixedStepCount;
}

void Character::FixedUpdate() {
    physics::Rigidbody* body = _body.Get();
    const bool grounded = IsGrounded();
    if (!grounded && _lastIsGrounded && body)
        body->AddForce({0.0f, jumpSpeed, 0.0f}, physics::ForceMode::VelocityChange);
    _lastIsGrounded = grounded;

    const engine::Time& time = GetTime();
    if (grounded)
        _lastGroundedStep = time.fixedStepCount;
    // Whether it is past saving only matters once it may be counted out; asked earlier, the
    // answer would be the same (tiles only go, and the glide left only shrinks).
    const double airborne =
        static_cast<double>(time.fixedStepCount - _lastGroundedStep) * time.fixedDeltaTime;
    if (CountsItselfOut && (GetTransform().Position().y <= 0.0f ||
                            (!grounded && airborne >= FALL_OUT_DELAY - 1e-6 && PastSaving()))) {
        Die();
        return;  // the component is gone
    }
    if (HasCustomGravity() && body)
        body->AddForce(_customGravity * body->Mass(), physics::ForceMode::Force);
}

bool Character::IsGrounded() {
    if (!_world)
        return false;
    const engine::Time& time = GetTime();
    // The answer is reused only within the physics step it was found in; outside a step the ray is
    // cast anew on each call and nothing is stored.
    if (time.inFixedStep && _groundedStep == time.fixedStepCount)
        return _grounded;
    // With the default height 1.0 and distance 0.5 the ray reaches 1.5 below the origin.
    const float reach = _height + _isGroundedDistance;
    const bool grounded = _world->Raycast(GetTransform().Position(), -engine::kUp, _tempRaycastHit,
                                          reach, _groundMask, physics::QueryTriggers::Ignore);
    if (time.inFixedStep) {
        _groundedStep = time.fixedStepCount;
        _grounded = grounded;
        // The motor looks for the same floor under the same point; one ray serves both.
        if (auto* motor = _motor.Get(); motor && motor->GroundMask() == _groundMask)
            motor->ShareGroundRay(grounded ? &_tempRaycastHit : nullptr, reach);
    }
    return grounded;
}

bool Character::PastSaving() {
    if (_pastSaving)
        return true;
    if (!_levelLookedUp) {
        _levelLookedUp = true;
        _level = GetEngine().FindObjectOfType<Level>();
    }
    const Level* level = _level.Get();
    const physics::Rigidbody* body = _body.Get();
    const engine::vehicle::VehicleMotor* motor = _motor.Get();
    if (!level || !body || !motor || motor->airDrag <= 0.0f)
        return false;
    // In the air the motor only slows the flight across the ground (air drag, 1/s), so from
    // here the character can still glide at most its speed / air drag, in any direction.
    const engine::Vec3 velocity = body->Velocity();
    const float glide = std::hypot(velocity.x, velocity.z) / motor->airDrag;
    _pastSaving = !level->MayCatch(GetTransform().Position(), glide + TILE_REACH + _height / 2.0f,
                                   CATCH_UNDER_TOP);
    return _pastSaving;
}

void Character::Die() {
    engine::Engine& engine = GetEngine();
    engine::Object& self = GetGameObject();
    const engine::Vec3 position = GetTransform().Position();
    const auto* renderer = _renderer.Get();
    if (DeathEffect && renderer && renderer->IsVisible()) {
        // On the water, or where it was counted out in the air.
        Spawn(engine, *DeathEffect, {position.x, std::max(position.y, 0.0f), position.z});
        if (IsCameraTarget(self))
            PlayArenaSound("Drop");
    }
    const engine::Ref<engine::Object> alive(&self);
    OnDead.Invoke(*this);
    // A listener may already have removed the character; otherwise it goes now, so nothing of
    // it is left for the rest of this step.
    if (engine::Object* object = alive.Get())
        engine.DestroyImmediate(*object);
}

physics::Rigidbody* Character::FindPunchTarget() {
    if (!_world)
        return nullptr;
    const engine::Transform& own = GetTransform();
    const engine::Vec3 center =
        own.Position() + engine::kUp * (_height / 2.0f) + own.Forward() * PROBE_AHEAD;
    const int count =
        _world->OverlapSphereNonAlloc(center, PROBE_RADIUS, _tempRaycastHits, _characterMask);
    // The character's own collider is normally one of the two.
    if (count <= 1)
        return nullptr;
    // Skips the character's own collider by comparing transforms and takes the first other one.
    // Its rigidbody may be null, which Punch treats as no target.
    for (int i = 0; i < count; ++i) {
        physics::Collider* collider = _tempRaycastHits[static_cast<std::size_t>(i)];
        if (&collider->GetTransform() != &own)
            return collider->AttachedRigidbody();
    }
    return nullptr;
}

void Character::Punch() {
    physics::Rigidbody* target = FindPunchTarget();
    if (!target)
        return;
    // Clearing the velocity first makes the shove independent of how the target was moving. A
    // force of 700 on a mass of 350 then gives 2 m/s.
    target->SetVelocity(engine::Vec3(0.0f));
    target->AddForce(GetTransform().Forward() * _punchForce, physics::ForceMode::Impulse);
}

void Character::CreateStartEffect() {
    const auto* renderer = _renderer.Get();
    // Effect and sound go together: without a template or a visible renderer neither happens.
    if (!StartEffect || !renderer || !renderer->IsVisible())
        return;
    Spawn(GetEngine(), *StartEffect, GetTransform().Position());
    PlayArenaSound("Teleport");
}

void Character::SetName(const std::string& name) {
    if (_name == name)
        return;
    _name = name;
    RefreshName();
}

void Character::SetSkinResourceStaticData(const core::Data::Static::ResourceStaticData* skin) {
    // Records are compared by address, so setting the same record again does not rebuild the
    // model.
    if (_skinResourceStaticData == skin)
        return;
    _skinResourceStaticData = skin;
    RebuildSkin();
}

void Character::SetTextSkinResourceStaticData(
    const core::Data::Static::ResourceStaticData* textSkin) {
    if (_textSkinResourceStaticData == textSkin)
        return;
    _textSkinResourceStaticData = textSkin;
    RebuildTextSkin();
}

void Character::SetPunchBoost(bool value) {
    _punchBoost = value;
    // The rebuild also schedules the start effect again and reapplies the jump booster if that is
    // still on.
    if (!value)
        RebuildSkin();
}

void Character::SetJumpBoost(bool value) {
    _jumpBoost = value;
    if (value)
        ApplyJumpBooster();
    else
        RebuildSkin();
}

// Sets fixed values and halves the world's gravity rather than the current custom one, so applying
// it again after a skin rebuild changes nothing further.
void Character::ApplyJumpBooster() {
    jumpSpeed = 4.0f;
    // Before OnEnable the stored reference is still empty, so the body is looked up directly.
    physics::Rigidbody* body =
        _body ? _body.Get() : GetGameObject().GetComponent<physics::Rigidbody>();
    if (body)
        body->SetUseGravity(false);
    _customGravity = GetEngine().GetSubsystem<physics::PhysicsWorld>().Gravity() / 2.0f;
}

bool Character::HasCustomGravity() const {
    // Negative infinity equals itself, so an exact comparison works. A zero vector is not the
    // marker: it counts as custom gravity with no pull.
    return !(_customGravity.x == kNoGravity && _customGravity.y == kNoGravity &&
             _customGravity.z == kNoGravity);
}

void Character::RebuildSkin() {
    // The component's own flag, not its object's: a bot is dressed while still inactive.
    if (!Enabled())
        return;
    engine::Transform& container = Container(GetTransform(), SKIN_CONTAINER);
    SceneObjectUtils::ClearImmediate(container.GetGameObject());
    if (_skinResourceStaticData) {
        if (engine::TemplatePtr model = _skinResourceStaticData->Template())
            GetEngine().Instantiate(*model, &container);
        else
            engine::log::Error("Character: skin '" + _skinResourceStaticData->Ident +
                               "' has no template at " + _skinResourceStaticData->Path());
    }
    _renderer =
        container.GetGameObject().GetComponentInChildren<engine::render::MeshRenderer>(true);
    if (auto* wheels = GetGameObject().GetComponent<engine::vehicle::VehicleWheels>()) {
        wheels->SetWheels(SceneObjectUtils::FindDescendentTransform(&container, "wheel_FL"),
                          SceneObjectUtils::FindDescendentTransform(&container, "wheel_FR"),
                          SceneObjectUtils::FindDescendentTransform(&container, "wheel_RL"),
                          SceneObjectUtils::FindDescendentTransform(&container, "wheel_RR"));
    }
    if (_jumpBoost)
        ApplyJumpBooster();
    Invoke(&Character::CreateStartEffect, START_EFFECT_DELAY);
    _lastGroundedStep = GetTime().fixedStepCount;
}

void Character::RebuildTextSkin() {
    engine::Transform& container = Container(GetTransform(), TEXT_SKIN_CONTAINER);
    // Colour and fit are captured before the old text is cleared, and only once, so later text
    // skins cannot replace the values the character began with. A fully transparent black colour
    // means none has been captured yet.
    if (const auto* text = TextUnder(container)) {
        if (_baseNameColor == engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
            _baseNameColor = text->color;
        if (!_baseNameFit)
            _baseNameFit = text->screenFit;
    }
    SceneObjectUtils::ClearImmediate(container.GetGameObject());
    if (_textSkinResourceStaticData) {
        if (engine::TemplatePtr model = _textSkinResourceStaticData->Template())
            GetEngine().Instantiate(*model, &container);
        else
            engine::log::Error("Character: text skin '" + _textSkinResourceStaticData->Ident +
                               "' has no template at " + _textSkinResourceStaticData->Path());
    }
    if (auto* text = TextUnder(container)) {
        // A plain white face takes the character's own name colour; coloured faces keep theirs.
        if (text->faceColor == engine::Color{1.0f, 1.0f, 1.0f, 1.0f})
            text->color = _baseNameColor;
        // How the name keeps readable is the character's (the player's stays on top), not the
        // text skin's.
        if (_baseNameFit)
            text->screenFit = *_baseNameFit;
    }
    // The new text mesh does not know the name yet, so it is written again.
    RefreshName();
}

void Character::RefreshName() {
    engine::Transform* container =
        SceneObjectUtils::FindDescendentTransform(&GetTransform(), TEXT_SKIN_CONTAINER);
    // Unlike the rebuilds, a missing container is accepted here: the name stays stored and
    // RebuildTextSkin writes it later.
    if (!container)
        return;
    if (auto* text = TextUnder(*container))
        text->text = _name;
}

}  // namespace vinto::game::Level
