#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

/// Raises onClick when pressed and released over it while interactable.
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine::ui
