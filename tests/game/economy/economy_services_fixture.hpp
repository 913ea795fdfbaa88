#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/analytics/pelago_integration_manager.hpp"
#include "engine/services/analytics_log.hpp"
#include "game/economy/free_money_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rewarded_manager.hpp"
#include "game/economy/skin_manager.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {

/// Skins A, B, C, D and text skins T1, T2 on sale; a random skin costs 100 Gold, a random text
/// skin 50; free money is the 5-Gold "Gift". The default schedule holds C back until 5 attempts.
inline nlohmann::json EconomyCatalogue() {
    nlohmann::json document = MinimalGameCatalogue();
    for (const char* skin : {"A", "B", "C", "D"})
        document["ResourcesStatic"].push_back({{"Ident", skin}, {"Type", "Skin"}});
    for (const char* skin : {"T1", "T2"})
        document["ResourcesStatic"].push_back({{"Ident", skin}, {"Type", "TextSkin"}});
    document["ChestsStatic"].push_back(nlohmann::json::parse(
        R"({"Ident": "SkinPrice", "Type": "Unlock", "Price": [{"Ident": "Gold", "Amount": 100}], "Items": []})"));
    document["ChestsStatic"].push_back(nlohmann::json::parse(
        R"({"Ident": "TextPrice", "Type": "Unlock", "Price": [{"Ident": "Gold", "Amount": 50}], "Items": []})"));
    document["ShopData"] = nlohmann::json::parse(R"(
        {"Ident": "Shop", "Type": "Shop", "PlayerSkins": ["A", "B", "C", "D"],
         "PlayerSkinUnlockRandomChest": "SkinPrice", "PlayerTextSkins": ["T1", "T2"],
         "PlayerTextSkinUnlockRandomChest": "TextPrice", "FreeMoneyChest": "Gift"})");
    auto& params = document["GameParams"];
    params["BaseSkin"] = "A";
    params["BaseTextSkin"] = "T1";
    params["DefaultSkinsFilterByAttemptsCountAndroid"] =
        nlohmann::json::parse(R"([{"SkinResourceStaticData": "C", "AttemptsCount": 5}])");
    return document;
}

/// The registry with the game managers of this area: the publisher integration, skins, free
/// money and rewarded videos.
class EconomyServicesTest : public ServicesRegistry<vinto::game::GameStaticDataContainer,
                                                    vinto::game::GameDynamicDataContainer> {
  protected:
    EconomyServicesTest() {
        document = EconomyCatalogue();
        afterCoreManagers = [this](vinto::core::Managers::GameManager& r) {
            r.AddManager<vinto::core::Managers::Integrations::ExtendedPelagoIntegrationManager>();
            skins = r.AddManager<vinto::game::SkinManager>();
            freeMoney = r.AddManager<vinto::game::FreeMoneyManager>();
            rewarded = r.AddManager<vinto::game::RewardedManager>();
        };
    }

    vinto::game::GameUserData& God() { return container->God(); }
    const vinto::core::Data::Static::ResourceStaticData& Resource(const char* ident) {
        return *catalogue->GetResourceByIdent(ident);
    }
    int Gold() { return God().GetResourceAmount("Gold"); }

    /// The publisher events reported so far (as the parameter-carrying provider got them).
    std::vector<engine::services::AnalyticsLog::Delivery> Reported(const std::string& name) {
        std::vector<engine::services::AnalyticsLog::Delivery> found;
        for (const auto& d : engine->GetSubsystem<engine::services::AnalyticsLog>().Deliveries())
            if (d.provider == "appmetrica" && d.name == name)
                found.push_back(d);
        return found;
    }

    vinto::game::SkinManager* skins = nullptr;
    vinto::game::FreeMoneyManager* freeMoney = nullptr;
    vinto::game::RewardedManager* rewarded = nullptr;
};

}  // namespace hexfall::test
