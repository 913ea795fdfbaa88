/*
 * Answers the tiles' and characters' questions about the running match by looking up managers in
 * the global registry on each call. Nothing is cached, so a changed camera target or palette
 * counts from the next call on.
 */
#include "game/level/cell_feedback.hpp"

#include "core/device/accessibility_manager.hpp"
#include "core/device/sound_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "game/match/sample_scene_camera_manager.hpp"

namespace vinto::game::Level {

bool IsCameraTarget(const engine::Object& object) {
    auto* registry = core::Managers::GameManager::instance();
    if (!registry || !registry->HasManager<SampleSceneCameraManager>())
        return false;
    // Compares addresses: only the very object the cameras follow matches, not a child of it.
    return registry->GetManager<SampleSceneCameraManager>()->CurrentCameraTarget.Get() == &object;
}

void PlayTouchSound() {
    if (auto* registry = core::Managers::GameManager::instance())
        registry->GetManager<core::Sound::SoundManager>()->PlaySoundUI("Pop");
}

bool MarksCrumbling() {
    using core::Managers::Accessibility::AccessibilityManager;
    auto* registry = core::Managers::GameManager::instance();
    // The order matters: the palette is read only once the registry and its manager are known to
    // exist.
    return registry && registry->HasManager<AccessibilityManager>() &&
           registry->GetManager<AccessibilityManager>()->Palette() ==
               core::Managers::Accessibility::TilePalette::ColourBlindSafe;
}

}  // namespace vinto::game::Level
