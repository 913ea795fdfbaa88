#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace vinto::core::Utils {

/// Plays a list of frames as an animation on the UI image of its object: every frame the image
/// shows the frame at floor(t × FramesPerSecond) mod the number of frames, t being game seconds
/// since start. Frames are pictures by resource path, as images show them ("Gifs/Intro/000").
/// Without frames (or without an image) what is shown stays as it was. Fields in files:
/// "Frames" (paths), "FramesPerSecond".
class GifImage : public engine::Component {
  public:
    std::vector<std::string> Frames;
    int FramesPerSecond = 30;

    /// The frame to show at `seconds` for `frameCount` frames at `framesPerSecond`.
    [[nodiscard]] static int FrameIndex(double seconds, int framesPerSecond, int frameCount);

    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace vinto::core::Utils
