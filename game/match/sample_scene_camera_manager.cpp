/*
 * Chooses which virtual camera shows the scene by giving the wanted one the highest priority and
 * leaving the choice to the CameraBrain. The wanted view is remembered by name in
 * _currentCameraName, so a request made before the brain has a live camera is not lost: the
 * brain's activation event applies it later. Init has to run first, as it finds the brain and
 * subscribes to that event, and Release undoes the subscription. Cameras are looked up by name on
 * each use, and a missing one is skipped.
 */
#include "game/match/sample_scene_camera_manager.hpp"

#include <array>
#include <limits>
#include <stdexcept>

#include "core/utils/scene_object_utils.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/camera/main_camera.hpp"
#include "engine/camera/tracked_dolly.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"

namespace vinto::game {
namespace {

using Self = SampleSceneCameraManager;

// The order in which priorities are set, which is also the order of the views in a match.
constexpr std::array<const char*, 6> kCameras = {
    Self::PRE_MAIN_MENU_CAMERA, Self::MAIN_MENU_CAMERA, Self::SHOP_CAMERA,
    Self::START_CAMERA,         Self::GAME_CAMERA,      Self::OBSERVER_CAMERA,
};

// Returns nullptr when the scene has no object at that path, and the callers here treat that as
// nothing to do.
engine::Object* FindObject(engine::Engine& engine, const std::string& name) {
    auto* transform =
        core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(engine, name);
    return transform ? &transform->GetGameObject() : nullptr;
}

}  // namespace

void SampleSceneCameraManager::Init() {
    engine::Object* mainCamera = engine::camera::FindMainCamera(GetEngine());
    auto* brain = mainCamera ? mainCamera->GetComponent<engine::camera::CameraBrain>() : nullptr;
    if (!brain)
        throw std::runtime_error(
            "SampleSceneCameraManager: the scene has no main camera with a CameraBrain");
    _mainCamera = mainCamera;
    _cameraBrain = brain;
    // The lambda captures this, so Release must run before the manager goes away while the brain
    // lives on.
    _cameraActivatedSubscription = brain->CameraActivatedEvent.Subscribe(
        [this](engine::camera::VirtualCamera*, engine::camera::VirtualCamera*) {
            OnCameraActivated();
        });
    // While disabled the brain has no live camera, so the menu view is only remembered; the
    // manual update makes it pick a camera, and its event turns the name into priorities.
    brain->SetEnabled(false);
    DeactivateCamera(PRE_MAIN_MENU_CAMERA);
    ActivateMainMenuCamera();
    brain->SetEnabled(true);
    brain->ManualUpdate();
}

void SampleSceneCameraManager::Release() {
    // The scene may have taken the camera with it, in which case there is nothing left to
    // unsubscribe from.
    if (_mainCamera && _cameraBrain)
        _cameraBrain->CameraActivatedEvent.Unsubscribe(_cameraActivatedSubscription);
    _cameraActivatedSubscription = 0;
}

void SampleSceneCameraManager::UpateCameras() {
    if (auto* brain = _cameraBrain.Get())
        brain->ManualUpdate();
}

bool SampleSceneCameraManager::HasLiveCamera() const {
    const auto* brain = _cameraBrain.Get();
    return brain && brain->ActiveVirtualCamera();
}

engine::camera::VirtualCamera* SampleSceneCameraManager::FindCamera(const std::string& name) const {
    engine::Object* object = FindObject(GetEngine(), name);
    return object ? object->GetComponent<engine::camera::VirtualCamera>() : nullptr;
}

// Without a live camera and without `force`, this only stores the name. OnCameraActivated calls it
// again with the stored name, and assigning the string to itself there does no harm.
void SampleSceneCameraManager::ActivateCamera(const std::string& name, bool force) {
    _currentCameraName = name;
    if (!HasLiveCamera() && !force)
        return;
    // Lowering the whole list first leaves a single winner, whichever view was raised before. A
    // new camera must be added to kCameras, or it would keep its top priority once raised.
    for (const char* camera : kCameras)
        if (auto* found = FindCamera(camera))
            found->Priority = std::numeric_limits<int>::min();
    if (auto* wanted = FindCamera(_currentCameraName))
        wanted->Priority = std::numeric_limits<int>::max();
}

// Applies the remembered view whenever the brain reports a switch. Repeating it for the same name
// sets the same priorities.
void SampleSceneCameraManager::OnCameraActivated() {
    ActivateCamera(_currentCameraName, false);
}

void SampleSceneCameraManager::DeactivateCamera(const std::string& name) {
    if (engine::Object* object = FindObject(GetEngine(), name))
        object->SetActive(false);
}

void SampleSceneCameraManager::ActivatePreMainMenuCamera() {
    ActivateCamera(PRE_MAIN_MENU_CAMERA, false);
}

void SampleSceneCameraManager::ActivateMainMenuCamera() {
    ActivateCamera(MAIN_MENU_CAMERA, false);
}

void SampleSceneCameraManager::ActivateShopCamera() {
    ActivateCamera(SHOP_CAMERA, false);
}

void SampleSceneCameraManager::ActivateStartCamera() {
    ActivateCamera(START_CAMERA, false);
}

// Raises the game view before switching off the earlier ones. The observer camera stays on for
// later, while no method in this class switches the menu, shop or start cameras back on.
void SampleSceneCameraManager::ActivateGameCamera() {
    ActivateCamera(GAME_CAMERA, false);
    DeactivateCamera(PRE_MAIN_MENU_CAMERA);
    DeactivateCamera(MAIN_MENU_CAMERA);
    DeactivateCamera(START_CAMERA);
    DeactivateCamera(SHOP_CAMERA);
}

void SampleSceneCameraManager::ActivateObserverCamera() {
    ActivateCamera(OBSERVER_CAMERA, false);
}

// A null target changes CurrentCameraTarget alone; the cameras go on following and looking at
// their previous object.
void SampleSceneCameraManager::SetCameraTarget(engine::Object* target) {
    if (target) {
        for (const char* name : {GAME_CAMERA, OBSERVER_CAMERA})
            if (auto* camera = FindCamera(name)) {
                camera->Follow = target;
                camera->LookAt = target;
            }
        const auto* brain = _cameraBrain.Get();
        auto* live = brain ? brain->ActiveVirtualCamera() : nullptr;
        if (live && live->GetGameObject().name == OBSERVER_CAMERA)
            live->PreviousStateIsValid = false;  // cut to the new target, no swing over
    }
    CurrentCameraTarget = target;
}

// The callback runs at once, straight after the tween is set up, and does not wait for the camera
// to arrive.
void SampleSceneCameraManager::StartMoveStartCamera(const std::function<void()>& callback) {
    MoveStartCamera();
    if (callback)
        callback();
}

void SampleSceneCameraManager::MoveStartCamera() {
    engine::Object* start = FindObject(GetEngine(), START_CAMERA);
    auto* dolly = start ? start->GetComponent<engine::camera::TrackedDolly>() : nullptr;
    if (!dolly) {
        // Without the fly-in the match still goes on: the callback is scheduled regardless.
        engine::log::Warning("SampleSceneCameraManager: no TrackedDolly on StartVirtualCamera");
        return;
    }
    // The tween's lambdas can outlast the component, so they hold a Ref and test it on each use
    // instead of keeping the raw pointer.
    engine::Ref<engine::camera::TrackedDolly> ref(dolly);
    engine::tween::Tweens::Of(GetEngine())
        .To([ref] { return ref ? ref->PathPosition : 1.0f; },
            [ref](float value) {
                if (ref)
                    ref->PathPosition = value;
            },
            1.0f, START_CAMERA_MOVE_TIME)
        .SetEase(engine::tween::Ease::Linear)
        .SetDelay(START_CAMERA_MOVE_DELAY)
        .SetTarget(*dolly);
}

}  // namespace vinto::game
