/*
 * Fills a list cell from the owned item bound to it, finding the child objects by name and leaving
 * alone whatever the item or the cell cannot supply.
 */
#include "game/ui/shop/user_item_data_renderer.hpp"

#include "core/data/dynamic/user/user_item_data.hpp"
#include "core/data/static/base_static_data.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace vinto::game::Ui::Shop {

void UserItemDataRenderer::UpdateInternal() {
    const auto* item = DataAs<core::Data::Dynamic::User::UserItemData>();
    if (!item)
        return;
    if (engine::Transform* icon = engine::FindDescendant(GetTransform(), "Icon")) {
        const auto* record = item->BaseStaticData();
        auto* image = icon->GetGameObject().GetComponent<engine::ui::Image>();
        // Without an icon no path is assigned, so a cell that showed another item before keeps its
        // earlier sprite.
        if (image && record && record->Icon())
            image->sprite = record->IconPath();
    }
    if (engine::Transform* count = engine::FindDescendant(GetTransform(), "Count"))
        if (auto* label = count->GetGameObject().GetComponent<engine::ui::Text>())
            label->SetText(item->StringAmount());
}

}  // namespace vinto::game::Ui::Shop
