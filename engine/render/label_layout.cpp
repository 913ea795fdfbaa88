/*
 * Places screen labels greedily: indices are sorted into _order, each box in turn tries its spots
 * against the rectangles already in _taken, and the result goes to placements under the box's
 * original index. Both buffers are refilled on each call.
 */
#include "engine/render/label_layout.hpp"

#include <algorithm>

namespace engine::render {
namespace {

// Strict comparisons let rectangles that only share an edge count as free.
bool Overlaps(const Vec4& a, const Vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

}  // namespace

std::span<const std::uint32_t> LabelLayout::Arrange(std::span<const LabelBox> boxes,
                                                    std::vector<LabelPlacement>& placements) {
    placements.assign(boxes.size(), LabelPlacement{});
    _order.resize(boxes.size());
    for (std::uint32_t i = 0; i < _order.size(); ++i)
        _order[i] = i;
    // Being stable, the sort leaves labels that tie on both keys in input order.
    std::stable_sort(_order.begin(), _order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (boxes[a].priority != boxes[b].priority)
            return boxes[a].priority > boxes[b].priority;
        return boxes[a].distance < boxes[b].distance;
    });
    _taken.clear();
    int readable = 0;
    for (const std::uint32_t index : _order) {
        const LabelBox& box = boxes[index];
        const Vec2 half = box.size * 0.5f;
        bool placed = false;
        for (int step = 0; step <= maxLifts && !placed; ++step) {
            // With maxLifts 2 and gap 2, a label 20 pixels high tries lifts of 0, 22 and 44.
            const float lift = static_cast<float>(step) * (box.size.y + gap);
            const Vec4 rect{box.center.x - half.x, box.center.y - half.y + lift,
                            box.center.x + half.x, box.center.y + half.y + lift};
            const bool free = std::none_of(_taken.begin(), _taken.end(), [&](const Vec4& other) {
                return Overlaps(rect, other);
            });
            if (free) {
                _taken.push_back(rect);
                placements[index].lift = lift;
                placements[index].alpha = readable++ < maxReadable ? 1.0f : fadedAlpha;
                placed = true;
            }
        }
        if (!placed)
            placements[index].alpha = 0.0f;
    }
    // The returned span views _order, so it holds only until the next Arrange call.
    std::reverse(_order.begin(), _order.end());
    return _order;
}

}  // namespace engine::render
