#pragma once

namespace engine {
class Engine;
}

namespace hexfall {

/// Connects the renderer to the rest of the engine before any scene is built: creates it (so
/// visibility works headless too) and lets the camera rig set the main camera's lens.
void InstallRendering(engine::Engine& engine);

}  // namespace hexfall
