#include "engine/ui/fit_in_canvas.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

/// How far a length may grow from `extent` before passing `room`: 1 when there is no extent.
float Room(float room, float extent) {
    return extent > 0.0f ? room / extent : 1.0f;
}

}  // namespace

void FitInCanvas::LateUpdate() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas)
        return;
    Transform& transform = GetTransform();
    transform.SetLocalScale(Vec3(1.0f));
    const Rect r = rect->CanvasRect();
    const Vec2 size = canvas->RootCanvas().CanvasSize();
    const Vec2 pivot(r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y);
    const float fit = std::min({1.0f, Room(pivot.x - margin, pivot.x - r.x),
                                Room(size.x - margin - pivot.x, r.x + r.width - pivot.x),
                                Room(pivot.y - margin, pivot.y - r.y),
                                Room(size.y - margin - pivot.y, r.y + r.height - pivot.y)});
    transform.SetLocalScale(Vec3(std::max(fit, 0.0f), std::max(fit, 0.0f), 1.0f));
}

}  // namespace engine::ui
