/*
 * Places children in a row by walking them in hierarchy order with a running left edge, then
 * optionally sizes its own rectangle to the result. LateUpdate repeats this, overwriting the
 * children's horizontal placement.
 */
#include "engine/ui/horizontal_layout_group.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void HorizontalLayoutGroup::Deserialize(FieldReader& fields) {
    fields.Read("spacing", spacing);
    fields.Read("paddingLeft", paddingLeft);
    fields.Read("paddingRight", paddingRight);
    fields.Read("fitContent", fitContent);
}

void HorizontalLayoutGroup::LateUpdate() {
    Arrange();
}

void HorizontalLayoutGroup::Arrange() {
    float left = paddingLeft;
    bool any = false;
    for (Transform* child : GetTransform().Children()) {
        Object& object = child->GetGameObject();
        // Skipped children do not advance the left edge, so they leave no gap.
        if (!object.ActiveSelf() || object.IsBeingDestroyed())
            continue;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect)
            continue;
        rect->anchorMin.x = 0.0f;
        rect->anchorMax.x = 0.0f;
        rect->pivot.x = 0.0f;
        rect->anchoredPosition.x = left;
        left += rect->sizeDelta.x + spacing;
        any = true;
    }
    if (!fitContent)
        return;
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    // The last child's trailing spacing is taken back. With paddings of 10, spacing 5 and widths
    // 100 and 50, left ends at 170 and the width is 165 + 10 = 175; an empty row is just the
    // paddings.
    const float width = (any ? left - spacing : left) + paddingRight;
    // The width grows from the left edge: anchors on one vertical line, pivot on the left.
    own->anchorMax.x = own->anchorMin.x;
    own->pivot.x = 0.0f;
    own->sizeDelta.x = width;
}

}  // namespace engine::ui
