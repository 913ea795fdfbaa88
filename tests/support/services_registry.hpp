#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/component_registration.hpp"
#include "core/ads/ads_disabler_manager.hpp"
#include "core/ads/ads_manager.hpp"
#include "core/analytics/analytics_manager.hpp"
#include "core/device/accessibility_manager.hpp"
#include "core/device/vibro_manager.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/managers/server_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "engine/core/engine.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/translations.hpp"

namespace hexfall::test {

/// A registry holding the framework's managers in start-up order, with a catalogue read from a
/// document the test shapes, on a fresh store in a temporary data directory (so the analytics
/// file is written there). `beforeManagers` runs on the new engine first (ad fill, device
/// overrides); `afterCoreManagers` adds more (the game's). The virtual clock starts at
/// kStartSeconds and advances by each frame. The player has consented from the start unless a
/// test clears `consented` (analytics wait for consent).
template <class StaticType, class DynamicType>
class ServicesRegistry : public ::testing::Test {
  protected:
    static constexpr std::int64_t kStartSeconds = 1'700'000'000;

    void Boot() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        config.dataDir = data.Path();
        config.seed = seed;
        engine = std::make_unique<engine::Engine>(config);
        RegisterComponents(engine->GetComponentTypes());
        LoadTranslations(*engine);
        engine->GetTime().utcNowMicros = kStartSeconds * 1'000'000;
        if (beforeManagers)
            beforeManagers(*engine);
        auto& object = engine->CreateObject("Registry");
        registry = object.AddComponent<vinto::core::Managers::GameManager>();
        registry->AddManager<vinto::core::Managers::LocalizationManager>();
        auto fresh = std::make_unique<StaticType>();
        fresh->Load(document, "test catalogue");
        catalogue = fresh.get();
        registry->AddManager(
            std::unique_ptr<vinto::core::Managers::IBaseManager>(std::move(fresh)));
        ads = registry->AddManager<vinto::core::Managers::Ads::AdsManager>();
        analytics = registry->AddManager<vinto::core::Managers::Analytics::AnalyticsManager>();
        ui = registry->AddManager<vinto::core::UI::UiManager>();
        chests = registry->AddManager<vinto::core::Managers::ChestsManager>();
        auto dynamic = std::make_unique<DynamicType>();
        container = dynamic.get();
        registry->AddManager(
            std::unique_ptr<vinto::core::Managers::IBaseManager>(std::move(dynamic)));
        server = registry->AddManager<vinto::core::Managers::ServerManager>();
        shop = registry->AddManager<vinto::core::Managers::Shop::ShopManager>();
        vibro = registry->AddManager<vinto::core::Managers::Vibro::VibroManager>();
        accessibility =
            registry->AddManager<vinto::core::Managers::Accessibility::AccessibilityManager>();
        disabler = registry->AddManager<vinto::core::Managers::Ads::AdsDisablerManager>();
        privacy = registry->AddManager<vinto::core::Managers::Privacy::PrivacyManager>();
        if (consented)
            privacy->Accept();
        if (afterCoreManagers)
            afterCoreManagers(*registry);
        Frames(1);  // first frames: the shop's adapter, the disabler, the consent check
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->Tick(0.02f);
    }
    /// Runs frames for `seconds` (20 ms frames).
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02)
            engine->Tick(0.02f);
    }
    /// Moves the epoch clock to kStartSeconds + seconds.
    void SetClock(std::int64_t seconds) {
        engine->GetTime().utcNowMicros = (kStartSeconds + seconds) * 1'000'000;
    }

    LogCapture logs;
    TempDir data;
    std::uint64_t seed = 1;
    bool consented = true;
    nlohmann::json document;
    std::function<void(engine::Engine&)> beforeManagers;
    std::function<void(vinto::core::Managers::GameManager&)> afterCoreManagers;
    std::unique_ptr<engine::Engine> engine;
    vinto::core::Managers::GameManager* registry = nullptr;
    StaticType* catalogue = nullptr;
    DynamicType* container = nullptr;
    vinto::core::Managers::Ads::AdsManager* ads = nullptr;
    vinto::core::Managers::Analytics::AnalyticsManager* analytics = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
    vinto::core::Managers::ChestsManager* chests = nullptr;
    vinto::core::Managers::ServerManager* server = nullptr;
    vinto::core::Managers::Shop::ShopManager* shop = nullptr;
    vinto::core::Managers::Vibro::VibroManager* vibro = nullptr;
    vinto::core::Managers::Accessibility::AccessibilityManager* accessibility = nullptr;
    vinto::core::Managers::Ads::AdsDisablerManager* disabler = nullptr;
    vinto::core::Managers::Privacy::PrivacyManager* privacy = nullptr;
};

}  // namespace hexfall::test
