#pragma once

namespace engine {
class Engine;
}

namespace hexfall {

/// Builds the rendering benchmark's arena in the engine's active scene from engine primitives
/// alone: 7 floors of 217 hexagonal tiles each (1,519), 21 wheeled characters with names in
/// several scripts, a sun, water and a camera that follows the first character. A driver
/// component moves the characters, dips and recolours tiles and plays bursts, so every frame
/// has the same kinds of work as a match.
void BuildBenchArena(engine::Engine& engine);

}  // namespace hexfall
