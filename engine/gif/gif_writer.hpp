#pragma once

#include <filesystem>
#include <vector>

#include "engine/gif/frame_ring.hpp"

namespace engine::gif {

struct GifOptions {
    int framesPerSecond = 12;
    /// How often the animation plays again: 0 loops forever.
    int repeat = 0;
};

/// Writes `frames` (all of the first frame's size) as an animated GIF with a palette of up to
/// 256 colours per frame. Delays are whole hundredths of a second, spread so that the frames
/// keep the frame rate on average (8, 9, 8, 8, 9... at 12 fps). The file appears complete or
/// not at all (written beside it, then renamed), readable by everyone like any other saved
/// picture. Throws std::runtime_error naming the file and the reason (no frames, a folder that
/// cannot be written, a full disk). Any thread: it touches only its arguments and the file.
void WriteGif(const std::filesystem::path& file, const FrameList& frames,
              const GifOptions& options = {});

/// The delay of frame `index` in hundredths of a second at `framesPerSecond`.
[[nodiscard]] int FrameDelayCentiseconds(int index, int framesPerSecond);

}  // namespace engine::gif
