#include "engine/ui/button.hpp"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

}  // namespace engine::ui
