#pragma once

#include <concepts>
#include <functional>
#include <string>

#include "core/managers/base_scene_manager.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace engine::camera {
class CameraBrain;
class VirtualCamera;
}  // namespace engine::camera

namespace vinto::game {

/// The arena's choice of view, bound to "SampleScene": main menu, shop, the first match's fly-in,
/// the game view that follows a character and the observer view after the match. It only sets
/// priorities, targets and the fly-in's dolly position of the scene's six virtual cameras
/// (found by name); placements, lenses, damping and blends are scene content. A wanted view is
/// remembered by name and turned into priorities whenever the brain has (or gets) a live camera.
class SampleSceneCameraManager : public core::Managers::BaseSceneManager {
  public:
    static constexpr const char* PRE_MAIN_MENU_CAMERA = "PreMainMenuVirtualCamera";
    static constexpr const char* MAIN_MENU_CAMERA = "MainMenuVirtualCamera";
    static constexpr const char* SHOP_CAMERA = "ShopVirtualCamera";
    static constexpr const char* START_CAMERA = "StartVirtualCamera";
    static constexpr const char* GAME_CAMERA = "GameVirtualCamera";
    static constexpr const char* OBSERVER_CAMERA = "ObserverVirtualCamera";
    /// Game seconds from StartMoveStartCamera to its callback; the fly-in itself takes 1 s more.
    static constexpr double START_CAMERA_CALLBACK_DELAY = 4.0;
    static constexpr float START_CAMERA_MOVE_DELAY = 1.0f;
    static constexpr float START_CAMERA_MOVE_TIME = 4.0f;

    /// The object the game and observer cameras follow; none until SetCameraTarget.
    engine::Ref<engine::Object> CurrentCameraTarget;

    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
    /// Takes the main camera and its brain and shows the main menu view. Throws when the scene
    /// has no main camera with a CameraBrain.
    void Init() override;
    void Release() override;

    /// One immediate update of the camera rig.
    void UpateCameras();
    /// Remembers `name` as the wanted view; unless the brain has no live camera and `force` is
    /// false, gives it the largest priority and every other view the smallest.
    void ActivateCamera(const std::string& name, bool force);
    /// Deactivates the named camera object.
    void DeactivateCamera(const std::string& name);
    void ActivatePreMainMenuCamera();
    void ActivateMainMenuCamera();
    void ActivateShopCamera();
    void ActivateStartCamera();
    /// The game view; the menu, shop and start views are switched off for the rest of the scene.
    void ActivateGameCamera();
    void ActivateObserverCamera();
    /// The game and observer cameras follow and look at `target` (none keeps their targets);
    /// a live observer view cuts to it. CurrentCameraTarget becomes `target` in every case.
    void SetCameraTarget(engine::Object* target);

    /// Flies the start camera along its dolly to the end (1 s delay, then 4 s, linear) and calls
    /// `owner.callback()` 4 game seconds from now, as a delayed call of `owner`.
    template <class C>
    requires std::derived_from<C, engine::Component>
    void StartMoveStartCamera(C& owner, void (C::*callback)()) {
        MoveStartCamera();
        owner.Invoke(callback, START_CAMERA_CALLBACK_DELAY);
    }
    /// The same fly-in; a callback with no owning component has nothing to be delayed on and is
    /// called at once.
    void StartMoveStartCamera(const std::function<void()>& callback);

    /// Handler of the brain's camera-activated event: asserts the wanted view again.
    void OnCameraActivated();

  private:
    [[nodiscard]] engine::camera::VirtualCamera* FindCamera(const std::string& name) const;
    [[nodiscard]] bool HasLiveCamera() const;
    void MoveStartCamera();

    engine::Ref<engine::Object> _mainCamera;
    engine::Ref<engine::camera::CameraBrain> _cameraBrain;
    std::string _currentCameraName;
    engine::SubscriptionId _cameraActivatedSubscription = 0;
};

}  // namespace vinto::game
