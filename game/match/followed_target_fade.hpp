#pragma once

#include <vector>

namespace engine {
class Object;
class Transform;
}  // namespace engine
namespace engine::camera {
class CameraBrain;
}
namespace engine::render {
class Camera;
class Renderer;
}  // namespace engine::render

namespace vinto::game {

/// Keeps the followed character in sight: while the brain's live virtual camera follows and
/// looks at a target (the game, observer and watch views), the floor tiles between the main
/// camera and that target, above the target's own floor, are drawn see-through, and so is every
/// other character (with its name) that stands nearer to the camera and covers the target's
/// centre on screen; the fixed views fade nothing. Meant to run after every brain update, so
/// the fade uses this frame's target and camera.
void FadeTilesHidingFollowedTarget(engine::render::Renderer& renderer,
                                   const engine::camera::CameraBrain& brain);

/// The characters (root objects on the CHARACTER layer other than `target`'s) whose opaque
/// parts, seen through `camera`, lie in front of `target` and within about half a world unit
/// of its centre on screen.
[[nodiscard]] std::vector<const engine::Transform*> CharactersHidingTarget(
    const engine::render::Renderer& renderer, const engine::render::Camera& camera,
    const engine::Object& target);

}  // namespace vinto::game
