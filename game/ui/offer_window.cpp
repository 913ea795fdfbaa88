/*
 * Shows the offer chest and carries one purchase attempt from the button press to its outcome.
 * Init takes the chest from the game parameters and fills the labels; pressing buy disables the
 * button, subscribes to both shop outcomes and starts the purchase. Completion and declining both
 * restart the scene and close the window, while failure returns it to its waiting state. The two
 * subscription ids are non-zero just while a purchase is pending, and Unsubscribe relies on that.
 */
#include "game/ui/offer_window.hpp"

#include "core/data/static/chest/chest_part_item.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::Ui {
namespace {

using match::Registry;

core::Managers::Shop::ShopManager& Shop() {
    return *Registry().GetManager<core::Managers::Shop::ShopManager>();
}

// A label of the window by dotted path ("BuyButton.Text"), or nullptr.
engine::ui::Text* LabelAt(engine::Transform& window, const std::string& path) {
    engine::Transform* found =
        core::Utils::SceneObjectUtils::FindDescendentTransformByPath(&window, path);
    return found ? found->GetGameObject().GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

engine::TemplatePtr OfferWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/OfferWindow");
}

void OfferWindow::Init() {
    // May be null when no offer chest is configured: the labels then keep their template text and
    // the buy button does nothing.
    _chest = Registry().GetManager<GameStaticDataContainer>()->GameParams.OfferChest;
    if (auto* caption = LabelAt(GetTransform(), "BuyButton.Text"); caption && _chest)
        caption->SetText(caption->GetText() + " " + _chest->GetStringPrice());
    if (auto* money = LabelAt(GetTransform(), "Items.MoneyPanel.Text"); money && _chest) {
        const auto& rewards = _chest->ConstantReward();
        // The money is the second constant reward by the catalogue's convention.
        if (rewards.size() >= 2)
            money->SetText(rewards[1]->StringAmount());
        else
            engine::log::Error("OfferWindow: the offer chest " + _chest->Ident +
                               " has fewer than two constant rewards");
    }
    // Kept as a member because the purchase handlers switch its interactable flag; null when the
    // template has no such button.
    _buyButton = FindElement<engine::ui::Button>("BuyButton");
    if (_buyButton)
        _buyButton->onClick.Subscribe([this] { OnBuyButtonClick(); });
    if (auto* close = FindElement<engine::ui::Button>("CustomCloseButton"))
        close->onClick.Subscribe([this] { OnCustomCloseButtonClick(); });
}

void OfferWindow::Destroy() {
    Unsubscribe();
}

void OfferWindow::OnBuyButtonClick() {
    if (!_chest)
        return;
    // Blocks further presses until the outcome arrives; OnBuyFailed lifts the block, while
    // completion closes the window.
    if (_buyButton)
        _buyButton->interactable = false;
    Unsubscribe();
    // Subscribed before Buy is called, so an outcome raised within that call still finds its
    // handler.
    _completedSubscription = Shop().OnBuyCompleted().Subscribe(
        [this](const ChestStaticData& product) { OnBuyCompleted(product); });
    _failedSubscription = Shop().OnBuyFailed().Subscribe(
        [this](const ChestStaticData* product, const std::string& reason) {
            OnBuyFailed(product, reason);
        });
    Shop().Buy(*_chest);
}

void OfferWindow::OnBuyCompleted(const ChestStaticData&) {
    // Whatever product completed, the offer is over.
    Unsubscribe();
    // Asks for the next match before closing, the same order as when the offer is declined.
    Registry().GetManager<DefaultNamespace::SampleSceneManager>()->RestartScene();
    Close();
}

void OfferWindow::OnBuyFailed(const ChestStaticData*, const std::string&) {
    // The shop reports the failure itself; the player may try again or decline.
    if (_buyButton)
        _buyButton->interactable = true;
    Unsubscribe();
}

void OfferWindow::OnCustomCloseButtonClick() {
    Registry().GetManager<DefaultNamespace::SampleSceneManager>()->RestartScene();
    Close();
}

void OfferWindow::OnDestroy() {
    // Repeating this after Destroy has no effect, because the first pass zeroes both ids.
    Unsubscribe();
}

void OfferWindow::Unsubscribe() {
    // Only a purchase in progress holds subscriptions; a window torn down without one (the
    // scene or the application ending) touches no manager.
    if (_completedSubscription == 0 && _failedSubscription == 0)
        return;
    Shop().OnBuyCompleted().Unsubscribe(_completedSubscription);
    Shop().OnBuyFailed().Unsubscribe(_failedSubscription);
    _completedSubscription = 0;
    _failedSubscription = 0;
}

}  // namespace vinto::game::Ui
