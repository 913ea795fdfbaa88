#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

/// One label on screen before it is laid out: a rectangle in pixels (y grows upwards), how far
/// its anchor is from the eye, and its priority (higher goes first: the player's own name).
struct LabelBox {
    Vec2 center{0.0f};
    Vec2 size{0.0f};
    float distance = 0.0f;
    int priority = 0;
};

/// Where a label ends up: lifted by `lift` pixels, drawn at `alpha` (0: hidden).
struct LabelPlacement {
    float lift = 0.0f;
    float alpha = 1.0f;
};

/// Keeps labels from piling on top of each other. Labels are taken by priority, then nearest
/// first; each takes the first free spot among its own and up to `maxLifts` spots stacked above
/// it. The first `maxReadable` that find one are drawn in full, later ones faded to
/// `fadedAlpha`; one that finds no free spot is hidden, so no two drawn labels overlap. Reuses
/// its buffers: no allocation once they have grown to the number of labels.
class LabelLayout {
  public:
    int maxLifts = 2;
    float gap = 2.0f;  ///< pixels between stacked labels
    /// Enough for the followed character and its neighbours; a crowd beyond reads as noise.
    int maxReadable = 6;
    float fadedAlpha = 0.35f;

    /// Fills `placements` (one per box, same order) and returns the order of drawing: the
    /// labels laid out last first, so nearer and prior labels are drawn over the others.
    std::span<const std::uint32_t> Arrange(std::span<const LabelBox> boxes,
                                           std::vector<LabelPlacement>& placements);

  private:
    std::vector<std::uint32_t> _order;
    std::vector<Vec4> _taken;  // min x, min y, max x, max y
};

}  // namespace engine::render
