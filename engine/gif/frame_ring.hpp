#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/image.hpp"

namespace engine::gif {

/// The newest `capacity` frames of one size, oldest first. The first push after Reset()
/// allocates every slot (so a recorder that never gets a frame, as in headless runs, costs
/// nothing); later pushes copy into a slot and never allocate, overwriting the oldest frame
/// once the ring is full.
class FrameRing {
  public:
    /// Empties the ring and sizes it for `capacity` frames of width × height RGBA.
    void Reset(int capacity, int width, int height);
    /// Copies a frame whose rows are stored bottom first (as GL reads them) in as the newest.
    /// Ignored when the capacity is 0.
    void PushBottomUp(const std::uint8_t* rgba);
    void Clear() { _count = 0; }

    [[nodiscard]] int Count() const { return _count; }
    [[nodiscard]] int Capacity() const { return _capacity; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// RGBA rows top first; 0 is the oldest frame, Count() - 1 the newest.
    [[nodiscard]] const std::vector<std::uint8_t>& Frame(int index) const;
    /// A copy of every frame, oldest first (what an encoder works on while recording goes on).
    [[nodiscard]] std::vector<render::Image> Snapshot() const;

  private:
    std::vector<std::vector<std::uint8_t>> _slots;  // empty until the first push
    int _capacity = 0;
    int _width = 0;
    int _height = 0;
    int _first = 0;  // slot of the oldest frame
    int _count = 0;
};

}  // namespace engine::gif
