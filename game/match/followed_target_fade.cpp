#include "game/match/followed_target_fade.hpp"

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/renderer.hpp"

namespace vinto::game {
namespace {

// Wide enough to clear a character and its name (tiles are 1.7 across), narrow enough that the
// rest of the floor above still shows where the next drop lands.
constexpr float kFadeRadius = 2.6f;
// The target's own floor lies about 0.65 below its centre; the floor above about 9.4 above.
constexpr float kFadeClearance = 1.5f;
constexpr float kFadeAlpha = 0.25f;

}  // namespace

void FadeTilesHidingFollowedTarget(engine::render::Renderer& renderer,
                                   const engine::camera::CameraBrain& brain) {
    const engine::camera::VirtualCamera* live = brain.ActiveVirtualCamera();
    const engine::Object* target = live && live->Follow ? live->LookAt.Get() : nullptr;
    if (!target) {
        renderer.ClearOcclusionFade();
        return;
    }
    engine::render::OcclusionFade fade;
    fade.target = target->GetTransform().Position();
    fade.radius = kFadeRadius;
    fade.clearance = kFadeClearance;
    fade.layerMask = engine::physics::LayerBit(engine::physics::Layers::CELL);
    fade.alpha = kFadeAlpha;
    renderer.SetOcclusionFade(fade);
}

}  // namespace vinto::game
