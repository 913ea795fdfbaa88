#pragma once

namespace engine {
class Object;
}  // namespace engine

namespace vinto::game::Level {

/// True when `object` is the character the arena cameras follow. False without a registry
/// (tiles used outside a match).
bool IsCameraTarget(const engine::Object& object);
/// The touch sound of a tile under the followed character (nothing without a registry).
void PlayTouchSound();
/// True when the player chose the colour-blind-safe tile palette, in which a crumbling tile
/// also shows its mark. False without a registry or its accessibility settings.
bool MarksCrumbling();

}  // namespace vinto::game::Level
