#pragma once

#include "engine/core/component.hpp"

namespace engine::ui {

/// Keeps its element on the screen: when the element at its designed size would reach closer
/// than `margin` to an edge of its root canvas (a large UI size on a small window), it is
/// scaled down about its pivot until it fits; otherwise its scale is 1. It owns the element's
/// local scale, so nothing else should tween that scale. Runs in LateUpdate, before the UI is
/// laid out for drawing.
class FitInCanvas : public Component {
  public:
    float margin = 12.0f;  ///< canvas units

    void LateUpdate() override;
};

}  // namespace engine::ui
