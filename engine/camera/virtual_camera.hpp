#pragma once

#include <cstdint>

#include "engine/camera/camera_state.hpp"
#include "engine/core/component.hpp"

namespace engine::camera {

/// How the follow offset is read: in world axes, or turned with the target's heading (its yaw;
/// the offset stays level when the target tilts).
enum class FollowBinding { World, TargetHeading };

/// One view the camera brain can show. While enabled on an active object it is a candidate; the
/// brain shows the one of highest `Priority` (ties: the most recently enabled). Every brain
/// update moves this object's own transform to the view's state, so the transform is the
/// camera's state: without targets the authored placement is the view.
/// Position: on the TrackedDolly of this object if it has an enabled one, else at Follow +
/// FollowOffset, else where the object stands. Rotation: towards LookAt if set, else the
/// object's own. Damping runs on game time (seconds to cover 99% of a change; 0 = none).
class VirtualCamera : public Component {
  public:
    int Priority = 10;
    Ref<Object> Follow;
    Ref<Object> LookAt;
    Vec3 FollowOffset{0.0f, 5.0f, -10.0f};
    FollowBinding Binding = FollowBinding::World;
    float PositionDamping = 1.0f;  ///< seconds
    float RotationDamping = 0.5f;  ///< seconds
    float FieldOfView = 60.0f;     ///< vertical, degrees
    /// False: the next update places the camera directly, without damping from the old state.
    /// Cleared whenever the camera is enabled; set again by every update.
    bool PreviousStateIsValid = false;

    /// The camera's current state (its transform and lens).
    [[nodiscard]] CameraState State() const;
    /// Advances the camera by `deltaTime` game seconds towards where its targets want it.
    void UpdateState(float deltaTime);
    /// Order of enabling among all virtual cameras of the engine; later is larger.
    [[nodiscard]] std::uint64_t ActivationStamp() const { return _activationStamp; }

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;

  private:
    [[nodiscard]] Vec3 DesiredPosition() const;

    std::uint64_t _activationStamp = 0;
};

}  // namespace engine::camera
