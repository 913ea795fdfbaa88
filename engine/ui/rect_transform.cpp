/*
 * Computes where UI elements lie, from anchors, pivot, offsets and local scale. Resolve walks up
 * the parents and yields an element's unscaled rectangle plus the scale and offset that map it to
 * canvas units. CanvasRect adds the element's own scale, and ScreenRect converts the result to
 * window pixels. Nothing is cached, so each query repeats the walk and sees the current field
 * values.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

// In an 800 × 600 parent at the origin, with anchors and pivot at 0.5, position (10, 0) and size
// delta (100, 50), both anchors land on (400, 300), the pivot on (410, 300) and the lower-left
// corner on (360, 275).
Rect LayoutRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                Vec2 anchoredPosition, Vec2 sizeDelta) {
    const Vec2 origin(parent.x, parent.y);
    const Vec2 parentSize(parent.width, parent.height);
    const Vec2 lo = origin + anchorMin * parentSize;
    const Vec2 hi = origin + anchorMax * parentSize;
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const Vec2 min = pivotAt - size * pivot;
    return Rect{min.x, min.y, size.x, size.y};
}

std::pair<Vec2, Vec2> AnchorsCovering(const Rect& area, float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return {Vec2(0.0f), Vec2(1.0f)};
    // Area (0, 60, 1000, 1880) on a 1000 × 2000 screen gives anchors (0, 0.03) and (1, 0.97).
    return {Vec2(area.x / screenWidth, area.y / screenHeight),
            Vec2((area.x + area.width) / screenWidth, (area.y + area.height) / screenHeight)};
}

void RectTransform::SetOffsetMin(Vec2 value) {
    // Size and position change together so that OffsetMax stays put. With pivot 0.5, size 100 and
    // position 0, moving the minimum from -50 to -30 gives size 80 and position 10; the maximum is
    // still 10 + 40 = 50.
    const Vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    // Shifting by the pivot's share of the growth cancels the change in OffsetMin.
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

float RectTransform::ScaleFactor() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// The element's own local scale is left out of the result; the caller has to apply it, as
// CanvasRect does.
RectTransform::Placement RectTransform::Resolve() const {
    Placement placement;
    Canvas* own = GetGameObject().GetComponent<Canvas>();
    const Transform* parent = GetTransform().Parent();
    RectTransform* parentRect =
        parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (own && own->IsRootCanvas()) {
        const Vec2 size = own->CanvasSize();
        placement.local = Rect{0, 0, size.x, size.y};
        return placement;  // the root canvas is not scaled by its transform
    }
    Placement above;
    if (parentRect) {
        above = parentRect->Resolve();
    } else {
        // Without a RectTransform on the direct parent, the whole canvas is the parent area, or
        // the whole screen if there is no canvas. Rectangles and scales further up are not
        // consulted.
        Canvas* canvas = GetCanvas();
        const Vec2 size = canvas ? canvas->CanvasSize()
                                 : Vec2(static_cast<float>(GetEngine().GetScreen().width),
                                        static_cast<float>(GetEngine().GetScreen().height));
        above.local = Rect{0, 0, size.x, size.y};
    }
    // Children of the parent are laid out in its unscaled rectangle, then mapped through the
    // parent's frame and its own scale about its pivot.
    Vec2 scale = above.scale, offset = above.offset;
    const Canvas* parentCanvas =
        parentRect ? parent->GetGameObject().GetComponent<Canvas>() : nullptr;
    // A root canvas's transform scale is skipped here, matching CanvasRect, which also ignores it.
    if (parentRect && !(parentCanvas && parentCanvas->IsRootCanvas())) {
        const Vec3 s = parent->LocalScale();
        const Vec2 pivotAt(above.local.x + above.local.width * parentRect->pivot.x,
                           above.local.y + above.local.height * parentRect->pivot.y);
        // p -> offset + scale * (pivotAt + s * (p - pivotAt))
        offset = offset + scale * (pivotAt - Vec2(s.x, s.y) * pivotAt);
        // Must follow the offset update, which needs the old scale. With a parent scaled by 2
        // about 100, offset is -100 and scale 2, so point 110 maps to 120.
        scale = scale * Vec2(s.x, s.y);
    }
    placement.local =
        LayoutRect(above.local, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    placement.scale = scale;
    placement.offset = offset;
    return placement;
}

Rect RectTransform::CanvasRect() const {
    const Placement p = Resolve();
    // This element's own scale, about its pivot.
    const Vec3 s = GetTransform().LocalScale();
    const bool rootCanvas = GetGameObject().GetComponent<Canvas>() &&
                            GetGameObject().GetComponent<Canvas>()->IsRootCanvas();
    const Vec2 own = rootCanvas ? Vec2(1.0f) : Vec2(s.x, s.y);
    const Vec2 pivotAt(p.local.x + p.local.width * pivot.x, p.local.y + p.local.height * pivot.y);
    const Vec2 min = pivotAt + own * (Vec2(p.local.x, p.local.y) - pivotAt);
    const Vec2 max =
        pivotAt + own * (Vec2(p.local.x + p.local.width, p.local.y + p.local.height) - pivotAt);
    const Vec2 a = p.offset + p.scale * min, b = p.offset + p.scale * max;
    // A negative scale swaps the corners, so the smaller coordinate and the absolute difference
    // keep width and height from going negative.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const float s = ScaleFactor();
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::Deserialize(FieldReader& fields) {
    fields.Read("anchorMin", anchorMin);
    fields.Read("anchorMax", anchorMax);
    fields.Read("pivot", pivot);
    fields.Read("anchoredPosition", anchoredPosition);
    fields.Read("sizeDelta", sizeDelta);
    // Shorthands for stretched elements: "stretch": true fills the parent, and
    // "offsetMin"/"offsetMax" then inset it.
    bool stretch = false;
    fields.Read("stretch", stretch);
    // Stretch overwrites the anchors, position and size read above but keeps the pivot.
    if (stretch)
        Stretch();
    // Offsets come last because the setters work from the current pivot, position and size. After
    // a stretch, offsetMin (10, 10) and offsetMax (-10, -10) leave a size delta of (-20, -20): a
    // margin of 10 on every side.
    if (fields.Has("offsetMin")) {
        Vec2 v{0.0f};
        fields.Read("offsetMin", v);
        SetOffsetMin(v);
    }
    if (fields.Has("offsetMax")) {
        Vec2 v{0.0f};
        fields.Read("offsetMax", v);
        SetOffsetMax(v);
    }
}

}  // namespace engine::ui
