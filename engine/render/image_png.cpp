/*
 * Converts between PNG files and the 8-bit RGBA Image through libpng's simplified API. Loading
 * reads the whole file into memory under a byte limit, parses the header, checks the pixel count
 * and only then allocates and decodes. Saving writes straight to a stdio stream. Errors reported
 * by libpng or the file access end in a std::runtime_error that names the file.
 */
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <png.h>

#include "engine/core/bounded_read.hpp"
#include "engine/render/image.hpp"

namespace engine::render {
namespace {

// Closes the stream on every way out of SavePng, thrown errors included; unique_ptr does not call
// it for null.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr Open(const std::filesystem::path& file, const char* mode) {
    FilePtr f(std::fopen(file.c_str(), mode));
    if (!f)
        throw std::runtime_error("cannot open " + file.string());
    return f;
}

// Far above any texture or icon of the game (a 4096 x 4096 texture is 16 M pixels).
constexpr std::size_t kMaxPngFileBytes = 64 * 1024 * 1024;
// At 4 bytes each, this caps a decoded picture at 256 MiB; a small compressed file can unpack to
// far more than its own size.
constexpr std::uint64_t kMaxPngPixels = 64ull * 1024 * 1024;

}  // namespace

Image LoadPng(const std::filesystem::path& file) {
    // A picture is read like any file from outside: a FIFO or a device in its place is refused
    // rather than waited on, and neither its bytes nor its pixels may fill the memory.
    const files::BoundedRead read = files::ReadBoundedFile(file, kMaxPngFileBytes);
    if (read.status == files::BoundedRead::Status::Missing)
        throw std::runtime_error("cannot open " + file.string());
    if (read.status == files::BoundedRead::Status::Refused)
        throw std::runtime_error(file.string() + ": " + read.why);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, read.bytes.data(), read.bytes.size()))
        throw std::runtime_error(file.string() + ": " + png.message);
    // Widened first, since a 32-bit product would wrap: 65536 x 65536 would come out as 0.
    if (static_cast<std::uint64_t>(png.width) * png.height > kMaxPngPixels) {
        png_image_free(&png);
        throw std::runtime_error(file.string() + ": " + std::to_string(png.width) + "x" +
                                 std::to_string(png.height) + " pixels is more than a picture " +
                                 "of the game may have");
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which derives the buffer size from it.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error(file.string() + ": " + message);
    }
    return image;
}

void SavePng(const std::filesystem::path& file, const Image& image) {
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        throw std::runtime_error(file.string() + ": image size does not match its pixels");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    FilePtr f = Open(file, "wb");
    if (!png_image_write_to_stdio(&png, f.get(), 0, image.rgba.data(), 0, nullptr))
        throw std::runtime_error(file.string() + ": " + png.message);
    // FileCloser drops the result of fclose, so bytes that fail to leave the buffer have to be
    // noticed here.
    if (std::fflush(f.get()) != 0)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace engine::render
