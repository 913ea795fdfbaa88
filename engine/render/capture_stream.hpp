#pragma once

#include <cstdint>

namespace engine::render {

/// A steady feed of small copies of the 3D view (without UI), for recorders. After the scene
/// of a frame is drawn the renderer asks WantsFrame(); when it says yes, the view is scaled on
/// the GPU into Width() × Height() (the centre cut to that aspect) and read back without
/// waiting: the pixels reach Deliver() two drawn frames later, so the main thread never
/// stalls on the GPU. Headless runs draw nothing and never call either. Main thread.
class CaptureStream {
  public:
    virtual ~CaptureStream() = default;

    [[nodiscard]] virtual int Width() const = 0;
    [[nodiscard]] virtual int Height() const = 0;
    /// Asked once per drawn frame.
    virtual bool WantsFrame() = 0;
    /// False while no frame can be wanted (a recorder that is not recording): a frame nobody
    /// sees is then drawn over one pixel only.
    [[nodiscard]] virtual bool MayWantFrames() const { return true; }
    /// RGBA, `width` × `height`, rows bottom first; valid only during the call.
    virtual void Deliver(const std::uint8_t* rgba, int width, int height) = 0;
};

}  // namespace engine::render
