/*
 * Checks where a virtual camera puts itself when it follows or looks at a target, how damping
 * slows it, and how its fields are read from a scene file. The follow tests share one target and
 * one camera, and the brain's update is what moves that camera. The file tests build their own
 * engine on a temporary asset folder, because they start from JSON and not from objects made in
 * code.
 */
#include <cmath>

#include "engine/camera/camera_state.hpp"
#include "engine/camera/tracked_dolly.hpp"
#include "engine/core/asset_error.hpp"
#include "tests/engine/camera/camera_fixture.hpp"
#include "tests/engine/core/engine_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::camera::DampFactor;
using engine::camera::FollowBinding;
using engine::camera::VirtualCamera;

// The target stands at the origin and the camera keeps 10 units behind it on z, so the undamped
// position is (0, 0, -10). The damping of one second makes any lag easy to see.
class FollowTest : public CameraTest {
  protected:
    FollowTest() : target(engine->CreateObject("Target")), camera(AddCamera("Follower", 10)) {
        camera.Follow = &target;
        camera.FollowOffset = Vec3(0.0f, 0.0f, -10.0f);
        camera.PositionDamping = 1.0f;
    }
    // Declared before the camera, as the constructor creates the two in this order. The reference
    // dangles once a test destroys the target.
    engine::Object& target;
    VirtualCamera& camera;
};

TEST_F(FollowTest, DampingLagsOnGameTimeAndAnInvalidPreviousStateSkipsIt) {
    brain->ManualUpdate();  // never updated before: placed directly
    EXPECT_EQ(camera.GetTransform().Position(), Vec3(0.0f, 0.0f, -10.0f));

    target.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    Frame(0.1f);
    // Damping leaves 1% of the distance after the damp time. With one second, 0.1 s leaves
    // 0.01^0.1 = 0.631 of it, so x comes to about 3.69.
    const float expected = 10.0f * DampFactor(1.0f, 0.1f);
    EXPECT_NEAR(camera.GetTransform().Position().x, expected, 1e-4f);
    EXPECT_GT(expected, 3.0f);
    EXPECT_LT(expected, 4.0f);

    // A repeated update within one frame must not damp twice, or the lag would depend on how often
    // the brain is updated.
    brain->ManualUpdate();  // same frame again: no time passes
    EXPECT_NEAR(camera.GetTransform().Position().x, expected, 1e-4f);

    engine->GetTime().timeScale = 0.0f;  // damping stands still in a pause
    Frame(0.1f);
    EXPECT_NEAR(camera.GetTransform().Position().x, expected, 1e-4f);

    // Time is still stopped here, so only the cleared flag can explain the jump to the target. The
    // update sets the flag again, which makes the skip last for one update.
    camera.PreviousStateIsValid = false;
    Frame(0.1f);
    EXPECT_EQ(camera.GetTransform().Position(), Vec3(10.0f, 0.0f, -10.0f));
    EXPECT_TRUE(camera.PreviousStateIsValid);
    EXPECT_EQ(MainPosition(), Vec3(10.0f, 0.0f, -10.0f));  // the brain shows the same
}

// The target moved while the camera was off. Damping from the old place would leave y near 11
// after 0.1 s; enabling has to discard that state and go straight to 30.
TEST_F(FollowTest, EnablingACameraPlacesItWithoutDamping) {
    brain->ManualUpdate();
    camera.GetGameObject().SetActive(false);
    target.GetTransform().SetPosition(Vec3(0.0f, 30.0f, 0.0f));
    camera.GetGameObject().SetActive(true);
    Frame(0.1f);
    EXPECT_EQ(camera.GetTransform().Position(), Vec3(0.0f, 30.0f, -10.0f));
}

TEST_F(FollowTest, HeadingBindingTurnsTheOffsetWithTheTargetsYawOnly) {
    camera.Binding = FollowBinding::TargetHeading;
    // Facing +x and pitched down: the offset turns with the yaw and stays level.
    target.GetTransform().SetEulerAngles(Vec3(30.0f, 90.0f, 0.0f));
    brain->ManualUpdate();
    const Vec3 position = camera.GetTransform().Position();
    // A yaw of 90 degrees turns the offset from -z to -x. If the pitch of 30 degrees counted too,
    // the camera would rise to y = 5.
    EXPECT_NEAR(position.x, -10.0f, 1e-4f);
    EXPECT_NEAR(position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(position.z, 0.0f, 1e-4f);
}

TEST_F(FollowTest, LookAtTurnsTheCameraTowardsItsTarget) {
    engine::Object& focus = engine->CreateObject("Focus");
    focus.GetTransform().SetPosition(Vec3(5.0f, 5.0f, 0.0f));
    camera.LookAt = &focus;
    brain->ManualUpdate();
    // From the camera at (0, 0, -10) to the focus at (5, 5, 0). The dot product of two unit
    // vectors is 1 only when they point the same way.
    const Vec3 toFocus = glm::normalize(Vec3(5.0f, 5.0f, 10.0f));
    EXPECT_NEAR(glm::dot(camera.GetTransform().Forward(), toFocus), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(brain->GetTransform().Forward(), toFocus), 1.0f, 1e-5f);
}

// Follow is a handle that becomes empty when its object is destroyed, so the next update has no
// target and leaves the position alone.
TEST_F(FollowTest, ADestroyedTargetLeavesTheCameraWhereItIs) {
    brain->ManualUpdate();
    engine->DestroyImmediate(target);
    Frame();
    EXPECT_EQ(camera.GetTransform().Position(), Vec3(0.0f, 0.0f, -10.0f));
}

TEST(DampFactorTest, CoversNinetyNinePercentInTheDampTimeWhateverTheFrameRate) {
    EXPECT_FLOAT_EQ(DampFactor(0.0f, 0.016f), 1.0f);
    EXPECT_FLOAT_EQ(DampFactor(1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(DampFactor(2.0f, 2.0f), 0.99f, 1e-5f);
    // The same two seconds cut into 120 steps. What remains is multiplied step by step and must
    // end at the 1% a single large step leaves.
    float residual = 1.0f;
    for (int i = 0; i < 120; ++i)
        residual *= 1.0f - DampFactor(2.0f, 2.0f / 120.0f);
    EXPECT_NEAR(residual, 0.01f, 1e-4f);
}

class CameraFileTest : public EngineTest {};

TEST_F(CameraFileTest, FieldsAreReadFromSceneFiles) {
    WriteFile("Scenes/Rig.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "CameraBrain", "DefaultBlendTime": 0.5}]},
      {"name": "Player", "position": [1, 2, 3]},
      {"name": "Cam", "components": [
        {"type": "VirtualCamera", "Priority": -3, "Follow": "Player", "LookAt": "Player",
         "FollowOffset": [0, 4, -6], "Binding": "TargetHeading", "PositionDamping": 0.25,
         "RotationDamping": 0, "FieldOfView": 45},
        {"type": "TrackedDolly", "Waypoints": [[0, 50, 0], [0, 10, -10]], "PathPosition": 0.5}]}
    ]})");
    engine::Engine& e = MakeEngine();
    // The types have to be registered before the scene is loaded, since the loader finds
    // components by the names in the file.
    e.GetComponentTypes().Register<engine::camera::CameraBrain>("CameraBrain");
    e.GetComponentTypes().Register<VirtualCamera>("VirtualCamera");
    e.GetComponentTypes().Register<engine::camera::TrackedDolly>("TrackedDolly");
    e.LoadSceneNow("Rig");

    auto* brain = e.FindObjectOfType<engine::camera::CameraBrain>();
    auto* camera = e.FindObjectOfType<VirtualCamera>();
    auto* dolly = e.FindObjectOfType<engine::camera::TrackedDolly>();
    ASSERT_TRUE(brain && camera && dolly);
    EXPECT_FLOAT_EQ(brain->DefaultBlendTime, 0.5f);
    EXPECT_EQ(camera->Priority, -3);
    // The file names the target as a string; loading turns it into a handle to the object of that
    // name. LookAt must reach the same object.
    ASSERT_TRUE(camera->Follow);
    EXPECT_EQ(camera->Follow->name, "Player");
    EXPECT_EQ(camera->LookAt.Get(), camera->Follow.Get());
    EXPECT_EQ(camera->FollowOffset, Vec3(0.0f, 4.0f, -6.0f));
    EXPECT_EQ(camera->Binding, FollowBinding::TargetHeading);
    EXPECT_FLOAT_EQ(camera->PositionDamping, 0.25f);
    EXPECT_FLOAT_EQ(camera->RotationDamping, 0.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 45.0f);
    EXPECT_EQ(dolly->Path().Waypoints().size(), 2u);
    EXPECT_FLOAT_EQ(dolly->PathPosition, 0.5f);
}

TEST_F(CameraFileTest, UnknownBindingNamesTheField) {
    WriteFile("Scenes/Bad.json", R"({"objects": [
      {"name": "Cam", "components": [{"type": "VirtualCamera", "Binding": "Orbit"}]}]})");
    engine::Engine& e = MakeEngine();
    e.GetComponentTypes().Register<VirtualCamera>("VirtualCamera");
    try {
        e.LoadSceneNow("Bad");
        // Without this line a scene that loads without complaint would pass the test.
        FAIL() << "the scene loaded";
    } catch (const engine::AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("VirtualCamera.Binding"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace hexfall::test
