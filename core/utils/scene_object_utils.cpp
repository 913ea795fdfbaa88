/*
 * Finds transforms by name or path and empties objects of their children. The searches that take a
 * start transform accept null and return null for it; the root searches try each scene root in
 * turn and stop at the first match.
 */
#include "core/utils/scene_object_utils.hpp"

#include <stdexcept>

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Utils {

engine::Transform* SceneObjectUtils::FindDescendentTransform(engine::Transform* searchTransform,
                                                             const std::string& descendantName) {
    return searchTransform ? engine::FindDescendant(*searchTransform, descendantName) : nullptr;
}

engine::Transform* SceneObjectUtils::FindDescendentTransformByPath(
    engine::Transform* searchTransform, const std::string& path) {
    return searchTransform ? engine::FindByPath(*searchTransform, path) : nullptr;
}

engine::Transform* SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
    engine::Engine& engine, const std::string& path) {
    for (engine::Object* root : engine.RootObjects()) {
        // A path equal to a root's name means that root itself; otherwise the path is followed
        // starting from the root.
        if (root->name == path)
            return &root->GetTransform();
        if (auto* found = FindDescendentTransformByPath(&root->GetTransform(), path))
            return found;
    }
    return nullptr;
}

engine::Transform* SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
    const std::string& path) {
    // This overload borrows the engine from the game manager, so it can be used only once that
    // exists.
    auto* registry = Managers::GameManager::instance();
    if (!registry)
        throw std::logic_error("SceneObjectUtils: no registry to find the scene from");
    return FindDescendentTransformByPathOnRootTransform(registry->GetEngine(), path);
}

void SceneObjectUtils::ClearImmediate(engine::Object& object) {
    auto& engine = object.GetEngine();
    // Destroying a child changes the list, so the count and the last child are read anew on each
    // pass; the loop ends because DestroyImmediate detaches the child at once.
    while (object.GetTransform().ChildCount() > 0) {
        auto& children = object.GetTransform().Children();
        engine.DestroyImmediate(children.back()->GetGameObject());
    }
}

}  // namespace vinto::core::Utils
