/*
 * Builds a click from two ray casts, one at the press and one at the release, with a single flag
 * carrying the first result to the second.
 */
#include "core/ui/widgets/object_button.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace vinto::core::UI {

void ObjectButton::Update() {
    const engine::Input& input = GetEngine().GetInput();
    if (!input.pointerPresent)
        return;
    // Handled before the release, so a press and release that arrive in the same frame still make
    // a click.
    if (input.pointerPressed)
        _pressed = PointerOnCollider(input.pointerPosition);
    if (!input.pointerReleased || !_pressed)
        return;
    // Cleared before the remaining checks, so a release elsewhere or over the UI ends this
    // attempt.
    _pressed = false;
    if (!PointerOnCollider(input.pointerPosition))
        return;
    if (auto* ui = GetEngine().FindSubsystem<engine::ui::UiSystem>(); ui && ui->IsPointerOverUi())
        return;
    onClick.Invoke();
}

void ObjectButton::OnDisable() {
    // Without this, a press made before disabling could pair with a release after enabling.
    _pressed = false;
}

bool ObjectButton::PointerOnCollider(engine::Vec2 pointer) const {
    const auto* camera = engine::render::Camera::Main(GetEngine());
    if (!camera)
        return false;
    const engine::render::Ray ray = camera->ScreenPointToRay(pointer);
    engine::physics::RaycastHit hit;
    auto& physics = GetEngine().GetSubsystem<engine::physics::PhysicsWorld>();
    // The ray ends at the camera's far plane, so objects beyond its view cannot be clicked.
    if (!physics.Raycast(ray.origin, ray.direction, hit, camera->farClipPlane))
        return false;
    return hit.collider && &hit.collider->GetGameObject() == &GetGameObject();
}

}  // namespace vinto::core::UI
