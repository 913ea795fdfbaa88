#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "core/analytics/analytics_manager.hpp"
#include "core/data/dynamic/user/user_item_data.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/server_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "engine/core/engine.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

using ItemType = vinto::core::Data::Static::Chest::ChestPartItemType;

/// A reward entry of a chest: `formula` "0" makes it constant.
inline vinto::core::Data::Static::Chest::ChestPartItem Reward(ItemType type, std::string ident,
                                                              int minAmount, int maxAmount,
                                                              std::string formula = "0") {
    vinto::core::Data::Static::Chest::ChestPartItem item;
    item.Type = type;
    item.Ident = std::move(ident);
    item.MinAmount = minAmount;
    item.MaxAmount = maxAmount;
    item.WeightFormula = std::move(formula);
    return item;
}

/// Appends a chest to a catalogue built in code and returns it.
inline vinto::core::Data::Static::Chest::ChestStaticData& AddChest(
    vinto::core::Data::Static::StaticDataContainer& catalogue, std::string ident,
    std::vector<vinto::core::Data::Static::Chest::ChestPartItem> items,
    std::vector<vinto::core::Data::Dynamic::User::UserItemData> price = {},
    float periodForCollect = 0.0f) {
    auto chest = std::make_unique<vinto::core::Data::Static::Chest::ChestStaticData>(
        std::move(ident), "Test");
    chest->Items = std::move(items);
    chest->Price = std::move(price);
    chest->PeriodForCollect = periodForCollect;
    chest->SetCatalogue(&catalogue);
    return *catalogue.ChestsStatic.emplace_back(std::move(chest));
}

inline void AddResource(vinto::core::Data::Static::StaticDataContainer& catalogue,
                        std::string ident, std::string type = "Currency") {
    catalogue.ResourcesStatic.push_back(
        std::make_unique<vinto::core::Data::Static::ResourceStaticData>(std::move(ident),
                                                                        std::move(type)));
}

/// A bare registry holding, in start-up order, the managers that persistence and chests use,
/// with a catalogue built in code. `build` fills a fresh catalogue at every Boot(), so a test can
/// restart the game on the same store. The virtual clock starts at `startSeconds`.
template <class StaticType, class DynamicType>
class PersistenceRegistry : public ::testing::Test {
  protected:
    static constexpr std::int64_t kStartSeconds = 1'700'000'000;

    /// Starts a game: a fresh engine on the store in `data` (in memory when `persistent` is
    /// false) and the registry; the persistence manager loads the store as it is added.
    void Boot(bool persistent = true) {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        config.dataDir = persistent ? data.Path() : std::filesystem::path();
        config.seed = seed;
        engine = std::make_unique<engine::Engine>(config);
        RegisterComponents(engine->GetComponentTypes());  // the windows' templates name them
        engine->GetTime().utcNowMicros = startSeconds * 1'000'000;
        auto& object = engine->CreateObject("Registry");
        registry = object.AddComponent<vinto::core::Managers::GameManager>();
        registry->AddManager<vinto::core::Managers::LocalizationManager>();
        auto fresh = std::make_unique<StaticType>();
        if (build)
            build(*fresh);
        catalogue = fresh.get();
        registry->AddManager(
            std::unique_ptr<vinto::core::Managers::IBaseManager>(std::move(fresh)));
        registry->AddManager<vinto::core::Managers::Analytics::AnalyticsManager>();
        registry->AddManager<vinto::core::UI::UiManager>();
        chests = registry->AddManager<vinto::core::Managers::ChestsManager>();
        auto dynamic = std::make_unique<DynamicType>();
        container = dynamic.get();
        registry->AddManager(
            std::unique_ptr<vinto::core::Managers::IBaseManager>(std::move(dynamic)));
        server = registry->AddManager<vinto::core::Managers::ServerManager>();
    }

    /// Runs frames for `seconds` of game time (20 ms frames).
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02)
            engine->Tick(0.02f);
    }

    /// Lets pending flushes happen, ends the game and starts it again on the same store.
    void Restart() {
        Run(0.2);
        engine.reset();
        Boot();
    }

    [[nodiscard]] std::string Stored(const std::string& key) const {
        return engine->GetPrefs().GetString(key);
    }

    LogCapture logs;
    TempDir data;
    std::uint64_t seed = 1;
    std::int64_t startSeconds = kStartSeconds;
    std::function<void(StaticType&)> build;
    std::unique_ptr<engine::Engine> engine;
    vinto::core::Managers::GameManager* registry = nullptr;
    StaticType* catalogue = nullptr;
    DynamicType* container = nullptr;
    vinto::core::Managers::ChestsManager* chests = nullptr;
    vinto::core::Managers::ServerManager* server = nullptr;
};

}  // namespace hexfall::test
