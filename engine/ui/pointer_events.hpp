#pragma once

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

/// What a handler learns about the pointer. Positions are window pixels, origin bottom-left.
struct PointerEventData {
    Vec2 position{0.0f};
    Vec2 delta{0.0f};          ///< movement since the previous frame
    Vec2 pressPosition{0.0f};  ///< where the pointer went down
    float scrollDelta = 0.0f;  ///< wheel notches, positive away from the user
    bool dragging = false;
};

// Components implement the callbacks they care about. An event goes to the first active and
// enabled component implementing its interface on the element under the pointer or, failing
// that, on its nearest ancestor (so a label inside a button lets the button take the click).

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

/// Sent to the element that took the press, when the pointer is released or a drag by another
/// element takes over the press.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

/// Pressed and released over the same handler, with no drag in between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

/// A drag starts once the held pointer has moved past the UI's drag threshold.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& event) = 0;
};

/// Keyboard focus: one selected element at a time receives the frame's keys and text.
class SelectHandler {
  public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
    virtual void OnUpdateSelected(const Input& input) = 0;
};

}  // namespace engine::ui
