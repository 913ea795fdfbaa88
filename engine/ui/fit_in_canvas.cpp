#include "engine/ui/fit_in_canvas.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {

/// How far `length` may be scaled to fit in `room`: 1 when it has no length.
float Room(float room, float length) {
    return length > 0.0f ? std::max(room, 0.0f) / length : 1.0f;
}

/// How far to move [low, high] to lie inside [min, max]; centred when it cannot.
float Shift(float low, float high, float min, float max) {
    if (high - low > max - min)
        return (min + max - low - high) * 0.5f;
    if (low < min)
        return min - low;
    if (high > max)
        return max - high;
    return 0.0f;
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

void FitInCanvas::KeepInPlace(RectTransform& inside) {
    _kept = Ref<RectTransform>(&inside);
    _keptAt = Centre(inside.ScreenRect());
}

void FitInCanvas::LateUpdate() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas)
        return;
    if (!_hasDesign) {
        _designedPosition = rect->anchoredPosition;
        _hasDesign = true;
    }
    Canvas& root = canvas->RootCanvas();
    root.fitScale = 1.0f;
    rect->anchoredPosition = _designedPosition;

    // Everything in window pixels: the element as designed and the room the screen and an ad
    // banner leave, less the margin.
    const float designed = root.ScaleFactor();
    const Rect wanted = rect->ScreenRect();
    const Screen& screen = GetEngine().GetScreen();
    const Rect area = clearOfBanners ? GetEngine().GetSubsystem<UiSystem>().WindowArea()
                                     : Rect{0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height)};
    const float edge = margin * designed;
    float fit =
        std::min({1.0f, Room(area.width - 2 * edge, std::max(wanted.width, minSize.x * designed)),
                  Room(area.height - 2 * edge, std::max(wanted.height, minSize.y * designed))});
    if (const RectTransform* inside = _kept.Get()) {
        // Round the kept point the element must fit on each side: it shrinks rather than move
        // the kept element from under the pointer.
        const Vec2 at = Centre(inside->ScreenRect());
        const float left = _keptAt.x - area.x - edge,
                    right = area.x + area.width - edge - _keptAt.x;
        const float below = _keptAt.y - area.y - edge,
                    above = area.y + area.height - edge - _keptAt.y;
        if (left > 0 && right > 0 && below > 0 && above > 0)
            fit = std::min(
                {fit, Room(left, at.x - wanted.x), Room(right, wanted.x + wanted.width - at.x),
                 Room(below, at.y - wanted.y), Room(above, wanted.y + wanted.height - at.y)});
        else
            _kept = {};  // the screen changed under it: back to the designed place
    }
    root.fitScale = fit;

    Rect shown = rect->ScreenRect();
    Vec2 kept(0.0f);
    if (const RectTransform* inside = _kept.Get()) {
        kept = _keptAt - Centre(inside->ScreenRect());
        shown.x += kept.x;
        shown.y += kept.y;
    }
    const Vec2 shift =
        kept +
        Vec2(Shift(shown.x, shown.x + shown.width, area.x + edge, area.x + area.width - edge),
             Shift(shown.y, shown.y + shown.height, area.y + edge, area.y + area.height - edge));
    rect->anchoredPosition = _designedPosition + shift / root.ScaleFactor();
}

void FitInCanvas::Deserialize(FieldReader& fields) {
    fields.Read("margin", margin);
    fields.Read("minSize", minSize);
    fields.Read("clearOfBanners", clearOfBanners);
}

}  // namespace engine::ui
