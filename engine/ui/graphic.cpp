/*
 * Supplies what graphics share: the tinted colour, the rectangle lookup and a rectangular hit
 * test.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/theme.hpp"

namespace engine::ui {

Color Graphic::DrawColor() const {
    // Channels multiply, alpha included: alpha 0.5 under a tint alpha of 0.5 draws at 0.25.
    return Color{color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

RectTransform* Graphic::Rect() const {
    return GetGameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    const RectTransform* rect = Rect();
    // Without a RectTransform the graphic is not hit.
    return rect && rect->ScreenRect().Contains(screenPoint);
}

void Graphic::Deserialize(FieldReader& fields) {
    ReadColor(fields, "color", color);
    fields.Read("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
