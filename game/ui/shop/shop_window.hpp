#pragma once

#include "core/data/static/resource_static_data.hpp"
#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"
#include "engine/tween/tween.hpp"
#include "game/economy/skin_type.hpp"

namespace vinto::game::Ui::Shop {

/// The skin shop: a tab of character skins and a tab of text skins ("TabsContainer.SkinsToggle",
/// "TabsContainer.TextsToggle"), each listing the skins the player may see as ShopItem cells in
/// the "Items" list inside the horizontal "ItemsPanel" scroll view, with a random unlock of a
/// locked skin of the tab for its price ("UnlockRandomSkinButton", price on its "Amount") and
/// free money for a rewarded video ("FreeMoneyButton", amount on its "Amount", fixed at
/// creation). While open, the shop camera is live and the player's character faces the player;
/// closing turns it back and reopens the main menu. Every change of the player record refreshes
/// the unlock button (the cells refresh themselves).
class ShopWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
    void Init() override;
    void Destroy() override;
    /// Opens the main menu on top, then closes the shop.
    void Close() override;
    /// A window closed through the manager alone (no Close()) still lets go of the record.
    void OnDestroy() override;

    /// Scrolls to the skin worn in the shown tab: the character skin on the skins tab, the text
    /// skin on the texts tab.
    void ScrollToCurrent();
    /// Scrolls so that the skin's cell is centred in the viewport, as far as the list allows.
    /// Nothing for a skin the shown tab does not list.
    void ScrollToResource(const core::Data::Static::ResourceStaticData& skin);
    /// Moves the list to a horizontal position (0 the first cells, 1 the last) over 0.5 s.
    void ScrollToIndex(float normalizedPosition);

    [[nodiscard]] Data::SkinType CurrentSkinType() const { return _currentSkinType; }

  private:
    void UpdateView();
    void UpdateFreeMoneyButton();
    void UpdateUnlockRandomSkinButton();
    void OnGodChanged();
    void OnSkinsToggleChanged(bool isOn);
    void OnTextsToggleChanged(bool isOn);
    void OnFreeMoneyButtonClick();
    void OnUnlockRandomSkinButton();
    void UnsubscribeGod();

    Data::SkinType _currentSkinType = Data::SkinType::Skin;
    engine::SubscriptionId _godSubscription = 0;
    engine::tween::Tween _scroll;
    bool _carShown = false;
};

}  // namespace vinto::game::Ui::Shop
