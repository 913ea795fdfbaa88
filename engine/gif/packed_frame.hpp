#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/image.hpp"

namespace engine::gif {

/// One recorded frame, rows top first, 15 bits a pixel (5 each of red, green and blue; the top
/// bit is 0). That is exactly what the GIF palette reduction looks at, so the written file is
/// the same as from full RGBA. The pixels are kept run-length coded: the game's flat-shaded
/// views repeat a colour six or more times in a row, so a 400 × 400 frame takes a third of its
/// 320 KB or less, and never more than that.
struct PackedFrame {
    int width = 0;
    int height = 0;
    /// The code: a word below 0x8000 is one pixel; 0x8000 | n (n ≥ 2) says that the next
    /// word's pixel comes n times. Never more words than pixels.
    std::vector<std::uint16_t> words;

    /// Packs a picture with rows stored top first.
    static PackedFrame FromImage(const render::Image& image);
    /// Packs `rgba` (rows bottom first, as GL reads them; this frame's size) into this frame,
    /// in the memory its code already has when that is enough. `scratch` is where the code is
    /// made first; keeping it for the next call saves allocating it again.
    void AssignBottomUp(const std::uint8_t* rgba, std::vector<std::uint16_t>& scratch);
    /// The number of pixels the code holds (width × height unless it was made for another size).
    [[nodiscard]] std::size_t PixelCount() const;
    /// Writes the pixels, top row first, into `out` (room for width × height).
    void UnpackTo(std::uint16_t* out) const;
    [[nodiscard]] std::vector<std::uint16_t> Pixels() const;
    /// Back to RGBA, opaque, each 5-bit channel widened by repeating its high bits.
    [[nodiscard]] render::Image ToImage() const;
};

[[nodiscard]] constexpr std::uint16_t Pack555(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

}  // namespace engine::gif
