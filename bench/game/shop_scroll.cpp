// The shop with every skin on sale unlocked and shown: the cost of one frame while the row of
// cells scrolls (layout, clipping and the UI draw list included, headless), and of switching
// tabs, which rebuilds every cell of the list.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/toggle.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/shop/shop_window.hpp"

namespace {

/// The game booted headless on a data directory of its own, the shop open, every skin owned.
struct OpenShop {
    // The process id in the name keeps two runs at the same time from sharing, or deleting, each
    // other's directory.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("hexfall-bench-shop-" + std::to_string(getpid()));
    std::unique_ptr<engine::Engine> engine;
    engine::Object* window = nullptr;

    // The engine goes first: members are destroyed only after this body, so without the reset the
    // game would still be alive while its data directory is removed. The library may call a
    // benchmark function several times to settle its iteration count, and the removal lets each
    // call boot on an empty directory.
    ~OpenShop() {
        engine.reset();
        std::filesystem::remove_all(data);
    }
    OpenShop() {
        engine::log::SetMinimumLevel(engine::LogLevel::Warning);
        hexfall::Options options;
        options.headless = true;
        options.assetDir = hexfall::DefaultAssetDir();
        options.dataDir = data;
        options.seed = 1;
        engine = hexfall::BootGame(options);
        engine->Tick(hexfall::kHeadlessFrameDelta);
        auto& registry = *vinto::core::Managers::GameManager::instance();
        auto& god = registry.GetManager<vinto::game::GameDynamicDataContainer>()->God();
        const auto& shop = registry.GetManager<vinto::game::GameStaticDataContainer>()->ShopData;
        // Skins already owned are passed over, so none is added a second time.
        for (const auto* list : {&shop.PlayerSkins, &shop.PlayerTextSkins})
            for (const auto* skin : *list)
                if (!god.HasItem(*skin, 1))
                    god.AddItemAmount(*skin, 1);
        auto& ui = *registry.GetManager<vinto::core::UI::UiManager>();
        ui.CloseWindow<vinto::game::Ui::MainMenuWindow>();
        window = ui.OpenWindow<vinto::game::Ui::Shop::ShopWindow>(-1);
        // Opening the window is paid for here, in the constructor, before the timed loops begin.
        for (int i = 0; i < 60; ++i)
            engine->Tick(hexfall::kHeadlessFrameDelta);
    }

    // Looks up a component by a dotted path below the shop window, null when the path leads
    // nowhere. The benchmarks use the result unchecked, so their paths must match the window's
    // hierarchy.
    template <class T>
    T* Element(const char* path) {
        auto* found = vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
            &window->GetTransform(), path);
        return found ? found->GetGameObject().GetComponent<T>() : nullptr;
    }
};

void BM_ShopFrameWhileScrolling(benchmark::State& state) {
    OpenShop shop;
    auto* panel = shop.Element<engine::ui::ScrollView>("ItemsPanel");
    // At 0.02 a frame a sweep from 0 to 1 takes about 50 frames, then the step changes sign and
    // the row scrolls back.
    float x = 0.0f, step = 0.02f;
    for (auto _ : state) {
        x += step;
        if (x <= 0.0f || x >= 1.0f)
            step = -step;
        panel->SetNormalizedPosition({x, 0.0f});
        shop.engine->Tick(hexfall::kHeadlessFrameDelta);
    }
}
BENCHMARK(BM_ShopFrameWhileScrolling)->Unit(benchmark::kMicrosecond);

void BM_ShopTabSwitch(benchmark::State& state) {
    OpenShop shop;
    auto* skins = shop.Element<engine::ui::Toggle>("TabsContainer.SkinsToggle");
    auto* texts = shop.Element<engine::ui::Toggle>("TabsContainer.TextsToggle");
    bool onTexts = false;
    for (auto _ : state) {
        // Alternating makes each pass pick the toggle the last one did not: texts first, then
        // skins, then texts.
        onTexts = !onTexts;
        (onTexts ? texts : skins)->SetIsOn(true);
        shop.engine->Tick(hexfall::kHeadlessFrameDelta);
    }
}
BENCHMARK(BM_ShopTabSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
