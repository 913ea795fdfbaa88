/*
 * Converts pictures between RGBA and a run-length code of 15-bit pixels. FromImage and
 * AssignBottomUp feed rows through the Encode template, which differs between them only in how a
 * row is found, and RunWriter turns the pixel stream into words. UnpackTo expands the code again
 * and serves Pixels and ToImage. The code depends on Pack555 leaving the top bit clear, since that
 * bit marks a run.
 */
#include "engine/gif/packed_frame.hpp"

#include <algorithm>
#include <cstddef>

namespace engine::gif {
namespace {

constexpr std::uint16_t kRun = 0x8000;
// The largest count that fits beside the run bit. A flat 400 × 400 frame of 160000 pixels
// therefore takes five runs, or ten words.
constexpr unsigned kLongestRun = 0x7fff;

/// Appends pixels to a run-length code; one word of room per pixel is always enough.
class RunWriter {
  public:
    explicit RunWriter(std::uint16_t* out) : _begin(out), _out(out) {}

    // Pixels are held back until the run ends, so Finish must be called to get the last one out.
    // The pixels A A A B become 0x8003, A, B.
    void Put(std::uint16_t pixel) {
        if (_count > 0 && pixel == _pixel && _count < kLongestRun) {
            ++_count;
            return;
        }
        Flush();
        _pixel = pixel;
        _count = 1;
    }

    /// Ends the code; returns its length in words.
    std::size_t Finish() {
        Flush();
        return static_cast<std::size_t>(_out - _begin);
    }

  private:
    // A single pixel costs one word and a longer run two, so the output cannot outgrow the pixel
    // count. With nothing pending it writes nothing, which covers the first Put and an empty
    // picture.
    void Flush() {
        if (_count == 1) {
            *_out++ = _pixel;
        } else if (_count > 1) {
            *_out++ = static_cast<std::uint16_t>(kRun | _count);
            *_out++ = _pixel;
        }
        _count = 0;
    }

    std::uint16_t* _begin;
    std::uint16_t* _out;
    std::uint16_t _pixel = 0;
    unsigned _count = 0;
};

/// Codes `height` rows of `width` RGBA pixels, row y at rowOf(y), into `out`.
template <class RowOf>
std::size_t Encode(int width, int height, RowOf rowOf, std::uint16_t* out) {
    RunWriter writer(out);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* rgba = rowOf(y);
        for (int x = 0; x < width; ++x, rgba += 4)
            writer.Put(Pack555(rgba[0], rgba[1], rgba[2]));
    }
    return writer.Finish();
}

// Fills the low bits from the high ones so that the full range is reached: 31 becomes 255, 16
// becomes 132 and 0 stays 0.
std::uint8_t Widen(unsigned five) {
    return static_cast<std::uint8_t>((five << 3) | (five >> 2));
}

}  // namespace

PackedFrame PackedFrame::FromImage(const render::Image& image) {
    PackedFrame frame;
    frame.width = image.width;
    frame.height = image.height;
    std::vector<std::uint16_t> code(static_cast<std::size_t>(image.width) * image.height);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    const std::size_t length = Encode(
        image.width, image.height, [&](int y) { return image.rgba.data() + y * row; }, code.data());
    frame.words.assign(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(length));
    return frame;
}

// Width and height must be set beforehand, as they say how much of rgba is read. The scratch
// buffer grows but is not shrunk. Rows are taken from the end: with height 3, row 0 of the code
// comes from stored row 2.
void PackedFrame::AssignBottomUp(const std::uint8_t* rgba, std::vector<std::uint16_t>& scratch) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (scratch.size() < pixels)
        scratch.resize(pixels);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    const std::size_t length = Encode(
        width, height, [&](int y) { return rgba + static_cast<std::size_t>(height - 1 - y) * row; },
        scratch.data());
    // Within the capacity it has, assign keeps the memory; past it, it takes just what is needed.
    words.assign(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(length));
}

std::size_t PackedFrame::PixelCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] & kRun) {
            count += words[i] & kLongestRun;
            // Steps over the run's pixel word, which would otherwise count as one more pixel.
            ++i;
        } else {
            ++count;
        }
    }
    return count;
}

// Output stops at width × height even if the code holds more. If it holds less, the rest of the
// buffer keeps what it had; Pixels starts from zeros, so there the rest is black.
void PackedFrame::UnpackTo(std::uint16_t* out) const {
    std::uint16_t* const end = out + static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < words.size() && out < end; ++i) {
        if ((words[i] & kRun) && i + 1 < words.size()) {
            const auto count = std::min<std::ptrdiff_t>(words[i] & kLongestRun, end - out);
            out = std::fill_n(out, count, words[i + 1]);
            ++i;
        } else {
            *out++ = words[i];
        }
    }
}

std::vector<std::uint16_t> PackedFrame::Pixels() const {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height);
    UnpackTo(pixels.data());
    return pixels;
}

render::Image PackedFrame::ToImage() const {
    const std::vector<std::uint16_t> pixels = Pixels();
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
