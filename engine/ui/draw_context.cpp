/*
 * Filters quads on their way into a canvas layer: Add applies the group alpha, then drops what
 * could not be seen.
 */
#include "engine/ui/draw_context.hpp"

#include <algorithm>

namespace engine::ui {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DrawContext::Add(UiQuad quad) {
    quad.color.a *= alpha;
    quad.borderColor.a *= alpha;
    // A quad with a transparent fill stays if its border still shows.
    if (quad.color.a <= 0.0f && (quad.borderWidth <= 0.0f || quad.borderColor.a <= 0.0f))
        return;
    if (quad.rect.width <= 0.0f || quad.rect.height <= 0.0f)
        return;
    quad.clip = clip;
    // Used just for the test; the quad keeps its full rectangle and carries the clip beside it.
    const Rect visible = Intersect(quad.rect, clip);
    if (visible.width <= 0.0f || visible.height <= 0.0f)
        return;
    layer.quads.push_back(quad);
}

}  // namespace engine::ui
