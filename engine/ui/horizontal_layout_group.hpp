#pragma once

#include "engine/core/component.hpp"

namespace engine {
class FieldReader;
}

namespace engine::ui {

/// Lines the active children of its object up from the left, each `spacing` canvas units right
/// of the previous one, the first `paddingLeft` from the left edge. Only the horizontal placement
/// is changed (left anchors and pivot, anchored x); heights and vertical placement stay as
/// authored. With `fitContent` the object's own width becomes the row's (paddings included), so
/// the object can be a horizontal scroll view's content. Children queued for destruction are
/// left out, so a list that is being rebuilt lays out its new cells only. Runs in LateUpdate,
/// before the frame's UI is drawn.
class HorizontalLayoutGroup : public Component {
  public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    bool fitContent = false;

    void LateUpdate() override;
    void Deserialize(FieldReader& fields) override;

    /// Places the children now.
    void Arrange();
};

}  // namespace engine::ui
