#include "engine/gif/packed_frame.hpp"

#include <cstddef>

namespace engine::gif {
namespace {

void PackRow(const std::uint8_t* rgba, int width, std::uint16_t* out) {
    for (int x = 0; x < width; ++x, rgba += 4)
        out[x] = Pack555(rgba[0], rgba[1], rgba[2]);
}

std::uint8_t Widen(unsigned five) {
    return static_cast<std::uint8_t>((five << 3) | (five >> 2));
}

}  // namespace

PackedFrame PackedFrame::FromBottomUp(const std::uint8_t* rgba, int width, int height) {
    PackedFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * height);
    frame.AssignBottomUp(rgba);
    return frame;
}

PackedFrame PackedFrame::FromImage(const render::Image& image) {
    PackedFrame frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        PackRow(image.rgba.data() + y * row, image.width,
                frame.pixels.data() + static_cast<std::size_t>(y) * image.width);
    return frame;
}

void PackedFrame::AssignBottomUp(const std::uint8_t* rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        PackRow(rgba + static_cast<std::size_t>(height - 1 - y) * row, width,
                pixels.data() + static_cast<std::size_t>(y) * width);
}

render::Image PackedFrame::ToImage() const {
    render::Image image{width, height, std::vector<std::uint8_t>(pixels.size() * 4)};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const unsigned p = pixels[i];
        image.rgba[i * 4] = Widen((p >> 10) & 31);
        image.rgba[i * 4 + 1] = Widen((p >> 5) & 31);
        image.rgba[i * 4 + 2] = Widen(p & 31);
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

}  // namespace engine::gif
