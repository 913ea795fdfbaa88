/*
 * Runs the screen between matches: it shows the offers and badges that fit the player's record and
 * turns button presses into calls on the managers. Init sets the visibility of each element once
 * and wires the buttons; after that only a change of the player record or a finished rewarded
 * video alters what is shown. Purchases and rewarded videos answer later through events, so their
 * handlers are subscribed just before the request and dropped as soon as an answer comes. Destroy
 * releases the player record, purchase and video subscriptions, whose callbacks hold a pointer to
 * this window.
 */
#include "game/ui/main_menu_window.hpp"

#include "core/ads/ads_disabler_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rewarded_manager.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/friends_room.hpp"
#include "game/ui/friends_window.hpp"
#include "game/ui/settings_window.hpp"
#include "game/ui/shop/shop_window.hpp"

namespace vinto::game::Ui {
namespace {

using match::God;
using match::Registry;

// Looked up anew on each call and dereferenced directly, so the manager has to be registered
// before the menu opens. The two helpers below rely on the same.
DefaultNamespace::SampleSceneManager& Director() {
    return *Registry().GetManager<DefaultNamespace::SampleSceneManager>();
}

RewardedManager& Rewarded() {
    return *Registry().GetManager<RewardedManager>();
}

core::Managers::Shop::ShopManager& Purchases() {
    return *Registry().GetManager<core::Managers::Shop::ShopManager>();
}

}  // namespace

engine::TemplatePtr MainMenuWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/MainMenuWindow");
}

void MainMenuWindow::Init() {
    Registry().GetManager<SampleSceneCameraManager>()->ActivateMainMenuCamera();

    const auto* catalogue = Registry().GetManager<GameStaticDataContainer>();
    const auto& params = catalogue->GameParams;
    const bool shopEnabled = catalogue->ShopData.IsEnabled;
    SetElementActive("MoneyPanel", shopEnabled);
    SetElementActive("ShopButton", shopEnabled);

    UpdateNoAdsButton();
    if (auto* noAds = FindElement<engine::ui::Button>("NoAdsButton"))
        noAds->onClick.Subscribe([this] { OnNoAdsButtonClick(); });

    const int attempts = God().AttemptsCount();
    const bool punchActive = Director().PunchBoosterActivated();
    const bool jumpActive = Director().JumpBoosterActivated();
    const int punchFrom = params.MinAttemptsCountToStartShowPunchBooster;
    const int jumpFrom = params.MinAttemptsCountToStartShowJumpBooster;
    // An offer shows from its threshold on, unless the boost is already active. With a threshold
    // of 3, say, the button is hidden at 2 attempts and shown at 3, 4 and later.
    SetElementActive("PunchBoosterButton", attempts >= punchFrom && !punchActive);
    SetElementActive("JumpBoosterButton", attempts >= jumpFrom && !jumpActive);

    // The id is kept because the player record outlives this window; Destroy uses it to stop the
    // callback.
    _godSubscription = God().UserDataChangedEvent.Subscribe([this] { OnGodChanged(); });
    UpdateNewPanel();

    if (auto* button = FindElement<engine::ui::Button>("ContinueButton"))
        button->onClick.Subscribe([this] { OnContinueButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("ShopButton"))
        button->onClick.Subscribe([this] { OnShopButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("PunchBoosterButton"))
        button->onClick.Subscribe([this] { OnPunchBoosterClick(); });
    if (auto* button = FindElement<engine::ui::Button>("JumpBoosterButton"))
        button->onClick.Subscribe([this] { OnJumpBoosterClick(); });

    // Equality here, where the button itself uses >=: with a threshold of 3 the badge marks the
    // offer as new at 3 attempts and is gone at 4.
    SetElementActive("PunchBoosterButton.RedBadge", attempts == punchFrom && !punchActive);
    SetElementActive("JumpBoosterButton.RedBadge", attempts == jumpFrom && !jumpActive);

    if (auto* field = FindElement<engine::ui::InputField>("UserNameInputField")) {
        // The stored name goes in before the handler is subscribed, so filling the field does not
        // write the name back to the player record.
        field->SetTextWithoutNotify(God().Name());
        field->onValueChanged.Subscribe(
            [this](const std::string& value) { OnUserNameInputFieldChanged(value); });
    }

    if (auto* button = FindElement<engine::ui::Button>("SettingsButton"))
        button->onClick.Subscribe([this] { OnSettingsButtonClick(); });

    SetElementActive("FriendsButton", GetEngine().FindSubsystem<FriendsRoom>() != nullptr);
    if (auto* button = FindElement<engine::ui::Button>("FriendsButton"))
        button->onClick.Subscribe([this] { OnFriendsButtonClick(); });
}

// Destroy reaches the player record and the managers, so it runs only while a GameManager instance
// exists; at shutdown that may already be gone.
void MainMenuWindow::OnDestroy() {
    if (core::Managers::GameManager::instance())
        Destroy();
}

void MainMenuWindow::Destroy() {
    if (_godSubscription != 0)
        God().UserDataChangedEvent.Unsubscribe(_godSubscription);
    // Back to 0, the mark for not subscribed, so that a Destroy followed by OnDestroy does not
    // unsubscribe the same id twice.
    _godSubscription = 0;
    UnsubscribeNoAdsPurchase();
    UnsubscribeRewarded();
}

void MainMenuWindow::OnContinueButtonClick() {
    Director().StartMatch();
    Close();
}

void MainMenuWindow::OnShopButtonClick() {
    OnButtonClick();
    // The menu closes before the shop opens, and nothing after this line uses a member of the
    // window: the shop is reached through the registry.
    Close();
    Registry().GetManager<core::UI::UiManager>()->OpenWindow<::vinto::game::Ui::Shop::ShopWindow>(
        -1);
}

void MainMenuWindow::OnSettingsButtonClick() {
    // The menu stays open beneath the settings, with the shade between them.
    Registry().GetManager<core::UI::UiManager>()->OpenWindow<SettingsWindow>(-1);
}

void MainMenuWindow::OnFriendsButtonClick() {
    OnButtonClick();
    Registry().GetManager<core::UI::UiManager>()->OpenWindow<FriendsWindow>(-1);
}

void MainMenuWindow::OnNoAdsButtonClick() {
    // Greyed out until the purchase completes or fails, so a second press cannot start another one
    // meanwhile. Both outcome handlers make it usable again.
    if (auto* noAds = FindElement<engine::ui::Button>("NoAdsButton"))
        noAds->interactable = false;
    // Drops a pair left from an earlier press, whose ids would otherwise be overwritten below and
    // could no longer be unsubscribed.
    UnsubscribeNoAdsPurchase();
    _buyCompletedSubscription = Purchases().OnBuyCompleted().Subscribe(
        [this](const core::Data::Static::Chest::ChestStaticData& product) {
            OnNoAdsBuyCompleted(product);
        });
    _buyFailedSubscription = Purchases().OnBuyFailed().Subscribe(
        [this](const core::Data::Static::Chest::ChestStaticData* product,
               const std::string& reason) { OnNoAdsBuyFailed(product, reason); });
    // The request comes after both subscriptions, so an outcome reported during this very call
    // still reaches the handlers.
    Registry().GetManager<core::Managers::Ads::AdsDisablerManager>()->BuyAdsDisabler();
}

// The product is not looked at: the first completed purchase reported ends the wait and makes the
// button usable again.
void MainMenuWindow::OnNoAdsBuyCompleted(const core::Data::Static::Chest::ChestStaticData&) {
    UnsubscribeNoAdsPurchase();
    if (auto* noAds = FindElement<engine::ui::Button>("NoAdsButton"))
        noAds->interactable = true;
}

void MainMenuWindow::OnNoAdsBuyFailed(const core::Data::Static::Chest::ChestStaticData*,
                                      const std::string&) {
    UnsubscribeNoAdsPurchase();
    if (auto* noAds = FindElement<engine::ui::Button>("NoAdsButton"))
        noAds->interactable = true;
}

void MainMenuWindow::OnPunchBoosterClick() {
    // Subscribed before the video is requested, so that an immediate failure is heard too. The
    // jump offer follows the same order.
    SubscribeRewarded(&MainMenuWindow::OnPunchBoosterRewardedShown,
                      &MainMenuWindow::OnPunchBoosterRewardedFailed);
    Rewarded().ShowRewarded("punch_booster");
}

void MainMenuWindow::OnPunchBoosterRewardedShown() {
    // The pair goes first, so a later video event cannot grant the boost a second time from this
    // press.
    UnsubscribeRewarded();
    Director().ActivatePunchBooster();
    // Hidden by hand, because the visibility worked out in Init is not computed again when the
    // boost becomes active.
    SetElementActive("PunchBoosterButton", false);
}

// Only the handlers go; the button stays visible, so the player can ask for another video.
void MainMenuWindow::OnPunchBoosterRewardedFailed() {
    UnsubscribeRewarded();
}

void MainMenuWindow::OnJumpBoosterClick() {
    SubscribeRewarded(&MainMenuWindow::OnJumpBoosterRewardedShown,
                      &MainMenuWindow::OnJumpBoosterRewardedFailed);
    Rewarded().ShowRewarded("jump_booster");
}

void MainMenuWindow::OnJumpBoosterRewardedShown() {
    UnsubscribeRewarded();
    Director().ActivateJumpBooster();
    SetElementActive("JumpBoosterButton", false);
}

void MainMenuWindow::OnJumpBoosterRewardedFailed() {
    UnsubscribeRewarded();
}

void MainMenuWindow::OnUserNameInputFieldChanged(const std::string& value) {
    God().SetName(value);
}

void MainMenuWindow::OnGodChanged() {
    UpdateNewPanel();
    UpdateNoAdsButton();
}

// The badge needs both answers from the skin manager: something can be unlocked and something is
// still locked. A player with every skin therefore sees no badge.
void MainMenuWindow::UpdateNewPanel() {
    const auto* skins = Registry().GetManager<SkinManager>();
    SetElementActive("ShopButton.RedBadge",
                     skins->CanUnlockAnything() && skins->HasLockedAnything());
}

void MainMenuWindow::UpdateNoAdsButton() {
    SetElementActive("NoAdsButton", false);
}

void MainMenuWindow::SetElementActive(const std::string& name, bool active) {
    // The name may be a dotted path to a child, such as "ShopButton.RedBadge".
    if (engine::Transform* element = FindElement(name))
        element->GetGameObject().SetActive(active);
}

// Takes member function pointers so that both offers share one path, and wraps them in lambdas
// that capture this window. The pair must therefore be dropped before the window goes, which
// Destroy does.
void MainMenuWindow::SubscribeRewarded(void (MainMenuWindow::*shown)(),
                                       void (MainMenuWindow::*failed)()) {
    // A second press while a video is pending replaces the first press's handlers.
    _rewarded.Subscribe(
        Rewarded(), [this, shown] { (this->*shown)(); }, [this, failed] { (this->*failed)(); });
}

void MainMenuWindow::UnsubscribeRewarded() {
    _rewarded.Unsubscribe();
}

void MainMenuWindow::UnsubscribeNoAdsPurchase() {
    // Both ids are set together by a press and cleared together here, so two zeros mean no
    // purchase is being followed. The early return also spares the shop manager lookup when the
    // window closes without a purchase.
    if (_buyCompletedSubscription == 0 && _buyFailedSubscription == 0)
        return;
    Purchases().OnBuyCompleted().Unsubscribe(_buyCompletedSubscription);
    Purchases().OnBuyFailed().Unsubscribe(_buyFailedSubscription);
    _buyCompletedSubscription = 0;
    _buyFailedSubscription = 0;
}

}  // namespace vinto::game::Ui
