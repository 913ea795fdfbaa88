#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/image.hpp"

namespace engine::gif {

/// One recorded frame, rows top first, 15 bits a pixel (5 each of red, green and blue; the top
/// bit is 0). That is exactly what the GIF palette reduction looks at, so the written file is
/// the same as from full RGBA, at half the memory of the 24-bit picture.
struct PackedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;  ///< width × height

    /// Packs a picture whose rows are stored bottom first (as GL reads them).
    static PackedFrame FromBottomUp(const std::uint8_t* rgba, int width, int height);
    /// Packs a picture with rows stored top first.
    static PackedFrame FromImage(const render::Image& image);
    /// Packs `rgba` (rows bottom first) into this frame's own pixels, which keep their size.
    void AssignBottomUp(const std::uint8_t* rgba);
    /// Back to RGBA, opaque, each 5-bit channel widened by repeating its high bits.
    [[nodiscard]] render::Image ToImage() const;
};

[[nodiscard]] constexpr std::uint16_t Pack555(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

}  // namespace engine::gif
