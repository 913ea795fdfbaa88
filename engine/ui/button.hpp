#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

/// Raises onClick when pressed and released over it while interactable. The way-on button of
/// a window (`wayOn`) is the one that leads on from it: Enter, Space and the gamepad's A and
/// Start press it (see UiSystem::PressWayOn). Extra field in files: "wayOn" (false).
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;
    bool wayOn = false;

    void OnPointerClick(const PointerEventData& event) override;
    void Deserialize(FieldReader& fields) override;
};

}  // namespace engine::ui
