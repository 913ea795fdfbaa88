/*
 * Copies ownership of one catalogue resource into the ads facade's disabled switch. Start caches
 * the facade, the player's record and the resource's ident, then subscribes to record changes;
 * UpdateState recomputes the switch from the record at Start and on each change. BuyAdsDisabler
 * only hands the chest to the shop, so a purchase takes effect through that same subscription.
 */
#include "core/ads/ads_disabler_manager.hpp"

#include <stdexcept>

#include "core/ads/ads_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"

namespace vinto::core::Managers::Ads {

void AdsDisablerManager::Start() {
    GameManager& registry = *GameManager::instance();
    _adsManager = registry.GetManager<AdsManager>();
    _god = &registry.GetManager<Data::Dynamic::DynamicDataContainer>()->God();
    const auto* resource =
        registry.GetManager<Data::Static::StaticDataContainer>()->AdsParams.AdsDisablerResource;
    // With no resource in the ad parameters the ident stays empty, and UpdateState then reports
    // the product as not owned.
    _adsDisablerIdent = resource ? resource->Ident : std::string();
    _subscription = _god->UserDataChangedEvent.Subscribe([this] { UpdateState(); });
    // The event tells only of later changes; this call covers a product already owned at start.
    UpdateState();
}

void AdsDisablerManager::OnDestroy() {
    // The record is owned by the registry, which may already be gone.
    GameManager* registry = GameManager::instance();
    // _god is null if Start never ran, and then there is no subscription to drop.
    if (_god && registry && registry->HasManager<Data::Dynamic::DynamicDataContainer>())
        _god->UserDataChangedEvent.Unsubscribe(_subscription);
    _god = nullptr;
}

void AdsDisablerManager::UpdateState() {
    if (!_adsManager || !_god)
        return;
    const bool owned =
        !_adsDisablerIdent.empty() &&
        _god->HasItem(Data::Static::Chest::ChestPartItemType::Resource, _adsDisablerIdent, 1);
    _adsManager->SetInterstitialDisabled(owned);
}

void AdsDisablerManager::BuyAdsDisabler() {
    GameManager& registry = *GameManager::instance();
    const auto* chest =
        registry.GetManager<Data::Static::StaticDataContainer>()->AdsParams.AdsDisablerChest;
    if (!chest)
        throw std::logic_error("the ad parameters name no ads-disabler product");
    registry.GetManager<Shop::ShopManager>()->Buy(*chest);
}

}  // namespace vinto::core::Managers::Ads
