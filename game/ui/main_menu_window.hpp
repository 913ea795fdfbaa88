#pragma once

#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"
#include "game/economy/rewarded_handlers.hpp"

namespace engine::ui {
class InputField;
}

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::game::Ui {

/// The screen between matches: the nickname field (every edit goes to the player record), the
/// continue button that starts the match, the money panel, the booster offers (a rewarded video
/// buys a punch or jump boost for the coming match; a button appears from its attempt threshold
/// on, with a red badge on that very attempt) and the shop badge, refreshed on every change of
/// the player record. The booster buttons keep the state computed at creation except when a
/// video succeeds. The shop button (shown with the money panel when the shop is enabled) closes
/// the menu and opens the shop; the settings button opens the settings above the menu, and
/// "FriendsButton" (shown where the game can host and join rooms) "Play with friends". The ad
/// remover button is always hidden.
class MainMenuWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
    void Init() override;
    void Destroy() override;
    /// A window closed through the manager alone (no Close()) still lets go of what it follows.
    void OnDestroy() override;

  private:
    void OnContinueButtonClick();
    void OnShopButtonClick();
    void OnSettingsButtonClick();
    void OnFriendsButtonClick();
    void OnNoAdsButtonClick();
    void OnNoAdsBuyCompleted(const core::Data::Static::Chest::ChestStaticData& product);
    void OnNoAdsBuyFailed(const core::Data::Static::Chest::ChestStaticData* product,
                          const std::string& reason);
    void OnPunchBoosterClick();
    void OnPunchBoosterRewardedShown();
    void OnPunchBoosterRewardedFailed();
    void OnJumpBoosterClick();
    void OnJumpBoosterRewardedShown();
    void OnJumpBoosterRewardedFailed();
    void OnUserNameInputFieldChanged(const std::string& value);
    void OnGodChanged();
    void UpdateNewPanel();
    void UpdateNoAdsButton();

    /// Shows or hides the named element, when the template has it.
    void SetElementActive(const std::string& name, bool active);
    /// Subscribes the two handlers to the rewarded manager's events, remembering both.
    void SubscribeRewarded(void (MainMenuWindow::*shown)(), void (MainMenuWindow::*failed)());
    void UnsubscribeRewarded();
    void UnsubscribeNoAdsPurchase();

    engine::SubscriptionId _godSubscription = 0;
    RewardedHandlers _rewarded;
    engine::SubscriptionId _buyCompletedSubscription = 0;
    engine::SubscriptionId _buyFailedSubscription = 0;
};

}  // namespace vinto::game::Ui
