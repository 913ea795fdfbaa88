#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {

class RectTransform;

/// Keeps its element on the screen: when the element at its designed size and place would come
/// closer than `margin` to an edge of the screen, or to an ad banner along one
/// (UiSystem::WindowArea), as a large UI size on a small window makes it, its root canvas is
/// shrunk just enough (Canvas::fitScale, so texts shrink with their boxes) and the element is
/// moved inside. It owns that scale and the element's anchored position (taken as designed when
/// it first runs); use one per root canvas, on an element whose parent is the canvas (a
/// window's panel). Runs in LateUpdate, before the UI is laid out for drawing.
///
/// A layout that stretches over the whole canvas (a full-screen window) names in `minSize` the
/// least room it was laid out for: the canvas then shrinks so that it keeps at least that.
class FitInCanvas : public Component {
  public:
    float margin = 12.0f;  ///< canvas units
    /// The least room the element needs, canvas units; 0 takes its own size.
    Vec2 minSize{0.0f};
    /// Whether an ad banner along an edge takes room (false for a layout that leaves its own).
    bool clearOfBanners = true;

    /// From now on places the element so that `inside` (an element below it) stays where it is
    /// on screen at this moment, whatever the UI size becomes, shrinking it further where it
    /// would not fit round that point: a button that changes the UI size stays under the
    /// pointer that pressed it. A later call keeps another element instead; a screen that no
    /// longer holds the point lets go of it.
    void KeepInPlace(RectTransform& inside);

    void LateUpdate() override;
    /// Fields: "margin", "minSize", "clearOfBanners".
    void Deserialize(FieldReader& fields) override;

  private:
    bool _hasDesign = false;
    Vec2 _designedPosition{0.0f};
    Ref<RectTransform> _kept;
    Vec2 _keptAt{0.0f};  // window pixels
};

}  // namespace engine::ui
