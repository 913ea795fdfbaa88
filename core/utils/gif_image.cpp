/*
 * Works the current frame out from game time alone on each update, so no playback position is
 * stored and a slow update skips frames instead of delaying the animation.
 */
#include "core/utils/gif_image.hpp"

#include <cmath>

#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace vinto::core::Utils {

int GifImage::FrameIndex(double seconds, int framesPerSecond, int frameCount) {
    if (frameCount <= 0)
        return 0;
    // Floor, unlike a plain cast, also rounds negative times down: -0.01 s at 30 frames per second
    // gives step -1, and with 10 frames the remainder -1 becomes frame 9.
    const auto step = static_cast<long long>(std::floor(seconds * framesPerSecond));
    const long long index = step % frameCount;
    return static_cast<int>(index < 0 ? index + frameCount : index);
}

void GifImage::Update() {
    auto* image = GetGameObject().GetComponent<engine::ui::Image>();
    if (Frames.empty() || !image)
        return;
    const int count = static_cast<int>(Frames.size());
    image->sprite =
        Frames[static_cast<std::size_t>(FrameIndex(GetTime().time, FramesPerSecond, count))];
}

void GifImage::Deserialize(engine::FieldReader& fields) {
    fields.Read("Frames", Frames);
    fields.Read("FramesPerSecond", FramesPerSecond);
}

}  // namespace vinto::core::Utils
