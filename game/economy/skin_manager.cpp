/*
 * Filters the shop's skins by ownership and attempts, trades a chest's price for a random one the
 * player lacks, and records which skin is worn. GetAvailableSkins is the base: the locked checks,
 * the random unlock and ActivateSkin work on the list it returns. Nothing is cached here, so the
 * registry must already hold both data containers when a method is called. UnlockRandomSkin
 * depends on its order: collect candidates, pay, then grant, wear and report.
 */
#include "game/economy/skin_manager.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/analytics/pelago_integration_manager.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"

namespace vinto::game {
namespace {

using core::Managers::GameManager;
using Data::SkinType;

// A further kind must be listed here too, or both "anything" checks and ActivateSkin would pass
// over it.
constexpr std::array<SkinType, 2> kKinds{SkinType::Skin, SkinType::TextSkin};

const GameStaticDataContainer& Catalogue() {
    return *GameManager::instance()->GetManager<GameStaticDataContainer>();
}

GameUserData& God() {
    return GameManager::instance()->GetManager<GameDynamicDataContainer>()->God();
}

core::Managers::ChestsManager& Chests() {
    return *GameManager::instance()->GetManager<core::Managers::ChestsManager>();
}

const char* KindName(SkinType type) {
    return type == SkinType::TextSkin ? "TextSkin" : "Skin";
}

bool Owned(const GameUserData& god, const SkinManager::Skin& skin) {
    return god.HasItem(skin, 1);
}

}  // namespace

std::vector<const SkinManager::Skin*> SkinManager::GetAvailableSkins(SkinType type) const {
    std::vector<const Skin*> available;
    const auto* skins = Catalogue().ShopData.GetSkins(type);
    if (!skins)
        return available;
    const auto& schedule = Catalogue().GameParams.CurrentSkinsFilterByAttemptsCount;
    const GameUserData& god = God();
    for (const Skin* skin : *skins) {
        if (!skin)
            continue;
        // The last entry that names the skin decides.
        const auto last = std::find_if(schedule.rbegin(), schedule.rend(), [skin](const auto& e) {
            // Compares addresses, so an entry has to point at the very object in the shop list; an
            // equal Ident alone does not match.
            return e.SkinResourceStaticData == skin;
        });
        // Entries for one skin asking 3 and later 10 attempts hide it at 5, because 10 came last,
        // and show it at 10. Ownership overrides the schedule, and the rend test must precede the
        // dereference.
        if (Owned(god, *skin) || last == schedule.rend() ||
            god.AttemptsCount() >= last->AttemptsCount)
            available.push_back(skin);
    }
    return available;
}

bool SkinManager::HasLockedSkins(SkinType type) const {
    const GameUserData& god = God();
    const auto available = GetAvailableSkins(type);
    // Skins the schedule still hides are not in this list, so false can also mean that the unowned
    // ones are not shown yet.
    return std::any_of(available.begin(), available.end(),
                       [&god](const Skin* skin) { return !Owned(god, *skin); });
}

bool SkinManager::HasLockedAnything() const {
    return std::any_of(kKinds.begin(), kKinds.end(),
                       [this](SkinType type) { return HasLockedSkins(type); });
}

bool SkinManager::CanUnlockRandomSkin(SkinType type) const {
    const auto* chest = Catalogue().ShopData.GetPriceChest(type);
    return chest && Chests().CanOpenChest(*chest, God());
}

bool SkinManager::CanUnlockAnything() const {
    return std::any_of(kKinds.begin(), kKinds.end(),
                       [this](SkinType type) { return CanUnlockRandomSkin(type); });
}

const SkinManager::Skin* SkinManager::UnlockRandomSkin(SkinType type) {
    if (!CanUnlockRandomSkin(type))
        return nullptr;
    GameUserData& god = God();
    std::vector<const Skin*> candidates;
    for (const Skin* skin : GetAvailableSkins(type))
        if (!Owned(god, *skin))
            candidates.push_back(skin);
    // Has to come before AddChestToUser, or a player with nothing left to win would still pay; it
    // also keeps the draw below from an empty range.
    if (candidates.empty())
        return nullptr;
    // Not null: CanUnlockRandomSkin has already turned away a kind without a chest.
    const auto& chest = *Catalogue().ShopData.GetPriceChest(type);
    // A refused opening took nothing, so it grants nothing either.
    if (!Chests().AddChestToUser(chest, god))
        return nullptr;
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(candidates.size()));
    const Skin* skin = candidates[static_cast<std::size_t>(index)];
    god.AddItemAmount(*skin, 1);
    ActivateSkinByType(*skin, type);
    // Reports the first price entry alone; front() on an empty list would be undefined, so that
    // case gives an empty string.
    const std::string unlockType = chest.Price.empty() ? std::string() : chest.Price.front().Ident;
    GameManager::instance()
        ->GetManager<core::Managers::Integrations::PelagoIntegrationManager>()
        ->SkinUnlock(KindName(type), skin->Ident, unlockType);
    return skin;
}

void SkinManager::ActivateSkinByType(const Skin& skin, SkinType type) {
    if (type == SkinType::TextSkin)
        God().SetTextSkinResourceIdent(skin.Ident);
    else
        God().SetSkinResourceIdent(skin.Ident);
}

void SkinManager::ActivateSkin(const Skin& skin) {
    for (SkinType type : kKinds) {
        const auto available = GetAvailableSkins(type);
        if (std::find(available.begin(), available.end(), &skin) != available.end()) {
            ActivateSkinByType(skin, type);
            return;
        }
    }
}

bool SkinManager::IsActiveSkin(const Skin& skin) const {
    const GameUserData& god = God();
    // Matches by Ident, which is what the player record stores, whereas ActivateSkin needs the
    // same object.
    return god.SkinResourceIdent() == skin.Ident || god.TextSkinResourceIdent() == skin.Ident;
}

}  // namespace vinto::game
