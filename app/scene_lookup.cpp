/*
 * Finds objects in the loaded scene by path, and its level through the container object; nothing
 * is cached, so a lookup after a reload sees the new scene.
 */
#include "app/scene_lookup.hpp"

#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "game/level/level.hpp"

namespace hexfall {

engine::Object* FindSceneObject(engine::Engine& engine, const std::string& path) {
    engine::Transform* found =
        vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(engine,
                                                                                           path);
    return found ? &found->GetGameObject() : nullptr;
}

vinto::game::Level::Level* CurrentLevel(engine::Engine& engine) {
    engine::Object* container = FindSceneObject(engine, "LevelContainer");
    // Null also when the container is there but carries no Level component.
    return container ? container->GetComponent<vinto::game::Level::Level>() : nullptr;
}

}  // namespace hexfall
