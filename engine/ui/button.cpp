/*
 * Turns a pointer click into onClick, dropping clicks that arrive while the button is inactive,
 * disabled or not interactable.
 */
#include "engine/ui/button.hpp"

#include "engine/core/field_reader.hpp"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void Button::Deserialize(FieldReader& fields) {
    Selectable::Deserialize(fields);
    fields.Read("wayOn", wayOn);
}

}  // namespace engine::ui
