#pragma once

#include <memory>
#include <vector>

#include "engine/gif/packed_frame.hpp"

namespace engine::gif {

/// The newest frames of a recording, shared with whoever writes them out.
using FrameList = std::vector<std::shared_ptr<const PackedFrame>>;

/// The newest `capacity` frames of one size, oldest first. A slot is allocated by the first
/// push that needs it (a recorder that never gets a frame, as in headless runs, costs nothing);
/// after that a push packs into the slot it overwrites (its code grows only for a frame that
/// codes longer than any before it in that slot), unless a snapshot still holds that frame:
/// then the slot gets a fresh buffer and the snapshot keeps the old one untouched.
class FrameRing {
  public:
    /// Empties the ring and sizes it for `capacity` frames of width × height.
    void Reset(int capacity, int width, int height);
    /// Packs a frame whose rows are stored bottom first (as GL reads them) in as the newest.
    /// Ignored when the capacity is 0.
    void PushBottomUp(const std::uint8_t* rgba);
    void Clear() { _count = 0; }

    [[nodiscard]] int Count() const { return _count; }
    [[nodiscard]] int Capacity() const { return _capacity; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// 0 is the oldest frame, Count() - 1 the newest.
    [[nodiscard]] const PackedFrame& Frame(int index) const;
    /// Every frame, oldest first, without copying a pixel: what an encoder works on while
    /// recording goes on.
    [[nodiscard]] FrameList Snapshot() const;

  private:
    std::vector<std::shared_ptr<PackedFrame>> _slots;
    std::vector<std::uint16_t> _scratch;  // one frame's code is made here first
    int _capacity = 0;
    int _width = 0;
    int _height = 0;
    int _first = 0;  // slot of the oldest frame
    int _count = 0;
};

}  // namespace engine::gif
