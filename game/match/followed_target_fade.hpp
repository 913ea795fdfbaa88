#pragma once

namespace engine::camera {
class CameraBrain;
}
namespace engine::render {
class Renderer;
}

namespace vinto::game {

/// Keeps the followed character in sight: while the brain's live virtual camera follows and
/// looks at a target (the game, observer and watch views), the floor tiles between the main
/// camera and that target, above the target's own floor, are drawn see-through; the fixed views
/// fade nothing. Meant to run after every brain update, so the fade uses this frame's target.
void FadeTilesHidingFollowedTarget(engine::render::Renderer& renderer,
                                   const engine::camera::CameraBrain& brain);

}  // namespace vinto::game
