/*
 * Turns a list of packed 15-bit frames into an animated GIF through giflib. WriteGif has Encode
 * build the whole animation under a temporary name next to the target, then sets its permissions
 * and renames it, so a failure leaves the target as it was. Encode writes the header and loop
 * count, then hands the frames in order to PutFrame, which unpacks one, reduces it to its own
 * palette and writes its delay before its pixels. The Planes buffers are sized from the first
 * frame and reused, so later frames must match it.
 */
#include "engine/gif/gif_writer.hpp"

#include <gif_lib.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::gif {
namespace {

constexpr int kPaletteSize = 256;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("GIF " + file.string() + ": " + reason);
}

// giflib returns null for a code it has no text for, and a std::string must not be built from
// null, hence the numbered fallback.
std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

/// Owns an open giflib writer; closing it on the error path too keeps the descriptor count flat.
struct GifCloser {
    // The close error is dropped because this runs while another failure is already on its way
    // out; the successful path closes by hand in Encode.
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

void Check(int status, GifFileType* gif, const std::filesystem::path& file, const char* step) {
    if (status == GIF_ERROR)
        Fail(file, std::string(step) + ": " + GifError(gif->Error));
}

void PutLoop(GifFileType* gif, int repeat, const std::filesystem::path& file) {
    static const char kApplication[] = "NETSCAPE2.0";
    // The count goes low byte first: 300 is 0x012c, so the bytes are 0x2c and 0x01. Two bytes have
    // room for 0 to 65535.
    const unsigned char loop[3] = {1, static_cast<unsigned char>(repeat & 0xff),
                                   static_cast<unsigned char>((repeat >> 8) & 0xff)};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, file, "loop");
    Check(EGifPutExtensionBlock(gif, 11, kApplication), gif, file, "loop");
    Check(EGifPutExtensionBlock(gif, 3, loop), gif, file, "loop");
    Check(EGifPutExtensionTrailer(gif), gif, file, "loop");
}

/// Reused planes and index buffer: one allocation for the whole animation.
struct Planes {
    std::vector<std::uint16_t> packed;
    std::vector<GifByteType> red, green, blue, indices;
    explicit Planes(std::size_t pixels)
        : packed(pixels), red(pixels), green(pixels), blue(pixels), indices(pixels) {}
};

void PutFrame(GifFileType* gif, const PackedFrame& image, int delay, Planes& planes,
              const std::filesystem::path& file) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    image.UnpackTo(planes.packed.data());
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned p = planes.packed[i];
        // Each 5-bit value moves to the top of its byte, so 31 becomes 248 and 0x7c00 gives red
        // 248, green 0, blue 0.
        planes.red[i] = static_cast<GifByteType>(((p >> 10) & 31) << 3);
        planes.green[i] = static_cast<GifByteType>(((p >> 5) & 31) << 3);
        planes.blue[i] = static_cast<GifByteType>((p & 31) << 3);
    }
    GifColorType colors[kPaletteSize] = {};
    // Goes in as the size wanted and comes back as the number of colours found. The map below is
    // built with 256 entries regardless, because giflib accepts only powers of two.
    int colorCount = kPaletteSize;
    if (GifQuantizeBuffer(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                          &colorCount, planes.red.data(), planes.green.data(), planes.blue.data(),
                          planes.indices.data(), colors) == GIF_ERROR)
        Fail(file, "could not reduce a frame to 256 colours");
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(kPaletteSize, colors), GifFreeMapObject);
    if (!map)
        Fail(file, "out of memory");

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension), gif, file, "delay");
    Check(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, map.get()), gif, file,
          "frame");
    for (int y = 0; y < image.height; ++y)
        Check(EGifPutLine(gif, planes.indices.data() + static_cast<std::size_t>(y) * image.width,
                          image.width),
              gif, file, "pixels");
}

void Encode(const std::filesystem::path& part, const std::filesystem::path& file,
            const FrameList& frames, const GifOptions& options) {
    int error = 0;
    GifHandle gif(EGifOpenFileName(part.c_str(), false, &error));
    if (!gif)
        Fail(file, GifError(error));
    // Has to come before the screen descriptor, which writes the version: the delay extension
    // belongs to GIF89a.
    EGifSetGifVersion(gif.get(), true);
    const PackedFrame& first = *frames.front();
    Check(EGifPutScreenDesc(gif.get(), first.width, first.height, 8, 0, nullptr), gif.get(), file,
          "header");
    PutLoop(gif.get(), options.repeat, file);
    Planes planes(static_cast<std::size_t>(first.width) * first.height);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& frame = *frames[i];
        // Checked before unpacking: a larger frame would not fit the planes, and a code with too
        // few pixels would leave the previous frame's pixels in the rest of the buffer.
        if (frame.width != first.width || frame.height != first.height ||
            frame.PixelCount() != static_cast<std::size_t>(frame.width) * frame.height)
            Fail(file, "frames differ in size");
        PutFrame(gif.get(), frame,
                 FrameDelayCentiseconds(static_cast<int>(i), options.framesPerSecond), planes,
                 file);
    }
    // Released first so that the handle's deleter cannot close the same writer again. The result
    // matters here, since buffered data may reach the disk only on closing.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        Fail(file, GifError(error));
}

}  // namespace

int FrameDelayCentiseconds(int index, int framesPerSecond) {
    // Rounding both ends of the frame's interval makes the delays add up to the rounded total
    // time, so errors do not pile up. At 30 fps the step is 3.33 and the ends 3, 7, 10 give delays
    // 3, 4, 3. A rate below 1 counts as 1.
    const double step = 100.0 / std::max(framesPerSecond, 1);
    return static_cast<int>(std::lround((index + 1) * step) - std::lround(index * step));
}

void WriteGif(const std::filesystem::path& file, const FrameList& frames,
              const GifOptions& options) {
    if (frames.empty() || frames.front()->words.empty())
        Fail(file, "no frames were recorded");
    std::filesystem::path part = file;
    part += ".part";
    try {
        // When this throws, Encode's handle has closed the file by the time the handler removes
        // it.
        Encode(part, file, frames, options);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        throw;
    }
    std::error_code error;
    // giflib creates its files for the owner alone; a saved picture is for sharing.
    std::filesystem::permissions(
        part,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        error);
    // Renaming comes last, so the final name appears with its permissions already set; a failure
    // of either step ends in the branch below.
    if (!error)
        std::filesystem::rename(part, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        Fail(file, error.message());
    }
}

}  // namespace engine::gif
