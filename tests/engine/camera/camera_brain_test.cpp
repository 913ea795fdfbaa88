/*
 * Checks how the camera brain picks the live virtual camera and carries the main camera from one
 * view to the next. The tests add cameras through the fixture, change a priority or an active
 * state, and then read back the live name, the main camera's position or the events raised. An
 * initial ManualUpdate usually settles the first pick, which is a cut, so that a later change can
 * start a blend. The frame that notices the change still shows the old view, and blend time is
 * counted from the frame after it.
 */
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/camera/camera_rig.hpp"
#include "tests/engine/camera/camera_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::camera::VirtualCamera;

// Priority is compared first and the time of enabling breaks a tie. Priorities are plain fields
// read afresh on every update, so changing one needs no call to the brain.
TEST_F(CameraTest, LiveCameraIsTheHighestPriorityThenTheMostRecentlyEnabled) {
    VirtualCamera& low = AddCamera("Low", 10);
    VirtualCamera& first = AddCamera("First", 20);
    AddCamera("Second", 20);
    brain->ManualUpdate();
    EXPECT_EQ(LiveName(), "Second");  // equal priorities: the later one

    first.GetGameObject().SetActive(false);
    first.GetGameObject().SetActive(true);  // enabled again: now the most recent
    Frame();
    EXPECT_EQ(LiveName(), "First");

    first.Priority = 5;
    Frame();
    EXPECT_EQ(LiveName(), "Second");

    // The largest int must still work as a priority: it beats Second's 20.
    low.Priority = 2147483647;
    Frame();
    EXPECT_EQ(LiveName(), "Low");

    low.SetEnabled(false);  // a disabled component is no candidate
    Frame();
    EXPECT_EQ(LiveName(), "Second");
}

TEST_F(CameraTest, ActivationEventCarriesTheNewAndThePreviousCamera) {
    VirtualCamera& a = AddCamera("A", 10);
    VirtualCamera& b = AddCamera("B", 5);
    // Taken while B exists, so the check at the end compares a stored pointer value and does not
    // go through the destroyed object.
    VirtualCamera* const bPointer = &b;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> events;
    brain->CameraActivatedEvent.Subscribe([&](VirtualCamera* incoming, VirtualCamera* outgoing) {
        events.emplace_back(incoming, outgoing);
    });

    brain->ManualUpdate();
    Frame();  // no change, no event
    b.Priority = 50;
    Frame();
    engine->DestroyImmediate(b.GetGameObject());
    Frame();  // back to A; the destroyed camera is reported as none

    // Three changes of live camera over four updates. The last event has a null outgoing camera
    // because B no longer exists when A takes over.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], std::make_pair(&a, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(events[1], std::make_pair(bPointer, &a));
    EXPECT_EQ(events[2], std::make_pair(&a, static_cast<VirtualCamera*>(nullptr)));
}

// The step lengths are sums of powers of two, so they add up to exactly 1.5 s and the end of the
// blend falls on a known frame.
TEST_F(CameraTest, BlendEasesInAndOutOnRealTimeAndEnds) {
    AddCamera("From", 10, Vec3(0.0f));
    VirtualCamera& to = AddCamera("To", 5, Vec3(10.0f, 0.0f, 0.0f));
    brain->ManualUpdate();  // the first pick is a cut
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(MainPosition(), Vec3(0.0f));

    engine->GetTime().timeScale = 0.0f;  // a paused game still blends
    to.Priority = 20;
    Frame(0.1f);  // the switch: still showing the old view
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(MainPosition().x, 0.0f, 1e-5f);

    Frame(0.125f);
    Frame(0.25f);  // 0.375 of 1.5 s: smoothstep(0.25) = 0.15625
    EXPECT_NEAR(MainPosition().x, 1.5625f, 1e-4f);
    Frame(0.125f);
    Frame(0.25f);  // half way: 0.5
    EXPECT_NEAR(MainPosition().x, 5.0f, 1e-4f);
    // These three frames bring the blend to 1.375 s, still short of the end.
    Frame(0.25f);
    Frame(0.25f);
    Frame(0.125f);
    EXPECT_TRUE(brain->IsBlending());
    Frame(0.125f);  // 1.5 s reached
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(MainPosition().x, 10.0f, 1e-5f);
}

TEST_F(CameraTest, ZeroBlendTimeCuts) {
    brain->DefaultBlendTime = 0.0f;
    AddCamera("From", 10, Vec3(0.0f));
    VirtualCamera& to = AddCamera("To", 5, Vec3(0.0f, 7.0f, 0.0f));
    brain->ManualUpdate();
    to.Priority = 20;
    Frame();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(MainPosition(), Vec3(0.0f, 7.0f, 0.0f));
}

// The second blend has to start from the mixed view at x = 5. Starting it from B's own position
// would make the picture jump to x = 10 in the switching frame.
TEST_F(CameraTest, InterruptedBlendContinuesFromWhatIsOnScreen) {
    brain->DefaultBlendTime = 1.0f;
    VirtualCamera& a = AddCamera("A", 10, Vec3(0.0f));
    VirtualCamera& b = AddCamera("B", 5, Vec3(10.0f, 0.0f, 0.0f));
    brain->ManualUpdate();
    b.Priority = 20;
    Frame(0.1f);
    Frame(0.25f);
    Frame(0.25f);  // half way to B
    const Vec3 onScreen = MainPosition();
    ASSERT_NEAR(onScreen.x, 5.0f, 1e-4f);

    a.Priority = 30;  // back to A before B was reached
    Frame(0.1f);
    EXPECT_NEAR(MainPosition().x, onScreen.x, 1e-4f);  // no jump
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_NEAR(MainPosition().x, 2.5f, 1e-4f);  // half way from 5 back to 0
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_NEAR(MainPosition().x, 0.0f, 1e-5f);
}

// The outgoing view is the state A had at the last update. With the moved transform as the start,
// half way would be at x = -45 instead of 5.
TEST_F(CameraTest, LiveCameraDeactivatedMidBlendFreezesItsLastState) {
    brain->DefaultBlendTime = 1.0f;
    VirtualCamera& a = AddCamera("A", 10, Vec3(0.0f));
    VirtualCamera& b = AddCamera("B", 5, Vec3(10.0f, 0.0f, 0.0f));
    brain->ManualUpdate();
    b.Priority = 20;
    a.GetGameObject().SetActive(false);
    a.GetTransform().SetPosition(Vec3(-100.0f, 0.0f, 0.0f));  // moved while off: not shown
    Frame(0.1f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_NEAR(MainPosition().x, 5.0f, 1e-4f);
}

TEST_F(CameraTest, DisabledBrainHasNoLiveCameraAndItsFirstPickAfterwardsCuts) {
    AddCamera("A", 10, Vec3(0.0f));
    VirtualCamera& b = AddCamera("B", 5, Vec3(3.0f, 0.0f, 0.0f));
    brain->ManualUpdate();
    ASSERT_EQ(LiveName(), "A");

    // Disabling drops the live camera at once, without waiting for an update. Neither ManualUpdate
    // nor a frame picks another one meanwhile, so the main camera keeps its place.
    brain->SetEnabled(false);
    EXPECT_EQ(LiveName(), "none");
    b.Priority = 20;
    brain->ManualUpdate();
    Frame();
    EXPECT_EQ(LiveName(), "none");
    EXPECT_EQ(MainPosition(), Vec3(0.0f));

    // A was forgotten while the brain was off, so there is nothing to blend from and B appears
    // directly, although the default blend time is not zero.
    brain->SetEnabled(true);
    brain->ManualUpdate();
    EXPECT_EQ(LiveName(), "B");
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(MainPosition(), Vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(CameraTest, LensHookReceivesTheBlendedFieldOfView) {
    std::vector<float> lens;
    engine->GetSubsystem<engine::camera::CameraRig>().SetLensHook(
        [&](engine::Object& object, float fieldOfView) {
            EXPECT_EQ(&object, &brain->GetGameObject());
            lens.push_back(fieldOfView);
        });
    brain->DefaultBlendTime = 1.0f;
    AddCamera("Wide", 10).FieldOfView = 80.0f;
    VirtualCamera& narrow = AddCamera("Narrow", 5);
    narrow.FieldOfView = 40.0f;
    brain->ManualUpdate();
    narrow.Priority = 20;
    Frame(0.1f);
    Frame(0.25f);
    Frame(0.25f);
    // One call per brain update: the ManualUpdate and three frames. The switching frame still
    // reports 80, and half way through the blend the value is 80 + 0.5 * (40 - 80) = 60.
    ASSERT_EQ(lens.size(), 4u);
    EXPECT_FLOAT_EQ(lens[0], 80.0f);
    EXPECT_FLOAT_EQ(lens[1], 80.0f);
    EXPECT_NEAR(lens[3], 60.0f, 1e-4f);
}

// The event is raised from inside the frame, so an exception from a listener must neither escape
// Tick nor undo the choice of camera.
TEST_F(CameraTest, ListenerFailureIsLoggedAndTheFrameGoesOn) {
    AddCamera("A", 10);
    brain->CameraActivatedEvent.Subscribe(
        [](VirtualCamera*, VirtualCamera*) { throw std::runtime_error("listener broke"); });
    LogCapture logs;
    Frame();
    EXPECT_TRUE(logs.Contains("listener broke"));
    EXPECT_EQ(LiveName(), "A");
}

}  // namespace
}  // namespace hexfall::test
