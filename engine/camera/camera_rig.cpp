/*
 * Keeps the lists of virtual cameras and brains and runs the brains after LateUpdate. Each brain
 * calls back into UpdateCameras and HighestPriorityCamera, so several brains share one set of
 * cameras and one time step per frame. The lists hold Refs, which are tested before use because
 * their targets may be gone.
 */
#include "engine/camera/camera_rig.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine::camera {
namespace {

template <class T>
void Erase(std::vector<Ref<T>>& list, const T& item) {
    // Also drops dead references, so each add or remove tidies the list.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

}  // namespace

void CameraRig::AfterLateUpdate() {
    // A copy: a camera-activated listener may enable or disable brains.
    const std::vector<Ref<CameraBrain>> brains = _brains;
    for (const auto& brain : brains) {
        // Tested inside the loop, since an earlier brain's listener may have destroyed this one.
        if (!brain)
            continue;
        // Listeners of the camera-activated event are game code: a failure there is logged like
        // any other failing callback and the frame goes on.
        try {
            brain->ManualUpdate();
        } catch (const std::exception& e) {
            log::Error("CameraBrain update on '" + brain->GetGameObject().Path() +
                       "' failed: " + e.what());
        }
    }
}

VirtualCamera* CameraRig::HighestPriorityCamera() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : _cameras) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !camera->IsActiveAndEnabled())
            continue;
        // With priorities 10, 20, 20 and stamps 3, 1, 2, the last camera wins: 20 beats 10, then
        // stamp 2 beats 1.
        if (!best || camera->Priority > best->Priority ||
            (camera->Priority == best->Priority &&
             camera->ActivationStamp() > best->ActivationStamp()))
            best = camera;
    }
    return best;
}

void CameraRig::UpdateCameras() {
    const std::uint64_t frame = _engine.GetTime().frameCount;
    // Later calls in a frame pass 0, so cameras still refresh but damping does not run twice.
    const float dt = _camerasFrame == frame ? 0.0f : _engine.GetTime().deltaTime;
    _camerasFrame = frame;
    const std::vector<Ref<VirtualCamera>> cameras = _cameras;
    for (const auto& ref : cameras)
        if (VirtualCamera* camera = ref.Get(); camera && camera->IsActiveAndEnabled())
            camera->UpdateState(dt);
}

std::uint64_t CameraRig::Add(VirtualCamera& camera) {
    // Removing first keeps one entry per camera, while the new stamp makes it the most recent.
    Erase(_cameras, camera);
    _cameras.emplace_back(&camera);
    return ++_lastStamp;
}

void CameraRig::Remove(VirtualCamera& camera) {
    Erase(_cameras, camera);
}

void CameraRig::Add(CameraBrain& brain) {
    Erase(_brains, brain);
    _brains.emplace_back(&brain);
}

void CameraRig::Remove(CameraBrain& brain) {
    Erase(_brains, brain);
}

}  // namespace engine::camera
