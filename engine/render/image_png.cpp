/*
 * Loads and saves PNG files through libpng's simplified png_image interface, with pixels exchanged
 * as tightly packed 8-bit RGBA. Both directions open the file through Open, whose owning pointer
 * closes it on return and on a throw alike. Failures become exceptions that carry the file name.
 */
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <png.h>

#include "engine/render/image.hpp"

namespace engine::render {
namespace {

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

}  // namespace

Image LoadPng(const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    FilePtr f = Open(file, "rb");
    if (!png_image_begin_read_from_stdio(&png, f.get()))
        throw std::runtime_error(file.string() + ": " + png.message);
    // Set between reading the header and sizing the buffer: PNG_IMAGE_SIZE depends on the format,
    // and libpng converts to it in the finishing read.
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
    // libpng is not told the buffer's length, so a short one would be read past its end. Checking
    // before Open leaves an existing file untouched on a mismatch.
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
    // Reports a failed write of buffered bytes here, because the closer discards the result of
    // fclose.
    if (std::fflush(f.get()) != 0)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace engine::render
