#pragma once

#include <string>

namespace engine {
class Engine;
class Object;
class Transform;
}  // namespace engine

namespace vinto::core::Utils {

/// Finding scene objects by name and by dotted path ("GameMenu.CharactersCount").
class SceneObjectUtils {
  public:
    /// Depth-first, pre-order: `searchTransform` itself, then each child and its subtree in
    /// child order. Names compare exactly. nullptr when nothing matches.
    static engine::Transform* FindDescendentTransform(engine::Transform* searchTransform,
                                                      const std::string& descendantName);
    /// Each full-stop separated name is searched from the object the previous one found.
    static engine::Transform* FindDescendentTransformByPath(engine::Transform* searchTransform,
                                                            const std::string& path);
    /// Searches the roots of the active scene in order (objects that survive scene loads are
    /// not part of it). The one-argument form uses the registry's engine.
    static engine::Transform* FindDescendentTransformByPathOnRootTransform(engine::Engine& engine,
                                                                           const std::string& path);
    static engine::Transform* FindDescendentTransformByPathOnRootTransform(const std::string& path);
    /// Destroys every child of `object` at once, from the last child to the first.
    static void ClearImmediate(engine::Object& object);
};

}  // namespace vinto::core::Utils
