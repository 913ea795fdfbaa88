/*
 * Checks how the camera manager steers the main camera's brain through the priorities of six
 * virtual cameras. Asking for a view gives it the largest priority and the others the smallest;
 * the brain then picks the new view on a later tick, so the tests run a frame between asking and
 * looking at the live camera. The manager also listens to the brain's switches and asserts the
 * remembered view again when one happens. Further tests cover the targets of the game and observer
 * views, the timed fly-in of the start view, and finally the booted game.
 */
#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/camera/main_camera.hpp"
#include "engine/camera/tracked_dolly.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::camera::VirtualCamera;
using vinto::game::SampleSceneCameraManager;

// These are the extremes of int, so no authored priority can beat the wanted view or fall below
// the unwanted ones.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr std::array<const char*, 6> kNames = {
    "PreMainMenuVirtualCamera", "MainMenuVirtualCamera", "ShopVirtualCamera",
    "StartVirtualCamera",       "GameVirtualCamera",     "ObserverVirtualCamera",
};

/// Counts the calls of the fly-in's callback, as the match director's would be.
class FlyInProbe : public engine::Component {
  public:
    // The probe is a component so that it can own the callback, which ties the waiting to an
    // object of the scene.
    void Done() { ++calls; }
    int calls = 0;
};

/// The six views of the scene (each one apart from the others), a main camera with a brain and
/// the manager on an object of its own.
class CameraManagerTest : public ::testing::Test {
  protected:
    // The brain and the cameras exist before the manager, and Init is left to the tests, because
    // some of them change the brain first.
    CameraManagerTest() : engine(std::make_unique<engine::Engine>()) {
        engine::Object& main = engine->CreateObject("Main Camera");
        main.tag = "MainCamera";
        brain = main.AddComponent<engine::camera::CameraBrain>();
        // Without a blend the brain takes over a new view within one frame, so its position can be
        // compared exactly.
        brain->DefaultBlendTime = 0.0f;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            engine::Object& object = engine->CreateObject(kNames[i]);
            // The views stand 10 units apart along x, in the order of the names.
            object.GetTransform().SetPosition(Vec3(10.0f * static_cast<float>(i), 50.0f, 0.0f));
            auto* camera = object.AddComponent<VirtualCamera>();
            camera->Priority = 10;
            camera->FollowOffset = Vec3(0.0f, 5.0f, -5.0f);
            // The damping makes a swing visible: without it the retargeting test could not tell a
            // damped move from a cut.
            camera->PositionDamping = 1.0f;
        }
        // The shop view stands out in the authored priorities, so the brain's first pick is not
        // the view the manager wants.
        Camera("ShopVirtualCamera").Priority = 12;
        auto* start = Camera("StartVirtualCamera")
                          .GetGameObject()
                          .AddComponent<engine::camera::TrackedDolly>();
        start->SetWaypoints({{0, 100, -50}, {0, 60, -10}});
        manager = engine->CreateObject("Managers").AddComponent<SampleSceneCameraManager>();
    }

    // The search includes inactive objects, since Init and the game view switch some cameras off.
    // An unknown name throws, which ends the test with the name in the message.
    VirtualCamera& Camera(const std::string& name) {
        for (auto* camera : engine->FindObjectsOfType<VirtualCamera>(true))
            if (camera->GetGameObject().name == name)
                return *camera;
        throw std::logic_error("no camera " + name);
    }
    // Gives "none" while the brain has no live camera, so a failed comparison prints a name
    // instead of crashing.
    std::string LiveName() const {
        auto* live = brain->ActiveVirtualCamera();
        return live ? live->GetGameObject().name : "none";
    }
    void Frame(float dt = 0.1f) { engine->Tick(dt); }
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    // Checks all six cameras, so a view that kept its old priority is caught too.
    void ExpectOnlyWanted(const std::string& wanted) {
        for (const char* name : kNames)
            EXPECT_EQ(Camera(name).Priority, name == wanted ? kMax : kMin) << name;
    }

    // The engine owns all objects and components; the two pointers below are borrowed from it and
    // must not outlive it.
    std::unique_ptr<engine::Engine> engine;
    engine::camera::CameraBrain* brain = nullptr;
    SampleSceneCameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, InitRemembersTheMenuViewAndTheBrainsFirstPickMakesItLive) {
    manager->Init();
    // The manual update picked the authored favourite; its event turned the name into priorities.
    EXPECT_FALSE(Camera("PreMainMenuVirtualCamera").GetGameObject().ActiveSelf());
    EXPECT_TRUE(brain->Enabled());
    // The shop view's 12 beats the 10 of the others in the pick made during Init. The priorities
    // have changed by now, but the brain looks at them again on the next tick.
    EXPECT_EQ(LiveName(), "ShopVirtualCamera");
    ExpectOnlyWanted("MainMenuVirtualCamera");
    Frame();
    EXPECT_EQ(LiveName(), "MainMenuVirtualCamera");
    ExpectOnlyWanted("MainMenuVirtualCamera");
}

TEST_F(CameraManagerTest, AViewAskedForWithoutALiveCameraIsOnlyRemembered) {
    // A disabled brain has no live camera, so the request changes no priorities: they keep their
    // authored 10 and 12.
    brain->SetEnabled(false);
    manager->ActivateObserverCamera();
    EXPECT_EQ(Camera("ObserverVirtualCamera").Priority, 10);
    EXPECT_EQ(Camera("ShopVirtualCamera").Priority, 12);

    // Forcing sets the priorities even so.
    manager->ActivateCamera("StartVirtualCamera", true);
    ExpectOnlyWanted("StartVirtualCamera");

    // Init gets the brain going again, although the test had switched it off.
    manager->Init();
    manager->ActivateObserverCamera();  // now the brain has a live camera
    ExpectOnlyWanted("ObserverVirtualCamera");
    Frame();
    EXPECT_EQ(LiveName(), "ObserverVirtualCamera");
}

TEST_F(CameraManagerTest, EachViewGetsTheLargestPriorityAndEveryOtherTheSmallest) {
    manager->Init();
    struct Case {
        // Member pointers let one loop run through the methods that take no arguments. The game
        // view is left out because it also switches objects off, which would disturb the other
        // cases.
        void (SampleSceneCameraManager::*activate)();
        const char* wanted;
    };
    const Case cases[] = {
        {&SampleSceneCameraManager::ActivatePreMainMenuCamera, "PreMainMenuVirtualCamera"},
        {&SampleSceneCameraManager::ActivateMainMenuCamera, "MainMenuVirtualCamera"},
        {&SampleSceneCameraManager::ActivateShopCamera, "ShopVirtualCamera"},
        {&SampleSceneCameraManager::ActivateStartCamera, "StartVirtualCamera"},
        {&SampleSceneCameraManager::ActivateObserverCamera, "ObserverVirtualCamera"},
    };
    for (const Case& c : cases) {
        // Adds the view's name to any failure reported from inside ExpectOnlyWanted.
        SCOPED_TRACE(c.wanted);
        (manager->*c.activate)();
        ExpectOnlyWanted(c.wanted);
    }
    manager->ActivateCamera("NoSuchCamera", false);  // nothing wanted: all at the bottom
    for (const char* name : kNames)
        EXPECT_EQ(Camera(name).Priority, kMin) << name;
}

TEST_F(CameraManagerTest, GameCameraSwitchesTheMenuShopAndStartViewsOff) {
    manager->Init();
    Frame();
    manager->ActivateGameCamera();
    for (const char* off : {"PreMainMenuVirtualCamera", "MainMenuVirtualCamera",
                            "StartVirtualCamera", "ShopVirtualCamera"})
        EXPECT_FALSE(Camera(off).GetGameObject().ActiveSelf()) << off;
    // The observer view stays switched on, since it is still needed during a match.
    EXPECT_TRUE(Camera("ObserverVirtualCamera").GetGameObject().ActiveSelf());
    Frame();
    EXPECT_EQ(LiveName(), "GameVirtualCamera");

    manager->ActivateShopCamera();  // wanted, but switched off: it cannot be shown
    Frame();
    // The remaining views all share the smallest priority, so the test does not fix which one is
    // shown, just that it is not the shop and is active.
    EXPECT_NE(LiveName(), "ShopVirtualCamera");
    EXPECT_TRUE(brain->ActiveVirtualCamera()->IsActiveAndEnabled());
    manager->ActivateObserverCamera();
    Frame();
    EXPECT_EQ(LiveName(), "ObserverVirtualCamera");
}

TEST_F(CameraManagerTest, RetargetingCutsInTheObserverViewAndDampsInTheGameView) {
    engine::Object& first = engine->CreateObject("First");
    engine::Object& second = engine->CreateObject("Second");
    second.GetTransform().SetPosition(Vec3(40.0f, 0.0f, 0.0f));
    manager->Init();
    manager->ActivateGameCamera();
    manager->SetCameraTarget(&first);
    EXPECT_EQ(manager->CurrentCameraTarget.Get(), &first);
    // Both match views get the target at once, whichever is live, so a later change between them
    // finds the right one.
    for (const char* name : {"GameVirtualCamera", "ObserverVirtualCamera"}) {
        EXPECT_EQ(Camera(name).Follow.Get(), &first) << name;
        EXPECT_EQ(Camera(name).LookAt.Get(), &first) << name;
    }
    // Ten seconds are ample for a damping of 1, so the next move starts from rest near x = 0.
    Frames(100);  // settled on the first target
    VirtualCamera& game = Camera("GameVirtualCamera");
    ASSERT_EQ(LiveName(), "GameVirtualCamera");

    manager->SetCameraTarget(&second);  // game view: swings over with its damping
    Frame();
    // One tick of 0.1 s after the target jumped from x = 0 to x = 40, a damped camera must be
    // under way: past 1, but short of 39.
    const float gameX = game.GetTransform().Position().x;
    EXPECT_GT(gameX, 1.0f);
    EXPECT_LT(gameX, 39.0f);

    manager->ActivateObserverCamera();
    manager->SetCameraTarget(&first);
    // Lets the observer view settle on the first target again; otherwise it might already be near
    // the second one and a cut would prove little.
    Frames(100);
    ASSERT_EQ(LiveName(), "ObserverVirtualCamera");
    manager->SetCameraTarget(&second);  // observer view: cuts
    Frame();
    // A cut lands at once on target plus offset: (40, 0, 0) + (0, 5, -5). The camera has the same
    // damping as the game view, so the manager must have bypassed it.
    EXPECT_EQ(Camera("ObserverVirtualCamera").GetTransform().Position(), Vec3(40.0f, 5.0f, -5.0f));
    EXPECT_EQ(brain->GetTransform().Position(), Vec3(40.0f, 5.0f, -5.0f));
}

TEST_F(CameraManagerTest, SettingNoTargetClearsTheCurrentTargetButKeepsTheFollowTargets) {
    engine::Object& character = engine->CreateObject("Character");
    manager->Init();
    manager->SetCameraTarget(&character);
    // Null clears the manager's own record, while the cameras go on watching the last character
    // instead of losing their subject.
    manager->SetCameraTarget(nullptr);
    EXPECT_FALSE(manager->CurrentCameraTarget);
    EXPECT_EQ(Camera("GameVirtualCamera").Follow.Get(), &character);
    EXPECT_EQ(Camera("ObserverVirtualCamera").LookAt.Get(), &character);
}

TEST_F(CameraManagerTest, FlyInCallsBackAfterFourGameSecondsWhileTheDollyHasOneLeft) {
    auto* probe = engine->CreateObject("Director").AddComponent<FlyInProbe>();
    auto* dolly =
        Camera("StartVirtualCamera").GetGameObject().GetComponent<engine::camera::TrackedDolly>();
    manager->Init();
    manager->ActivateStartCamera();
    // Each tick of 0.1 s now advances game time by 0.05 s. The tick counts below would come out
    // wrong if the fly-in ran on real time.
    engine->GetTime().timeScale = 0.5f;  // game time runs at half speed
    manager->StartMoveStartCamera(*probe, &FlyInProbe::Done);

    Frames(19, 0.1f);  // 0.95 game seconds: still waiting out the delay
    EXPECT_FLOAT_EQ(dolly->PathPosition, 0.0f);
    // The dolly waits 1 s and then travels for 4 s, so at 3 s it has done (3 - 1) / 4 = 0.5. The
    // tolerance covers about two ticks of 0.0125 each.
    Frames(41, 0.1f);  // 3 game seconds: half way
    EXPECT_NEAR(dolly->PathPosition, 0.5f, 0.03f);
    Frames(18, 0.1f);  // 3.9 game seconds
    EXPECT_EQ(probe->calls, 0);
    // The 81 ticks so far make 4.05 s. The callback has just come, while the dolly is at about
    // 0.76 of its path.
    Frames(3, 0.1f);  // 4.05
    EXPECT_EQ(probe->calls, 1);
    EXPECT_LT(dolly->PathPosition, 0.8f);
    // At 6.05 s the dolly has arrived, and the callback has not come a second time.
    Frames(40, 0.1f);
    EXPECT_FLOAT_EQ(dolly->PathPosition, 1.0f);
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(CameraManagerTest, ACallbackWithoutAnOwnerIsCalledAtOnce) {
    manager->Init();
    int calls = 0;
    // No object is given whose life could bound a wait, so the callback runs inside the call,
    // before any tick.
    manager->StartMoveStartCamera([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraManagerTest, ReleaseStopsListeningToTheBrain) {
    manager->Init();
    Frame();
    manager->Release();
    // Setting the priorities by hand makes the brain switch. A manager still listening would
    // answer by raising the menu view from 0 to the largest priority.
    Camera("ObserverVirtualCamera").Priority = kMax;
    Camera("MainMenuVirtualCamera").Priority = 0;
    Frame();  // the brain switches; nobody asserts the menu view again
    EXPECT_EQ(LiveName(), "ObserverVirtualCamera");
    EXPECT_EQ(Camera("MainMenuVirtualCamera").Priority, 0);
}

TEST(CameraManagerInitTest, FailsWithoutAMainCameraBrain) {
    engine::Engine engine;
    // This engine has no camera at all, so Init must throw. The calls after it must still be
    // harmless, since they find no brain to ask.
    auto* manager = engine.CreateObject("Managers").AddComponent<SampleSceneCameraManager>();
    EXPECT_THROW(manager->Init(), std::runtime_error);
    manager->ActivateMainMenuCamera();  // nothing to drive: remembered only, no crash
    manager->UpateCameras();
}

TEST(SampleSceneCamerasTest, TheGameOpensOnTheMainMenuView) {
    LogCapture logs;
    TempDir data;
    Options options = HeadlessOptions(data.Path());
    options.seed = 1;
    auto engine = BootGame(options);
    // The brain needs a tick after Init to move to the view that was asked for; three frames leave
    // some room.
    for (int i = 0; i < 3; ++i)
        engine->Tick(1.0f / 60.0f);

    engine::Object* main = engine::camera::FindMainCamera(*engine);
    ASSERT_NE(main, nullptr);
    auto* brain = main->GetComponent<engine::camera::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera()->GetGameObject().name, "MainMenuVirtualCamera");
    EXPECT_NE(
        vinto::core::Managers::GameManager::instance()->GetManager<SampleSceneCameraManager>(),
        nullptr);
    // Inactive cameras count as well, because Init has switched one view off by now. A duplicate
    // or a missing view would change the sum.
    int views = 0;
    for (auto* camera : engine->FindObjectsOfType<VirtualCamera>(true))
        for (const char* name : kNames)
            views += camera->GetGameObject().name == name ? 1 : 0;
    EXPECT_EQ(views, 6);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace hexfall::test
