/*
 * Grants the free-money chest for a watched video. GetFreeMoney subscribes to the rewarded
 * manager's event and asks for the video; the event then reaches OnRewardedShown, which
 * unsubscribes and adds the chest to the player's record. The subscription id is the only state
 * kept between the two.
 */
#include "game/economy/free_money_manager.hpp"

#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rewarded_manager.hpp"

namespace vinto::game {
namespace {

using core::Managers::GameManager;

const core::Data::Static::Chest::ChestStaticData* FreeMoneyChest() {
    return GameManager::instance()->GetManager<GameStaticDataContainer>()->ShopData.FreeMoneyChest;
}

}  // namespace

int FreeMoneyManager::GetFreeMoneyAmount() const {
    const auto* chest = FreeMoneyChest();
    if (!chest || chest->Items.empty())
        return 0;
    return chest->Items.front().MinAmount;
}

void FreeMoneyManager::GetFreeMoney() {
    auto* rewarded = GameManager::instance()->GetManager<RewardedManager>();
    // Drops the listener of an earlier request that never finished; otherwise one video could
    // grant the chest twice.
    rewarded->OnRewardedShown.RemoveAllListeners();
    // Subscribing comes before ShowRewarded, so a success reported during that call is not missed.
    _subscription = rewarded->OnRewardedShown.Subscribe([this] { OnRewardedShown(); });
    rewarded->ShowRewarded("shop");
}

void FreeMoneyManager::OnRewardedShown() {
    GameManager& registry = *GameManager::instance();
    registry.GetManager<RewardedManager>()->OnRewardedShown.Unsubscribe(_subscription);
    _subscription = 0;
    if (const auto* chest = FreeMoneyChest())
        registry.GetManager<core::Managers::ChestsManager>()->AddChestToUser(
            *chest, registry.GetManager<GameDynamicDataContainer>()->God());
}

}  // namespace vinto::game
