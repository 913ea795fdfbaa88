/*
 * Draws one skin cell from the player's record and wears the skin on a click. OnEnable subscribes
 * to the cell's button and to the player record, and OnDisable undoes both. A change to the record
 * runs UpdateInternal, so a cell unlocks or loses its selection mark without the list being
 * rebuilt.
 */
#include "game/ui/shop/shop_item.hpp"

#include "core/data/static/resource_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/skin_manager.hpp"

namespace vinto::game::Ui::Shop {
namespace {

using Skin = core::Data::Static::ResourceStaticData;

core::Managers::GameManager* Registry() {
    return core::Managers::GameManager::instance();
}

GameUserData& God() {
    return Registry()->GetManager<GameDynamicDataContainer>()->God();
}

}  // namespace

void ShopItem::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<engine::ui::Button>())
        _clickSubscription = button->onClick.Subscribe([this] { OnClick(); });
    // Without a registry or player container the id stays 0, and OnDisable then has nothing to
    // undo.
    if (Registry() && Registry()->HasManager<GameDynamicDataContainer>())
        _godSubscription = God().UserDataChangedEvent.Subscribe([this] { UpdateInternal(); });
}

void ShopItem::OnDisable() {
    if (auto* button = GetGameObject().GetComponent<engine::ui::Button>())
        button->onClick.Unsubscribe(_clickSubscription);
    _clickSubscription = 0;
    if (_godSubscription != 0 && Registry() && Registry()->HasManager<GameDynamicDataContainer>())
        God().UserDataChangedEvent.Unsubscribe(_godSubscription);
    _godSubscription = 0;
}

void ShopItem::UpdateInternal() {
    const Skin* skin = DataAs<Skin>();
    // A change to the record can reach a cell that has no skin assigned, so both this method and
    // OnClick check for null.
    if (!skin)
        return;
    const bool owned = God().HasItem(*skin, 1);
    SetChildActive("Locked", !owned);
    SetChildActive("Unlocked", owned);
    if (!owned)
        return;
    // A skin without an icon leaves the sprite as it was.
    if (engine::Transform* icon = engine::FindDescendant(GetTransform(), "Icon"))
        if (auto* image = icon->GetGameObject().GetComponent<engine::ui::Image>();
            image && skin->Icon())
            image->sprite = skin->IconPath();
    SetChildActive("Selected", Registry()->GetManager<SkinManager>()->IsActiveSkin(*skin));
}

void ShopItem::OnClick() {
    const Skin* skin = DataAs<Skin>();
    // The button is not disabled on a locked cell, so ownership is checked at the click.
    if (skin && God().HasItem(*skin, 1))
        Registry()->GetManager<SkinManager>()->ActivateSkin(*skin);
}

void ShopItem::SetChildActive(const char* name, bool active) {
    if (engine::Transform* found = engine::FindDescendant(GetTransform(), name))
        found->GetGameObject().SetActive(active);
}

}  // namespace vinto::game::Ui::Shop
