/*
 * Finds the level by looking its container up by path on each call, so no pointer is kept here
 * from one scene to the next.
 */
#include "app/current_level.hpp"

#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "game/level/level.hpp"

namespace hexfall {

vinto::game::Level::Level* CurrentLevel(engine::Engine& engine) {
    engine::Transform* container =
        vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
            engine, "LevelContainer");
    return container ? container->GetGameObject().GetComponent<vinto::game::Level::Level>()
                     : nullptr;
}

}  // namespace hexfall
