#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/texture.hpp"

namespace vinto::core::Utils {

/// Plays a list of frames as an animation: every frame it shows the frame at
/// floor(t × FramesPerSecond) mod the number of frames, t being game seconds since start.
/// Without frames it keeps showing what it showed last (nothing at first).
class GifImage : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::render::Texture>> Frames;
    int FramesPerSecond = 30;

    /// The frame to show at `seconds` for `frameCount` frames at `framesPerSecond`.
    [[nodiscard]] static int FrameIndex(double seconds, int framesPerSecond, int frameCount);
    /// The texture shown now, or nullptr.
    [[nodiscard]] const std::shared_ptr<engine::render::Texture>& Shown() const { return _shown; }

    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    std::shared_ptr<engine::render::Texture> _shown;
};

}  // namespace vinto::core::Utils
