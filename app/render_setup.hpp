#pragma once

namespace engine {
class Engine;
}

namespace hexfall {

/// Connects the renderer to the rest of the engine before any scene is built: creates it (so
/// visibility works headless too) and lets the camera rig set the main camera's lens and fade
/// the floor tiles that hide the followed character.
void InstallRendering(engine::Engine& engine);

}  // namespace hexfall
