#pragma once

#include <cstdint>
#include <optional>

#include "engine/camera/camera_state.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine::camera {

class CameraRig;
class VirtualCamera;

/// Sits on the main camera and moves it to the live virtual camera: the enabled one of highest
/// priority (ties: the most recently enabled). When the live camera changes it blends from what
/// was shown to the new view over `DefaultBlendTime` real seconds with an ease-in-out curve
/// (0 cuts). It updates every frame after LateUpdate (see CameraRig) and on ManualUpdate.
/// A disabled brain has no live camera and leaves the main camera where it is; when enabled
/// again its first pick is a cut. Field from files: "DefaultBlendTime" (seconds, 1.5).
class CameraBrain : public Component {
  public:
    float DefaultBlendTime = 1.5f;

    /// Raised when the live camera changes, with the new camera and the previous one (nullptr
    /// when there was none or it has been destroyed). Never raised with no new camera.
    Event<VirtualCamera*, VirtualCamera*> CameraActivatedEvent;

    /// The live virtual camera, or nullptr.
    [[nodiscard]] VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    [[nodiscard]] bool IsBlending() const { return _blend.has_value(); }
    /// Real seconds into the current blend (0 when not blending).
    [[nodiscard]] float BlendElapsed() const { return _blend ? _blend->elapsed : 0.0f; }
    /// The state last given to the main camera.
    [[nodiscard]] const CameraState& Output() const { return _output; }

    /// Picks, blends and moves the camera now. Within one frame only the first update advances
    /// damping and blends. Does nothing while the brain is disabled.
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;

  private:
    struct Blend {
        Ref<VirtualCamera> from;  // the camera blended out, while it is still enabled
        CameraState fromState;    // its last state, or a snapshot of an interrupted blend
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    [[nodiscard]] CameraRig& Rig() const;
    void SwitchTo(VirtualCamera& incoming);
    [[nodiscard]] float AdvanceRealTime();
    void Apply(const CameraState& state);

    Ref<VirtualCamera> _live;
    std::optional<Blend> _blend;
    CameraState _output;
    bool _hasOutput = false;
    std::optional<std::uint64_t> _blendFrame;
};

}  // namespace engine::camera
