#include "game/match/followed_target_fade.hpp"

#include <algorithm>
#include <vector>

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"

namespace vinto::game {
namespace {

// Wide enough to clear a character and its name (tiles are 1.7 across), narrow enough that the
// rest of the floor above still shows where the next drop lands.
constexpr float kFadeRadius = 2.6f;
// The target's own floor lies about 0.65 below its centre; the floor above about 9.4 above.
constexpr float kFadeClearance = 1.5f;
constexpr float kFadeAlpha = 0.25f;
// Round the followed character's centre, this much of it (world units) is kept clear of other
// characters: its body and wheels, so its heading reads at a glance.
constexpr float kKeepClearRadius = 0.55f;
// Others stay a little visible, so a bot about to ram is still seen coming.
constexpr float kCharacterAlpha = 0.3f;

/// A character's opaque parts (its shadow and other see-through bits left out) on screen.
struct ScreenBox {
    const engine::Transform* root = nullptr;
    engine::Vec2 min{1e9f};
    engine::Vec2 max{-1e9f};
    float depth = 1e9f;  // of the nearest corner in front of the camera
};

/// Points through one camera: window pixels and depth in front of it (the view's w), with the
/// matrix built once for the whole frame's characters.
struct Projection {
    engine::Mat4 viewProjection;
    engine::Vec2 screen;

    [[nodiscard]] engine::Vec3 operator()(engine::Vec3 world) const {
        const engine::Vec4 clip = viewProjection * engine::Vec4(world, 1.0f);
        const float w = clip.w != 0.0f ? clip.w : 1e-6f;
        const engine::Vec2 pixel = (engine::Vec2(clip) / w * 0.5f + 0.5f) * screen;
        return {pixel, clip.w};
    }
};

const engine::Transform& RootOf(const engine::Transform& transform) {
    const engine::Transform* t = &transform;
    while (t->Parent())
        t = t->Parent();
    return *t;
}

void AddBounds(ScreenBox& box, const engine::render::Bounds& bounds, const Projection& project) {
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 p = project({corner & 1 ? bounds.Max().x : bounds.Min().x,
                                        corner & 2 ? bounds.Max().y : bounds.Min().y,
                                        corner & 4 ? bounds.Max().z : bounds.Min().z});
        if (p.z <= 0.0f)
            continue;
        box.min = glm::min(box.min, engine::Vec2(p));
        box.max = glm::max(box.max, engine::Vec2(p));
        box.depth = std::min(box.depth, p.z);
    }
}

}  // namespace

std::vector<const engine::Transform*> CharactersHidingTarget(
    const engine::render::Renderer& renderer, const engine::render::Camera& camera,
    const engine::Object& target) {
    const engine::Transform& targetRoot = RootOf(target.GetTransform());
    const engine::Screen& screen = camera.GetEngine().GetScreen();
    const Projection project{camera.ViewProjectionMatrix(),
                             {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    const engine::Vec3 centre = target.GetTransform().Position();
    const engine::Vec3 onScreen = project(centre);
    std::vector<const engine::Transform*> hiding;
    if (onScreen.z <= 0.0f)
        return hiding;
    // The keep-clear disc's radius in pixels, at the target's depth.
    const engine::Vec3 aside = project(centre + camera.GetTransform().Right() * kKeepClearRadius);
    const float radius = glm::length(engine::Vec2(aside) - engine::Vec2(onScreen));

    std::vector<ScreenBox> boxes;
    for (const engine::render::MeshRenderer* r : renderer.MeshRenderers()) {
        const engine::Transform& root = RootOf(r->GetTransform());
        if (&root == &targetRoot ||
            root.GetGameObject().Layer() != engine::physics::Layers::CHARACTER)
            continue;
        const auto& material = r->SharedMaterial();
        if (material && material->shading == engine::render::Shading::Transparent)
            continue;
        auto box = std::find_if(boxes.begin(), boxes.end(),
                                [&](const ScreenBox& b) { return b.root == &root; });
        if (box == boxes.end())
            box = boxes.insert(boxes.end(), ScreenBox{&root});
        AddBounds(*box, r->WorldBounds(), project);
    }
    const engine::Vec2 point(onScreen);
    for (const ScreenBox& box : boxes) {
        const engine::Vec2 nearest = glm::clamp(point, box.min, box.max);
        if (box.depth < onScreen.z && glm::length(nearest - point) < radius)
            hiding.push_back(box.root);
    }
    return hiding;
}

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
    fade.findHierarchies = [&renderer, followed = engine::Ref<const engine::Object>(target)] {
        const engine::render::Camera* camera = renderer.MainCamera();
        const engine::Object* stillThere = followed.Get();
        return camera && stillThere ? CharactersHidingTarget(renderer, *camera, *stillThere)
                                    : std::vector<const engine::Transform*>{};
    };
    fade.hierarchyAlpha = kCharacterAlpha;
    renderer.SetOcclusionFade(fade);
}

}  // namespace vinto::game
