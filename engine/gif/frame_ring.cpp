/*
 * Keeps the newest frames in a fixed set of slots used as a circle: Reset sets the sizes, the
 * first push allocates, and reads map an index counted from the oldest frame onto a slot.
 */
#include "engine/gif/frame_ring.hpp"

#include <algorithm>
#include <cstring>

namespace engine::gif {

void FrameRing::Reset(int capacity, int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _capacity = std::max(capacity, 0);
    _slots.clear();
    _first = 0;
    _count = 0;
}

void FrameRing::PushBottomUp(const std::uint8_t* rgba) {
    if (_capacity == 0)
        return;
    if (_slots.empty())
        _slots.assign(static_cast<std::size_t>(_capacity),
                      std::vector<std::uint8_t>(static_cast<std::size_t>(_width) * _height * 4));
    const int capacity = _capacity;
    int slot = 0;
    if (_count < capacity) {
        slot = (_first + _count) % capacity;
        ++_count;
    } else {
        // A full ring reuses the oldest slot and moves the start on: with capacity 3 and _first 2,
        // slot 2 is overwritten and _first wraps to 0.
        slot = _first;
        _first = (_first + 1) % capacity;
    }
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    std::uint8_t* target = _slots[static_cast<std::size_t>(slot)].data();
    // Copying rows in reverse turns the image upright: at height 4, target row 0 comes from source
    // row 3.
    for (int y = 0; y < _height; ++y)
        std::memcpy(target + static_cast<std::size_t>(y) * row,
                    rgba + static_cast<std::size_t>(_height - 1 - y) * row, row);
}

const std::vector<std::uint8_t>& FrameRing::Frame(int index) const {
    return _slots[static_cast<std::size_t>((_first + index) % Capacity())];
}

std::vector<render::Image> FrameRing::Snapshot() const {
    std::vector<render::Image> frames;
    frames.reserve(static_cast<std::size_t>(_count));
    for (int i = 0; i < _count; ++i)
        frames.push_back(render::Image{_width, _height, Frame(i)});
    return frames;
}

}  // namespace engine::gif
