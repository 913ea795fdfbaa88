/*
 * Installs a lens hook on the camera rig that passes the field of view on to the camera object and
 * updates the fading of tiles in front of the followed target.
 */
#include "app/render_setup.hpp"

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/camera_rig.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/match/followed_target_fade.hpp"

namespace hexfall {

void InstallRendering(engine::Engine& engine) {
    auto& renderer = engine.GetSubsystem<engine::render::Renderer>();
    // The hook holds the renderer by reference, so the renderer has to outlive it.
    engine.GetSubsystem<engine::camera::CameraRig>().SetLensHook(
        [&renderer](engine::Object& cameraObject, float fieldOfView) {
            // The two components are looked up separately: a camera object without a CameraBrain
            // still gets its field of view.
            if (auto* camera = cameraObject.GetComponent<engine::render::Camera>())
                camera->fieldOfView = fieldOfView;
            if (auto* brain = cameraObject.GetComponent<engine::camera::CameraBrain>())
                vinto::game::FadeTilesHidingFollowedTarget(renderer, *brain);
        });
}

}  // namespace hexfall
