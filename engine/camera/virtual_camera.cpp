/*
 * Moves a virtual camera's own transform towards the place and direction its targets ask for, so
 * the transform carries the damped state from one update to the next. UpdateState gets the goal
 * from DesiredPosition, damps the position and then the rotation. PreviousStateIsValid decides
 * whether an update damps or jumps. Enabling clears that flag and registers the camera with the
 * CameraRig, and disabling removes it again.
 */
#include "engine/camera/virtual_camera.hpp"

#include <cmath>
#include <string>

#include "engine/camera/camera_rig.hpp"
#include "engine/camera/tracked_dolly.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"

namespace engine::camera {

CameraState VirtualCamera::State() const {
    const Transform& transform = GetTransform();
    return CameraState{transform.Position(), transform.Rotation(), FieldOfView};
}

Vec3 VirtualCamera::DesiredPosition() const {
    if (const auto* dolly = GetGameObject().GetComponent<TrackedDolly>();
        dolly && dolly->IsActiveAndEnabled())
        return dolly->EvaluatePosition();
    const Object* target = Follow.Get();
    if (!target)
        return GetTransform().Position();
    const Transform& follow = target->GetTransform();
    if (Binding == FollowBinding::World)
        return follow.Position() + FollowOffset;
    const Vec3 forward = follow.Forward();
    // Leaving out forward.y keeps the offset level. A target facing +x has a yaw of 90 degrees,
    // which turns the offset (0, 5, -10) into (-10, 5, 0), still behind it.
    const float yaw = std::atan2(forward.x, forward.z);
    return follow.Position() + glm::angleAxis(yaw, kUp) * FollowOffset;
}

void VirtualCamera::UpdateState(float deltaTime) {
    Transform& transform = GetTransform();
    const bool damp = PreviousStateIsValid;
    const Vec3 previous = transform.Position();
    const Vec3 desired = DesiredPosition();
    const Vec3 position =
        damp ? previous + (desired - previous) * DampFactor(PositionDamping, deltaTime) : desired;

    Quat rotation = transform.Rotation();
    if (const Object* target = LookAt.Get()) {
        // The aim is taken from the damped position, not the desired one, so the target stays
        // centred while the camera is still catching up.
        const Vec3 direction = target->GetTransform().Position() - position;
        // A camera standing on its target has no direction to look along, so it keeps its
        // rotation.
        if (glm::dot(direction, direction) > 1e-12f) {
            const Quat wanted = LookRotation(direction);
            rotation = damp ? glm::normalize(glm::slerp(rotation, wanted,
                                                        DampFactor(RotationDamping, deltaTime)))
                            : wanted;
        }
    }
    transform.SetPositionAndRotation(position, rotation);
    PreviousStateIsValid = true;
}

void VirtualCamera::OnEnable() {
    PreviousStateIsValid = false;
    _activationStamp = GetEngine().GetSubsystem<CameraRig>().Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = GetEngine().FindSubsystem<CameraRig>())
        rig->Remove(*this);
}

void VirtualCamera::Deserialize(FieldReader& fields) {
    fields.Read("Priority", Priority);
    fields.ReadRef("Follow", Follow);
    fields.ReadRef("LookAt", LookAt);
    fields.Read("FollowOffset", FollowOffset);
    std::string binding;
    fields.Read("Binding", binding);
    if (binding == "World")
        Binding = FollowBinding::World;
    else if (binding == "TargetHeading")
        Binding = FollowBinding::TargetHeading;
    else if (!binding.empty())
        fields.Fail("Binding", "expected \"World\" or \"TargetHeading\", got \"" + binding + "\"");
    fields.Read("PositionDamping", PositionDamping);
    fields.Read("RotationDamping", RotationDamping);
    fields.Read("FieldOfView", FieldOfView);
}

}  // namespace engine::camera
