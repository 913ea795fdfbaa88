#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_events.hpp"

namespace vinto::core::UI {

/// Opens the links of the text label on its own object: a click on a `<link="address">` run
/// hands the address to the system (OpenUrl: http(s) and store pages only). The label is made
/// a raycast target at creation, since a label does not catch the pointer by default.
class TextLinksHandler : public engine::Component, public engine::ui::PointerClickHandler {
  public:
    void Awake() override;
    void OnPointerClick(const engine::ui::PointerEventData& event) override;
};

}  // namespace vinto::core::UI
