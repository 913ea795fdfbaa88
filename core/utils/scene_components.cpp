/*
 * Three small components that set their own object's rotation: one copies the main camera's
 * facing, one spins at a steady rate and one holds a fixed rotation. What depends on another
 * object, the camera or the parent's rotation, is captured once in Awake and not looked up again.
 */
#include "core/utils/scene_components.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"

namespace vinto::core::Utils {
namespace {

// Checks root objects and their direct children only, scene roots before persistent ones; a camera
// nested deeper is not found.
engine::Object* FindMainCamera(engine::Engine& engine) {
    for (const auto* roots : {&engine.RootObjects(), &engine.PersistentRootObjects()})
        for (engine::Object* root : *roots) {
            if (!root->ActiveInHierarchy())
                continue;
            if (root->tag == "MainCamera")
                return root;
            for (engine::Transform* child : root->GetTransform().Children())
                if (child->GetGameObject().tag == "MainCamera" &&
                    child->GetGameObject().ActiveInHierarchy())
                    return &child->GetGameObject();
        }
    return nullptr;
}

}  // namespace

void Billboard::Awake() {
    _camera = FindMainCamera(GetEngine());
}

void Billboard::LateUpdate() {
    engine::Object* camera = _camera.Get();
    if (!camera)
        return;
    const engine::Transform& view = camera->GetTransform();
    // The target lies ahead along the camera's forward axis, so the object ends up parallel to the
    // view, not aimed at the camera's position.
    GetTransform().LookAt(GetTransform().Position() + view.Forward(), view.Up());
}

void Rotator::Update() {
    if (Time == 0.0f)
        return;
    // Scales the turn to the frame: 10 degrees per 1 s at a deltaTime of 0.02 gives 0.2 degrees.
    const engine::Quat step = engine::QuatFromEuler(Rotation * GetTime().deltaTime / Time);
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() * step);
}

void Rotator::Deserialize(engine::FieldReader& fields) {
    fields.Read("Rotation", Rotation);
    fields.Read("Time", Time);
}

void LockRotation::Awake() {
    // Without a parent the identity rotation stays.
    if (engine::Transform* parent = GetTransform().Parent())
        _startRotation = parent->LocalRotation();
}

void LockRotation::Update() {
    GetTransform().SetRotation(_startRotation);
}

}  // namespace vinto::core::Utils
