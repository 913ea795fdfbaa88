#include "app/component_registration.hpp"

#include "core/utils/scene_components.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/camera/tracked_dolly.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/component_types.hpp"
#include "game/gm.hpp"

namespace hexfall {

void RegisterComponents(engine::ComponentTypes& types) {
    types.Register<vinto::game::GM>("GM");
    types.Register<vinto::core::Utils::Billboard>("Billboard");
    types.Register<vinto::core::Utils::Rotator>("Rotator");
    types.Register<vinto::core::Utils::LockRotation>("LockRotation");
    types.Register<engine::camera::CameraBrain>("CameraBrain");
    types.Register<engine::camera::VirtualCamera>("VirtualCamera");
    types.Register<engine::camera::TrackedDolly>("TrackedDolly");
}

}  // namespace hexfall
