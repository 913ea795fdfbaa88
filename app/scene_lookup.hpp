#pragma once

#include <string>

namespace engine {
class Engine;
class Object;
}  // namespace engine
namespace vinto::game::Level {
class Level;
}

namespace hexfall {

/// The object at the dotted `path` from a root of the loaded scene, or nullptr.
[[nodiscard]] engine::Object* FindSceneObject(engine::Engine& engine, const std::string& path);
/// The level of the scene that is loaded ("LevelContainer"), or nullptr between scenes.
[[nodiscard]] vinto::game::Level::Level* CurrentLevel(engine::Engine& engine);

}  // namespace hexfall
