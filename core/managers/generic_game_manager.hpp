#pragma once

#include "core/ads/ads_disabler_manager.hpp"
#include "core/ads/ads_manager.hpp"
#include "core/analytics/analytics_manager.hpp"
#include "core/device/accessibility_manager.hpp"
#include "core/device/vibro_manager.hpp"
#include "core/managers/chests_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/managers/rate_us_manager.hpp"
#include "core/managers/scenes_manager.hpp"
#include "core/managers/server_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/routine_runner.hpp"
#include "engine/tween/tweens.hpp"

// C++ cannot overload a class name on template arity, so the framework's generic registry
// `GameManager<StaticDataContainerType, DynamicDataContainerType>` lives one namespace deeper.
namespace vinto::core::Managers::Generic {

/// The framework's registry, typed by the game's two data containers. Its start-up routine is
/// the core stage: the framework's managers, in dependency order, then one frame's wait.
template <class StaticDataContainerType, class DynamicDataContainerType>
class GameManager : public Managers::GameManager {
  public:
    engine::Routine Instantiate() override {
        // Managers a designer placed on the registry's object come first, in component order.
        const auto& components = GetGameObject().Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (auto* manager = dynamic_cast<IBaseManager*>(components[i].get())) {
                AddManager(manager);
                LogRegistered(kCoreStage, *manager);
            }
        }
        engine::tween::Tweens::Of(GetEngine())
            .Init({.recycleTweens = false,
                   .safeMode = true,
                   .logBehaviour = engine::tween::LogBehaviour::ErrorsOnly});
        Add<Utils::RoutineRunner>();
        Add<LocalizationManager>();
        Own(StaticDataContainerType::template LoadResource<StaticDataContainerType>(
            GetEngine().GetResources(), "StaticData"));
        Add<Ads::AdsManager>();
        Add<Analytics::AnalyticsManager>();
        Add<UI::UiManager>();
        Add<ChestsManager>();
        Own(std::make_unique<DynamicDataContainerType>());
        Add<ServerManager>();
        Add<Shop::ShopManager>();
        Add<ScenesManager>();
        Add<Vibro::VibroManager>();
        Add<Accessibility::AccessibilityManager>();
        Add<Rate::RateUsManager>();
        Add<Ads::AdsDisablerManager>();
        Add<Privacy::PrivacyManager>();
        LogStageComplete(kCoreStage);
        co_await engine::WaitNextFrame{};
    }

  private:
    static constexpr const char* kCoreStage = "core";

    template <class T>
    void Add() {
        LogRegistered(kCoreStage, *AddManager<T>());
    }

    template <class T>
    void Own(std::unique_ptr<T> container) {
        T& ref = *container;
        AddManager(std::unique_ptr<IBaseManager>(std::move(container)));
        LogRegistered(kCoreStage, ref);
    }
};

}  // namespace vinto::core::Managers::Generic
