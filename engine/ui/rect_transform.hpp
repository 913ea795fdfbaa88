#pragma once

#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class Canvas;

/// Where an element sits inside its parent: the parent's rectangle, or the canvas for an element
/// whose parent has no RectTransform. Lengths are canvas units (window pixels at canvas scale 1),
/// y up. The anchors pick a sub-rectangle of the parent (fractions 0...1); sizeDelta is how much
/// bigger the element is than that sub-rectangle; anchoredPosition moves the pivot from its
/// anchored place. The object's Transform local scale scales the element and its children
/// about the pivot; the Transform's position and rotation play no part in UI layout.
/// A root canvas's own RectTransform always covers the whole screen.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    /// Lower-left corner relative to the lower-left anchor, and upper-right relative to the
    /// upper-right anchor. Setting one keeps the other corner in place.
    [[nodiscard]] Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    [[nodiscard]] Vec2 OffsetMax() const {
        return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot);
    }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    /// Anchors to the parent's corners with zero offsets: the element fills its parent.
    void Stretch();

    /// The element's rectangle in canvas units, origin at the screen's bottom-left.
    [[nodiscard]] Rect CanvasRect() const;
    /// The element's rectangle in window pixels, origin bottom-left.
    [[nodiscard]] Rect ScreenRect() const;
    /// The nearest canvas at or above this element, or nullptr.
    [[nodiscard]] Canvas* GetCanvas() const;
    /// Window pixels per canvas unit (the root canvas's scale; 1 without a canvas).
    [[nodiscard]] float ScaleFactor() const;

    void Deserialize(FieldReader& fields) override;

  private:
    struct Placement {
        Rect local;  // in the frame below
        Vec2 scale{1.0f};
        Vec2 offset{0.0f};  // frame to canvas units: offset + scale * p
    };
    [[nodiscard]] Placement Resolve() const;
};

/// The rectangle of an element in a parent rectangle (no scale), by the rules above.
Rect LayoutRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                Vec2 anchoredPosition, Vec2 sizeDelta);

/// Anchors (min, max) that make a stretched element cover `area` of a `screenWidth` ×
/// `screenHeight` screen (how a panel keeps to the safe area). A screen without size yields the
/// full-screen anchors.
std::pair<Vec2, Vec2> AnchorsCovering(const Rect& area, float screenWidth, float screenHeight);

}  // namespace engine::ui
