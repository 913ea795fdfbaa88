#include <malloc.h>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/sanitized.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using DefaultNamespace::SampleSceneManager;

class SceneReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Options options = HeadlessOptions(data.Path());
        options.seed = 5;
        engine = BootGame(options);
        loadedSubscription = engine->sceneLoaded.Subscribe([this](const std::string&) { ++loads; });
        Settle();
    }
    void TearDown() override { engine->sceneLoaded.Unsubscribe(loadedSubscription); }

    /// Frames enough for the fade, the load and the set-up that follows it.
    void Settle() {
        for (int frame = 0; frame < 90; ++frame)
            engine->Tick(kHeadlessFrameDelta);
    }
    static SampleSceneManager& Director() {
        return *vinto::core::Managers::GameManager::instance()->GetManager<SampleSceneManager>();
    }
    static std::size_t HeapInUse() { return mallinfo2().uordblks; }

    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    engine::SubscriptionId loadedSubscription = 0;
    int loads = 0;
};

// Every match is a reload of the scene: a long session must not collect objects or memory.
TEST_F(SceneReloadTest, AHundredReloadsLeaveTheObjectCountAndTheHeapFlat) {
    // A first round warms caches (templates, fonts, pools) that stay for the run by design.
    for (int i = 0; i < 5; ++i) {
        Director().RestartSceneForce();
        Settle();
    }
    const int loadsBefore = loads;
    const std::size_t objects = engine->ObjectCount();
    const std::size_t heap = HeapInUse();
    const int reloads = kSanitized ? 20 : 100;
    for (int i = 0; i < reloads; ++i) {
        Director().RestartSceneForce();
        Settle();
    }
    EXPECT_EQ(loads - loadsBefore, reloads);
    EXPECT_EQ(engine->ObjectCount(), objects);
    // Some slack for logs and containers that grow in steps; a leak of one match is far more.
    EXPECT_LT(HeapInUse(), heap + 2 * 1024 * 1024) << "bytes in use before: " << heap;
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace hexfall::test
