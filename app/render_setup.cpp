#include "app/render_setup.hpp"

#include "engine/camera/camera_rig.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace hexfall {

void InstallRendering(engine::Engine& engine) {
    engine.GetSubsystem<engine::render::Renderer>();
    engine.GetSubsystem<engine::camera::CameraRig>().SetLensHook(
        [](engine::Object& cameraObject, float fieldOfView) {
            if (auto* camera = cameraObject.GetComponent<engine::render::Camera>())
                camera->fieldOfView = fieldOfView;
        });
}

}  // namespace hexfall
