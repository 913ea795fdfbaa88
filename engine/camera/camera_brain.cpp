/*
 * Drives the main camera from the virtual cameras registered with the rig. Each update advances
 * time, refreshes the cameras, picks the best one, starts a blend if the pick changed, then writes
 * the resulting state to the transform and the lens hook. The last written state is kept, because
 * an interrupted blend continues from it.
 */
#include "engine/camera/camera_brain.hpp"

#include "engine/camera/camera_rig.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"

namespace engine::camera {

CameraRig& CameraBrain::Rig() const {
    return GetEngine().GetSubsystem<CameraRig>();
}

void CameraBrain::OnEnable() {
    Rig().Add(*this);
}

void CameraBrain::OnDisable() {
    if (auto* rig = GetEngine().FindSubsystem<CameraRig>())
        rig->Remove(*this);
    _live = nullptr;
    _blend.reset();
    // SwitchTo blends only when this is set, so the next pick after enabling cuts.
    _hasOutput = false;
}

float CameraBrain::AdvanceRealTime() {
    const std::uint64_t frame = GetTime().frameCount;
    // A second call in the same frame gets 0. The empty _blendFrame equals no frame, so the very
    // first call advances.
    const float dt = _blendFrame == frame ? 0.0f : GetTime().unscaledDeltaTime;
    _blendFrame = frame;
    return dt;
}

void CameraBrain::SwitchTo(VirtualCamera& incoming) {
    VirtualCamera* outgoing = _live.Get();
    if (_hasOutput && DefaultBlendTime > 0.0f) {
        // Interrupting a blend freezes what is on screen and blends on from there.
        Blend blend;
        if (outgoing && outgoing->IsActiveAndEnabled() && !_blend) {
            blend.from = outgoing;
            blend.fromState = outgoing->State();
        } else {
            blend.fromState = _output;
        }
        blend.duration = DefaultBlendTime;
        _blend = blend;
    } else {
        _blend.reset();
    }
    _live = &incoming;
    CameraActivatedEvent.Invoke(&incoming, outgoing);
}

void CameraBrain::ManualUpdate() {
    if (!IsActiveAndEnabled())
        return;
    const float dt = AdvanceRealTime();
    CameraRig& rig = Rig();
    rig.UpdateCameras();
    // Aged before the pick, so a blend started below begins at 0 elapsed seconds.
    if (_blend) {
        _blend->elapsed += dt;
        if (_blend->elapsed >= _blend->duration)
            _blend.reset();
    }

    VirtualCamera* best = rig.HighestPriorityCamera();
    if (best && best != _live.Get()) {
        SwitchTo(*best);
        // OnDisable has then cleared the state, and going on would move a camera that should stay
        // put.
        if (!IsActiveAndEnabled())  // a listener disabled the brain
            return;
    }

    VirtualCamera* live = _live.Get();
    if (!live || !live->IsActiveAndEnabled()) {
        // Nothing to show: keep the last picture (a blend in progress is frozen with it).
        _blend.reset();
        return;
    }
    CameraState target = live->State();
    if (_blend) {
        // Follows the outgoing camera while it is enabled; after that its last state stands.
        if (VirtualCamera* from = _blend->from.Get(); from && from->IsActiveAndEnabled())
            _blend->fromState = from->State();
        // The ratio stays below 1, as finished blends were reset above: 0.75 of 1.5 seconds gives
        // 0.5.
        target =
            Interpolate(_blend->fromState, target, EaseInOut(_blend->elapsed / _blend->duration));
    }
    Apply(target);
}

void CameraBrain::Apply(const CameraState& state) {
    _output = state;
    _hasOutput = true;
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    if (const auto& hook = Rig().GetLensHook())
        hook(GetGameObject(), state.fieldOfView);
}

void CameraBrain::Deserialize(FieldReader& fields) {
    fields.Read("DefaultBlendTime", DefaultBlendTime);
}

}  // namespace engine::camera
