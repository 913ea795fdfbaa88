#include "engine/gif/frame_ring.hpp"

#include <algorithm>
#include <atomic>

namespace engine::gif {

void FrameRing::Reset(int capacity, int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _capacity = std::max(capacity, 0);
    _slots.clear();
    _slots.resize(static_cast<std::size_t>(_capacity));
    _scratch = {};
    _first = 0;
    _count = 0;
}

void FrameRing::PushBottomUp(const std::uint8_t* rgba) {
    if (_capacity == 0)
        return;
    int slot = 0;
    if (_count < _capacity) {
        slot = (_first + _count) % _capacity;
        ++_count;
    } else {
        slot = _first;
        _first = (_first + 1) % _capacity;
    }
    std::shared_ptr<PackedFrame>& frame = _slots[static_cast<std::size_t>(slot)];
    if (frame && frame.use_count() == 1) {
        // The save that held it has let go; see its reads of the pixels before writing them.
        std::atomic_thread_fence(std::memory_order_acquire);
    } else {  // new, or still being written out by a save: leave that one alone
        frame = std::make_shared<PackedFrame>();
        frame->width = _width;
        frame->height = _height;
    }
    frame->AssignBottomUp(rgba, _scratch);
}

const PackedFrame& FrameRing::Frame(int index) const {
    return *_slots[static_cast<std::size_t>((_first + index) % Capacity())];
}

FrameList FrameRing::Snapshot() const {
    FrameList frames;
    frames.reserve(static_cast<std::size_t>(_count));
    for (int i = 0; i < _count; ++i)
        frames.push_back(_slots[static_cast<std::size_t>((_first + i) % _capacity)]);
    return frames;
}

}  // namespace engine::gif
