#pragma once

#include "engine/core/component.hpp"

namespace engine {
class FieldReader;
}

namespace engine::ui {

/// Stacks the active children of its object from the top down, each `spacing` canvas units below
/// the previous one, the first `paddingTop` below the top edge. Only the vertical placement is
/// changed (top anchors and pivot, anchored y); widths and horizontal placement stay as authored.
/// With `fitContent` the object's own height becomes the column's (paddings included), so the
/// object can be a vertical scroll view's content. Children queued for destruction are left
/// out, so a list that is being rebuilt lays out its new rows only. Runs in LateUpdate, before
/// the frame's UI is drawn.
class VerticalLayoutGroup : public Component {
  public:
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    bool fitContent = false;

    void LateUpdate() override;
    void Deserialize(FieldReader& fields) override;

    /// Places the children now.
    void Arrange();
};

}  // namespace engine::ui
