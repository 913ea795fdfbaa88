/*
 * Connects the store adapter to the player's data and the windows. Start chooses the products and
 * subscribes to the adapter's events; later calls go out through Adapter(), and results come back
 * through those events to BuyComplete, Restore or BuyFail. The blocking window opened in Buy is
 * closed by the success and failure handlers, so a purchase has to end in one of them before the
 * player can go on.
 */
#include "core/managers/shop/shop_manager.hpp"

#include <stdexcept>
#include <vector>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/base_info_window.hpp"

namespace vinto::core::Managers::Shop {
namespace {

using Data::Static::Chest::ChestPartItemType;
using UI::Windows::BlockWindow;
using UI::Windows::WarningWindow;

UI::UiManager& Ui() {
    return *GameManager::instance()->GetManager<UI::UiManager>();
}

std::string Translate(const std::string& key) {
    return GameManager::instance()->GetManager<LocalizationManager>()->GetTranslation(key);
}

}  // namespace

void ShopManager::Start() {
    _purchase = GetGameObject().AddComponent<BasePurchaseManager>();
    std::vector<const ChestStaticData*> products;
    const auto* catalogue =
        GameManager::instance()->GetManager<Data::Static::StaticDataContainer>();
    // Only the first price entry decides: a chest with Social first is sold here even if other
    // entries follow, while one with Social second is left out. A chest without a price is skipped
    // before front() is called, which would be undefined on an empty list.
    for (const auto& chest : catalogue->ChestsStatic)
        if (!chest->Price.empty() && chest->Price.front().Type == ChestPartItemType::Social)
            products.push_back(chest.get());
    // Subscribed before Init, so an adapter that reports a purchase while it initialises already
    // finds its listeners.
    _purchase->OnBuyCompleted.Subscribe([this](const ChestStaticData& p) { BuyComplete(p); });
    _purchase->OnRestored.Subscribe([this](const ChestStaticData& p) { Restore(p); });
    _purchase->OnBuyFailed.Subscribe(
        [this](const ChestStaticData* p, const std::string& reason) { BuyFail(p, reason); });
    _purchase->Init(products);
}

BasePurchaseManager& ShopManager::Adapter() const {
    if (!_purchase)
        throw std::logic_error("ShopManager: the store adapter is set up at the first frame");
    return *_purchase;
}

OnBuyCompletedEvent& ShopManager::OnBuyCompleted() {
    return Adapter().OnBuyCompleted;
}

OnBuyFailedEvent& ShopManager::OnBuyFailed() {
    return Adapter().OnBuyFailed;
}

void ShopManager::Buy(const ChestStaticData& product) {
    // Fetched before the window opens: without an adapter this throws, and no blocking window is
    // left on the screen.
    BasePurchaseManager& adapter = Adapter();
    if (!Ui().HasWindow<BlockWindow>())
        Ui().OpenWindow<BlockWindow>(-1);
    // Has to come after the window is opened. The base adapter raises its result event inside this
    // call and the handler closes the window; opened afterwards, it would stay.
    adapter.Buy(product);
}

void ShopManager::Restore() {
    Adapter().Restore();
}

bool ShopManager::IsRestoreSupported() {
    return Adapter().IsRestoreSupported();
}

std::string ShopManager::GetProductStringPrice(const ChestStaticData& product) const {
    return Adapter().GetProductStringPrice(product);
}

double ShopManager::GetProductPrice(const ChestStaticData& product) const {
    return Adapter().GetProductPrice(product);
}

std::string ShopManager::GetProductCurrency(const ChestStaticData& product) const {
    return Adapter().GetProductCurrency(product);
}

void ShopManager::CreditAndOpen(const ChestStaticData& product) {
    GameManager& registry = *GameManager::instance();
    auto& god = registry.GetManager<Data::Dynamic::DynamicDataContainer>()->God();
    // The payment the store took is credited as the Social items the chest asks for, which
    // opening the chest then takes back.
    god.AddItems(product.Price);
    registry.GetManager<ChestsManager>()->AddChestToUser(product, god);
}

void ShopManager::BuyComplete(const ChestStaticData& product) {
    CreditAndOpen(product);
    Ui().CloseWindow<BlockWindow>();
    Ui().OpenWarningWindow(Translate("VintoCore/Purchases/Completed"));
}

void ShopManager::Restore(const ChestStaticData& product) {
    // A restore can report a chest that the player has already opened; skipping it keeps the same
    // purchase from being credited again.
    if (!GameManager::instance()->GetManager<ChestsManager>()->GetChestWasOpen(product))
        CreditAndOpen(product);
    // The handler runs once per restored product, so this check avoids stacking a second message
    // while a warning window is still open.
    if (!Ui().HasWindow<WarningWindow>())
        Ui().OpenWarningWindow(Translate("VintoCore/Purchases/Restored"));
}

// The product is ignored, so the null that comes with an unknown id needs no check here.
void ShopManager::BuyFail(const ChestStaticData* /*product*/, const std::string& reason) {
    Ui().CloseWindow<BlockWindow>();
    std::string text = Translate("VintoCore/Purchases/Failed");
#ifndef NDEBUG
    // Builds without NDEBUG add the adapter's reason after the translated text, for example "Try
    // again. Product not found"; other builds show the translation alone.
    text += " " + reason;
#else
    (void)reason;
#endif
    Ui().OpenWarningWindow(text);
}

}  // namespace vinto::core::Managers::Shop
