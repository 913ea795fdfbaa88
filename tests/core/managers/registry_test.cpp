/*
 * Boots the whole game without a display and tests the registry that hands out managers by type. A
 * test calls Boot(), usually runs one frame so that the game's own managers are registered too,
 * and then works through Registry(). The tests cover that order, lookups by base type, the errors
 * for unknown and doubled types, scene reloads and a second registry component. Several compare
 * pointers, because a lookup must return the same object and not an equal one.
 */
#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/base_scene_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/scenes_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/gm.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::GameManager;
using vinto::core::Managers::NotImplementedError;

class RegistryTest : public ::testing::Test {
  protected:
    // The saved data goes to a temporary folder and the seed is fixed, so that runs are
    // repeatable.
    void Boot() {
        Options options = HeadlessOptions(data.Path());
        options.seed = 1;
        engine = BootGame(options);
    }
    // Dereferences the static instance, so it may be called only after Boot().
    GameManager& Registry() { return *GameManager::instance(); }

    // Members are destroyed in reverse order, so the engine shuts down while the temporary folder
    // and the log capture still exist.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

// The core stage is finished when Boot() returns, the game stage after the first frame. A lookup
// between the two throws, so start-up code must not ask for a game manager that early.
TEST_F(RegistryTest, CoreManagersAtOnceGameManagersOneFrameLater) {
    Boot();
    ASSERT_NE(GameManager::instance(), nullptr);
    EXPECT_TRUE(Registry().HasManager<vinto::core::UI::UiManager>());
    EXPECT_THROW(Registry().GetManager<DefaultNamespace::SampleSceneManager>(),
                 NotImplementedError);
    engine->Tick(1.0f / 60.0f);
    EXPECT_NE(Registry().GetManager<DefaultNamespace::SampleSceneManager>(), nullptr);
    EXPECT_TRUE(logs.Contains("core stage complete"));
    EXPECT_TRUE(logs.Contains("game stage complete"));
}

// The base type is asked for but not registered itself; the registry has to find it through the
// derived manager.
class BaseTestManager : public engine::Component, public vinto::core::Managers::IBaseManager {};
class DerivedTestManager : public BaseTestManager {};

TEST_F(RegistryTest, BaseTypeLookupsAddASecondKeyForTheSameObject) {
    Boot();
    engine->Tick(1.0f / 60.0f);
    auto* derived = Registry().AddManager<DerivedTestManager>();
    // The first lookup by base type finds the derived manager and stores it under the base type as
    // well, so the count goes from keys to keys + 1. The second lookup uses that key and adds
    // none.
    const std::size_t keys = Registry().KeyCount();
    EXPECT_TRUE(Registry().HasManager<BaseTestManager>());
    EXPECT_EQ(Registry().KeyCount(), keys);  // HasManager adds nothing
    EXPECT_EQ(Registry().GetManager<BaseTestManager>(), derived);
    EXPECT_EQ(Registry().KeyCount(), keys + 1);
    EXPECT_EQ(Registry().GetManager<BaseTestManager>(), derived);  // now found by its own key
    EXPECT_EQ(Registry().KeyCount(), keys + 1);

    // The game's own base-type lookups reach the registered heirs.
    EXPECT_EQ(Registry().GetManager<vinto::core::Data::Dynamic::DynamicDataContainer>(),
              Registry().GetManager<vinto::game::GameDynamicDataContainer>());
    EXPECT_EQ(Registry().GetManager<vinto::core::Data::Static::StaticDataContainer>(),
              Registry().GetManager<vinto::game::GameStaticDataContainer>());
}

// Exists to be asked for and not found.
class NeverRegistered : public engine::Component, public vinto::core::Managers::IBaseManager {};

TEST_F(RegistryTest, UnknownManagersFailWithTheFullTypeName) {
    Boot();
    engine->Tick(1.0f / 60.0f);
    const std::size_t keys = Registry().KeyCount();
    // Caught by hand so that the text can be compared. The message writes the namespaces with
    // dots.
    try {
        Registry().GetManager<NeverRegistered>();
        FAIL() << "no error";
    } catch (const NotImplementedError& e) {
        EXPECT_STREQ(
            e.what(),
            "Can't find requested manager hexfall.test.(anonymous namespace).NeverRegistered");
    }
    try {
        Registry().GetManager<vinto::game::SkinManager>();
    } catch (...) {
        FAIL() << "SkinManager is registered";
    }
    EXPECT_FALSE(Registry().HasManager<NeverRegistered>());
    // Neither the failed lookup nor the one by a type's own key has added a key.
    EXPECT_EQ(Registry().KeyCount(), keys + 0);
    // A type that is already registered is refused with an exception, so the existing manager is
    // not replaced.
    EXPECT_THROW(Registry().AddManager<vinto::game::SkinManager>(), std::invalid_argument);
}

TEST_F(RegistryTest, ReloadingTheSceneKeepsOneRegistryAndEveryManager) {
    Boot();
    engine->Tick(1.0f / 60.0f);
    GameManager* before = GameManager::instance();
    auto* skins = Registry().GetManager<vinto::game::SkinManager>();
    // The scene brings its own registry object at a reload, so going round twice shows that copies
    // do not pile up.
    for (int reload = 0; reload < 2; ++reload) {
        engine->LoadScene("SampleScene");
        engine->Tick(1.0f / 60.0f);
        engine->Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(GameManager::instance(), before);
    EXPECT_EQ(Registry().GetManager<vinto::game::SkinManager>(), skins);
    EXPECT_EQ(engine->FindObjectsOfType<GameManager>().size(), 1u);
    // The reloaded scene's registry object stays, without a registry on it.
    bool sceneObjectFound = false;
    for (engine::Object* root : engine->RootObjects())
        if (root->name == "GameManager")
            sceneObjectFound = root->GetComponent<GameManager>() == nullptr;
    EXPECT_TRUE(sceneObjectFound);
}

// The rule holds for the derived GM as well: the newcomer leaves and the static instance keeps
// pointing to the first.
TEST_F(RegistryTest, ASecondSingletonRemovesItselfAndKeepsTheFirst) {
    Boot();
    engine->Tick(1.0f / 60.0f);
    GameManager* first = GameManager::instance();
    auto& other = engine->CreateObject("Other");
    // Held by a reference that turns false when the component removes itself during the next
    // frame; the object carrying it stays.
    engine::Ref<vinto::game::GM> second(other.AddComponent<vinto::game::GM>());
    engine->Tick(1.0f / 60.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::instance(), first);
    EXPECT_EQ(other.GetComponent<GameManager>(), nullptr);
}

}  // namespace
}  // namespace hexfall::test
