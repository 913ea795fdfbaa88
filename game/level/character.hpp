#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/level/character_event.hpp"

namespace engine::physics {
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine::physics
namespace engine::render {
class MeshRenderer;
}
namespace engine::vehicle {
class VehicleMotor;
}
namespace vinto::core::Data::Static {
class ResourceStaticData;
}

namespace vinto::game::Level {

class Level;

/// One contestant of the arena, the player's or a bot's: a sphere-bodied vehicle (Rigidbody,
/// SphereCollider centred on the object's origin, VehicleMotor, VehicleWheels) on layer
/// CHARACTER, steered by the controller on the same object. Adds the game's own rules: a hop
/// whenever the ground ray loses the floor, elimination (OnDead is raised once, then the object
/// is destroyed at once, in the same physics step) at world height 0 or below, or as soon as it
/// is past saving and FALL_OUT_DELAY has passed since it last stood on a floor, a punch
/// probe in front, the two booster flags, and the dressing below the children "SkinContainer"
/// (the skin model, which must hold "wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR") and
/// "TextSkinContainer" (a TextMesh showing the name). Skin records are the catalogue's and must
/// outlive the character. Fields in files: "Moveable", "jumpSpeed", "DeathEffect",
/// "StartEffect" (template paths), "isGroundedDistance", "punchForce".
class Character : public engine::Component {
  public:
    static constexpr float kNoGravity = -std::numeric_limits<float>::infinity();
    /// Game seconds between leaving the last floor and being counted out, for a character past
    /// saving: airborne with no tile of the level left that it could land on, however it
    /// steered the rest of its flight (Level::MayCatch, within the glide its motor's air drag
    /// still allows). Nothing could save it, so nobody watches it fall past every floor; and
    /// since the wait runs from the moment it left the floor, two characters that went over
    /// the edge keep the order in which they went, whoever they are.
    static constexpr double FALL_OUT_DELAY = 1.0;

    CharacterEvent OnDead;
    /// While true the controllers give the motor full throttle; while false none.
    bool Moveable = true;
    /// False where another machine decides who is out (a room's client): the character is
    /// never counted out here, however low it falls; it goes when that machine says so.
    bool CountsItselfOut = true;
    /// m/s added upwards when the character leaves the ground; 4 with the jump booster.
    float jumpSpeed = 8.0f;
    engine::TemplatePtr DeathEffect;
    engine::TemplatePtr StartEffect;

    [[nodiscard]] const std::string& Name() const { return _name; }
    /// A different name is stored and shown at once.
    void SetName(const std::string& name);
    [[nodiscard]] const core::Data::Static::ResourceStaticData* SkinResourceStaticData() const {
        return _skinResourceStaticData;
    }
    /// A different skin is stored and, while the component is enabled, built.
    void SetSkinResourceStaticData(const core::Data::Static::ResourceStaticData* skin);
    [[nodiscard]] const core::Data::Static::ResourceStaticData* TextSkinResourceStaticData() const {
        return _textSkinResourceStaticData;
    }
    /// A different text skin is stored and built.
    void SetTextSkinResourceStaticData(const core::Data::Static::ResourceStaticData* textSkin);

    [[nodiscard]] bool PunchBoost() const { return _punchBoost; }
    /// True only stores the flag; false stores it and rebuilds the skin.
    void SetPunchBoost(bool value);
    [[nodiscard]] bool JumpBoost() const { return _jumpBoost; }
    /// True stores the flag and applies the jump booster (hop 4, half gravity); false stores it
    /// and rebuilds the skin, leaving the booster's effect in place.
    void SetJumpBoost(bool value);

    /// The ground ray (body height + isGroundedDistance straight down, floor tiles only, no
    /// triggers) meets something. Cast once per physics step: later calls in the same step
    /// (a bot's controller asks too) get the same answer.
    [[nodiscard]] bool IsGrounded();
    /// Shoves the character in front, if any: its velocity is replaced by forward × punchForce
    /// / its mass. Called by the skin's punch animation.
    void Punch();
    /// Called on the winner; does nothing.
    void StartDancing() {}
    /// The start effect and the "Teleport" sound, when the character is on screen.
    void CreateStartEffect();

    /// The gravity the character applies itself (m/s²); all components kNoGravity means none.
    [[nodiscard]] engine::Vec3 CustomGravity() const { return _customGravity; }
    /// The skin's mesh renderer used for visibility tests (none without a skin model).
    [[nodiscard]] engine::render::MeshRenderer* SkinRenderer() const { return _renderer.Get(); }

    void OnEnable() override;
    void FixedUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    [[nodiscard]] engine::physics::Rigidbody* FindPunchTarget();
    [[nodiscard]] bool PastSaving();
    void Die();
    void RebuildSkin();
    void RebuildTextSkin();
    void RefreshName();
    void ApplyJumpBooster();
    [[nodiscard]] bool HasCustomGravity() const;

    engine::Vec3 _customGravity{kNoGravity};
    bool _lastIsGrounded = false;
    std::uint64_t _lastGroundedStep = 0;  // the physics step it last stood on a floor in
    bool _pastSaving = false;
    bool _levelLookedUp = false;
    engine::Ref<Level> _level;  // the level whose floors may catch it (none: height 0 decides)
    float _isGroundedDistance = 0.5f;
    float _punchForce = 700.0f;
    std::array<engine::physics::Collider*, 2> _tempRaycastHits{};
    engine::physics::RaycastHit _tempRaycastHit;
    float _height = 1.0f;
    engine::physics::LayerMask _groundMask = 0;
    engine::physics::LayerMask _characterMask = 0;
    engine::physics::PhysicsWorld* _world = nullptr;
    engine::Ref<engine::physics::Rigidbody> _body;
    engine::Ref<engine::vehicle::VehicleMotor> _motor;
    std::uint64_t _groundedStep = 0;  // the physics step _grounded was found in (0: none)
    bool _grounded = false;
    engine::Ref<engine::render::MeshRenderer> _renderer;
    std::string _name;
    engine::Color _baseNameColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The template's name tag sizing and priority, captured with its colour.
    std::optional<engine::render::TextMesh::ScreenFit> _baseNameFit;
    const core::Data::Static::ResourceStaticData* _skinResourceStaticData = nullptr;
    const core::Data::Static::ResourceStaticData* _textSkinResourceStaticData = nullptr;
    bool _punchBoost = false;
    bool _jumpBoost = false;
};

}  // namespace vinto::game::Level
