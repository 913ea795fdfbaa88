/*
 * Walks the children in order with a running offset from the top edge, writes each one's vertical
 * anchors, pivot and position from it, and finally, if asked, sizes its own rect from where that
 * offset ended.
 */
#include "engine/ui/vertical_layout_group.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void VerticalLayoutGroup::Deserialize(FieldReader& fields) {
    fields.Read("spacing", spacing);
    fields.Read("paddingTop", paddingTop);
    fields.Read("paddingBottom", paddingBottom);
    fields.Read("fitContent", fitContent);
}

void VerticalLayoutGroup::LateUpdate() {
    Arrange();
}

void VerticalLayoutGroup::Arrange() {
    float top = paddingTop;
    bool any = false;
    for (Transform* child : GetTransform().Children()) {
        Object& object = child->GetGameObject();
        if (!object.ActiveSelf() || object.IsBeingDestroyed())
            continue;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect)
            continue;
        rect->anchorMin.y = 1.0f;
        rect->anchorMax.y = 1.0f;
        rect->pivot.y = 1.0f;
        rect->anchoredPosition.y = -top;
        // With paddingTop 10, spacing 5 and heights 20 and 30, the children land at y -10 and -35,
        // and top ends at 70.
        top += rect->sizeDelta.y + spacing;
        any = true;
    }
    if (!fitContent)
        return;
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    // The height grows down from the top edge: anchors on one horizontal line, pivot on top.
    own->anchorMin.y = own->anchorMax.y;
    own->pivot.y = 1.0f;
    // The loop adds spacing after the last child as well, so one is taken off again; with no child
    // placed, only the two paddings remain.
    own->sizeDelta.y = (any ? top - spacing : top) + paddingBottom;
}

}  // namespace engine::ui
