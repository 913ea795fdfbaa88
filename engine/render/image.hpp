#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::render {

/// An 8-bit RGBA picture, rows stored top first, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes

    [[nodiscard]] bool Empty() const { return width == 0 || height == 0; }
};

/// Reads a PNG of any colour type into RGBA. Throws std::runtime_error naming the file.
Image LoadPng(const std::filesystem::path& file);
/// Writes an RGBA PNG. Throws std::runtime_error naming the file.
void SavePng(const std::filesystem::path& file, const Image& image);

}  // namespace engine::render
