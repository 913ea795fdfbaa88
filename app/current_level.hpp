#pragma once

namespace engine {
class Engine;
}
namespace vinto::game::Level {
class Level;
}

namespace hexfall {

/// The level of the scene that is loaded ("LevelContainer"), or nullptr between scenes.
[[nodiscard]] vinto::game::Level::Level* CurrentLevel(engine::Engine& engine);

}  // namespace hexfall
