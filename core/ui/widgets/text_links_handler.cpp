#include "core/ui/widgets/text_links_handler.hpp"

#include "core/ui/open_link.hpp"
#include "engine/ui/text.hpp"

namespace vinto::core::UI {

void TextLinksHandler::Awake() {
    if (auto* text = GetGameObject().GetComponent<engine::ui::Text>())
        text->raycastTarget = true;
}

void TextLinksHandler::OnPointerClick(const engine::ui::PointerEventData& event) {
    auto* text = GetGameObject().GetComponent<engine::ui::Text>();
    if (!text)
        return;
    // Screen-space canvases need no camera: the click's window point is where the link is.
    const auto link = text->LinkAt(event.position);
    if (link && !link->empty())
        OpenLinkOrTell(GetEngine(), *link);
}

}  // namespace vinto::core::UI
