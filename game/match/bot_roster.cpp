// The bots of one match: how many, which skins they wear and how hard they play.
#include <algorithm>
#include <string>
#include <vector>

#include "core/managers/game_manager.hpp"
#include "core/utils/enumerable_extensions.hpp"
#include "core/utils/fake/fake_user_data.hpp"
#include "engine/core/engine.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/level/character.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace DefaultNamespace {
namespace {

using vinto::game::Level::BotDifficult;

vinto::core::Managers::GameManager& Registry() {
    return *vinto::core::Managers::GameManager::instance();
}

vinto::game::TempDataContainer& Temp() {
    return Registry().GetManager<vinto::game::GameDynamicDataContainer>()->Temp;
}

// Newcomers mostly meet bots in the base skin; from 20 attempts on every bot wears a skin drawn
// from all the player may see.
struct SkinTier {
    int lowestIndex;
    int randomDraws;
};

SkinTier TierFor(int attemptsCount, int botsCount) {
    switch (attemptsCount / 10) {
        case 0:
            return {1, 5};
        case 1:
            return {1, 10};
        default:
            return {0, botsCount};
    }
}

}  // namespace

int SampleSceneManager::GetBotsCount() const {
    const auto& god = Registry().GetManager<vinto::game::GameDynamicDataContainer>()->God();
    const auto& params = Registry().GetManager<vinto::game::GameStaticDataContainer>()->GameParams;
    // The bots-only arena is always the largest match.
    return UserPlays ? params.GetBostCountByAttempt(god.AttemptsCount()) : params.MaxBotsCount();
}

std::vector<int> SampleSceneManager::ArenaDifficultCount(int bots) {
    return {-1, bots / 3, bots / 3};
}

void SampleSceneManager::GenerateBotSkins() {
    const auto available = Registry().GetManager<vinto::game::SkinManager>()->GetAvailableSkins(
        vinto::game::Data::SkinType::Skin);
    const auto* baseSkin =
        Registry().GetManager<vinto::game::GameStaticDataContainer>()->GameParams.BaseSkin;
    const int attempts =
        Registry().GetManager<vinto::game::GameDynamicDataContainer>()->God().AttemptsCount();
    const int botsCount = GetBotsCount();
    const SkinTier tier = TierFor(attempts, botsCount);
    const int size = static_cast<int>(available.size());
    engine::Random& random = GetEngine().GetRandom();

    auto& skins = Temp().BotSkins;
    skins.clear();
    for (int i = 0; i < tier.randomDraws; ++i) {
        // With nothing to draw from above the lowest index (a single available skin while the
        // first is left out, or none at all) the draw gives the base skin.
        if (tier.lowestIndex >= size) {
            skins.push_back(baseSkin);
            continue;
        }
        skins.push_back(available[static_cast<std::size_t>(random.Range(tier.lowestIndex, size))]);
    }
    while (static_cast<int>(skins.size()) < botsCount)
        skins.push_back(baseSkin);
    skins = vinto::core::Utils::EnumerableExtensions::Shuffle(&skins, &random).ToList();
}

const vinto::core::Data::Static::ResourceStaticData* SampleSceneManager::GetRandomSkinForBots() {
    auto& skins = Temp().BotSkins;
    // More bots than skins would read past the list; the base skin keeps such a bot dressed.
    if (skins.empty())
        return Registry().GetManager<vinto::game::GameStaticDataContainer>()->GameParams.BaseSkin;
    const auto* skin = skins.back();
    skins.pop_back();
    return skin;
}

std::string SampleSceneManager::DrawBotName() {
    std::vector<std::string> taken;
    if (const vinto::game::Level::Character* user = UserCharacter())
        taken.push_back(user->Name());
    for (const vinto::game::Level::Character* bot : Bots())
        taken.push_back(bot->Name());
    engine::Random& random = GetEngine().GetRandom();
    std::string name;
    for (int i = 0; i < NAME_TRIES; ++i) {
        name = vinto::core::Utils::Fake::FakeUserData::GetRandom(random).Name;
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            break;
    }
    return name;
}

BotDifficult SampleSceneManager::GetBotDifficult() {
    auto& counts = Temp().BotDifficultCount;
    // The hardest difficulty still in stock goes first; negative counts never run out and are
    // left for the fall-through to Easy.
    for (int index = static_cast<int>(counts.size()) - 1; index >= 0; --index) {
        int& count = counts[static_cast<std::size_t>(index)];
        if (count <= 0)
            continue;
        --count;
        if (index < static_cast<int>(vinto::game::Level::BOT_DIFFICULTS.size()))
            return static_cast<BotDifficult>(index);
    }
    return BotDifficult::Easy;
}

}  // namespace DefaultNamespace
