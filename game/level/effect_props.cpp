/*
 * Small components that remove their own object: after its particles have played, after a set
 * delay, or when it is clicked. The first two schedule the removal once in Start, while the click
 * test runs in Update.
 */
#include "game/level/effect_props.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"

namespace vinto::game::Level {

void EffectController::Start() {
    // Effects carry no sound source of their own in this engine: their sounds are played by
    // whoever spawns them, by name.
    auto* particles = GetGameObject().GetComponent<engine::render::ParticleSystem>();
    // Without particles there is nothing to wait for, so the object goes at once.
    if (!particles) {
        DestroySelf();
        return;
    }
    particles->Play();
    // The wait is the y component of the particle lifetime, counted from the moment play starts.
    Invoke(&EffectController::DestroySelf, particles->lifetime.y);
}

void EffectController::DestroySelf() {
    GetEngine().Destroy(GetGameObject());
}

void DestroyOnDelay::Deserialize(engine::FieldReader& fields) {
    fields.Read("Delay", Delay);
}

void DestroyOnDelay::Start() {
    Invoke(&DestroyOnDelay::DestroySelf, Delay);
}

void DestroyOnDelay::DestroySelf() {
    GetEngine().Destroy(GetGameObject());
}

void DestroyOnClick::Update() {
    engine::Engine& engine = GetEngine();
    const engine::Input& input = engine.GetInput();
    if (!input.pointerPressed)
        return;
    const engine::render::Camera* camera = engine::render::Camera::Main(engine);
    if (!camera)
        return;
    const engine::render::Ray ray = camera->ScreenPointToRay(input.pointerPosition);
    engine::physics::RaycastHit hit;
    auto& world = engine.GetSubsystem<engine::physics::PhysicsWorld>();
    // The ray must hit this very object first, so anything with a collider in front of it blocks
    // the click. The collider is read only after a hit, and nothing beyond the camera's far plane
    // counts.
    if (world.Raycast(ray.origin, ray.direction, hit, camera->farClipPlane) &&
        &hit.collider->GetGameObject() == &GetGameObject())
        engine.Destroy(GetGameObject());
}

}  // namespace vinto::game::Level
