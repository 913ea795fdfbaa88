/*
 * Switches a progress marker to its completed look by swapping its two children, optionally
 * popping it in.
 */
#include "game/ui/progress_step.hpp"

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/transform_tweens.hpp"

namespace vinto::game::Ui {
namespace {

constexpr float kPopSeconds = 1.0f;

void SetChildActive(engine::Transform& marker, const char* name, bool active) {
    // A child the marker doesn't have is skipped.
    if (engine::Transform* child = engine::FindDescendant(marker, name))
        child->GetGameObject().SetActive(active);
}

}  // namespace

void ProgressStep::Activate(bool animate) {
    SetChildActive(GetTransform(), "Completed", true);
    SetChildActive(GetTransform(), "Incompleted", false);
    if (!animate)
        return;
    // Collapsed first so the tween grows from nothing; from the usual scale of 1 a tween to 1
    // would show no growth.
    GetTransform().SetLocalScale(engine::Vec3{0.0f});
    engine::tween::ScaleTo(GetTransform(), engine::Vec3{1.0f}, kPopSeconds)
        .SetEase(engine::tween::Ease::OutElastic);
}

}  // namespace vinto::game::Ui
