#pragma once

#include <functional>
#include <memory>

#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

class Window;

/// The OpenGL side of the Renderer (internal): GPU copies of geometry and textures, shaders,
/// the offscreen scene target, and the passes of one frame. Created once a window's context
/// is current; lives on the main thread with that context.
class GpuRenderer {
  public:
    explicit GpuRenderer(Renderer& renderer);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    /// Draws the main camera's view, the UI and the fade overlay into the window's back buffer,
    /// all of it or, `unseen`, over its first pixel only (every draw still made, so that the
    /// driver builds its code for each). `afterScene` runs once the 3D view is complete and
    /// before the UI is drawn over it.
    FrameStats DrawFrame(Window& window, bool unseen, const std::function<void()>& afterScene);
    /// The 3D image of the frame being drawn, scaled to width × height; valid in `afterScene`.
    Image CaptureScene(int width, int height);

    /// Hands each stream its finished read-back, then starts a new one for those that want a
    /// frame; valid in `afterScene`.
    void ServeStreams();
    /// Releases what the GPU keeps for `stream`; its pending read is never delivered.
    void ForgetStream(const CaptureStream& stream);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
