#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine::ui {

/// Tints of an interactive element's target graphic in each state, faded over real time.
struct ColorBlock {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlighted{1.08f, 1.08f, 1.08f, 1.0f};
    Color pressed{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.55f};
    float fadeDuration = 0.08f;  ///< seconds of real time
};

/// Base of the interactive elements: whether they respond (`interactable` and every canvas
/// group above), and the hover/press tint of their target graphic (their own by default).
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// Responds to the pointer: `interactable` and every canvas group above allow it.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool IsHovered() const { return _hovered; }
    [[nodiscard]] bool IsPressed() const { return _pressed; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void Deserialize(FieldReader& fields) override;

  protected:
    [[nodiscard]] Color StateTint() const;

  private:
    bool _hovered = false;
    bool _pressed = false;
};

}  // namespace engine::ui
