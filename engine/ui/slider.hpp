#pragma once

#include <cstdint>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between minValue and maxValue shown by a fill rectangle and/or a handle; the
/// pointer sets it by pressing or dragging along the track (the fill's or handle's parent).
/// Progress bars are non-interactable sliders moved from code.
class Slider : public Selectable, public DragHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    [[nodiscard]] float Value() const { return _value; }
    /// Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as 0...1 of the range.
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void Awake() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData&) override {}
    void Deserialize(FieldReader& fields) override;

  private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);

    float _value = 0.0f;
};

}  // namespace engine::ui
