/*
 * Asks which renderers the cameras can see, which camera counts as the main one, and whether
 * screen points and rays agree. No test here calls Tick or opens a window, so the answers must
 * follow from the present state of transforms, screen and enabled flags at the moment of the call.
 * Most tests therefore change one thing and ask again straight away.
 */
#include "engine/render/camera.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;

// One box position with the expected answer; the text is printed when the check fails.
struct VisibilityCase {
    const char* what;
    Vec3 position;
    bool visible;
};

// Camera at the origin looking along +z, 60° vertical, 16:9 screen: at z = 10 the view is
// ±5.77 high and ±10.26 wide; far plane 100.
TEST_F(RenderTest, VisibilityFollowsTheMainCamerasViewVolumeWithoutAWindow) {
    auto& camera = AddCamera(Vec3{0.0f}, Vec3{0, 0, 1});
    camera.farClipPlane = 100.0f;
    // The left edge case has its centre outside, as 10.6 is more than 10.26, and is visible only
    // because the box reaches back inside. This shows that bounds are tested and not centres.
    const VisibilityCase cases[] = {
        {"straight ahead", {0, 0, 10}, true},
        {"behind the camera", {0, 0, -10}, false},
        {"wide but inside a 16:9 view", {9.5f, 0, 10}, true},
        {"above the view", {0, 7.5f, 10}, false},
        {"partly inside the left edge", {-10.6f, 0, 10}, true},
        {"beyond the far plane", {0, 0, 102}, false},
        {"nearer than the near plane", {0, 0, -0.6f}, false},
    };
    for (const auto& c : cases) {
        // Boxes from earlier cases stay in the scene, but each is judged by its own bounds against
        // the view.
        auto& r = AddBox(c.position);
        EXPECT_EQ(r.IsVisible(), c.visible) << c.what;
    }
}

TEST_F(RenderTest, TheScreensAspectShapesTheViewVolume) {
    AddCamera(Vec3{0.0f}, Vec3{0, 0, 1});
    // At z = 10 a 16:9 view is ±10.26 wide, so 9.5 is inside, but well outside once the screen is
    // square.
    auto& wide = AddBox({9.5f, 0, 10});
    EXPECT_TRUE(wide.IsVisible());
    engine.GetScreen().width = 720;  // a square screen: ±5.77 wide at z = 10
    engine.GetScreen().height = 720;
    EXPECT_FALSE(wide.IsVisible());
}

TEST_F(RenderTest, MovingTheCameraOrItsParentMovesTheViewVolume) {
    engine::Object& rig = engine.CreateObject("Rig");
    engine::Object& cameraObject = engine.CreateObject("Main Camera", &rig.GetTransform());
    cameraObject.AddComponent<engine::render::Camera>();
    auto& ahead = AddBox({0, 0, 10});
    EXPECT_TRUE(ahead.IsVisible());

    cameraObject.GetTransform().SetLocalEulerAngles({0, 180, 0});  // now looking along -z
    EXPECT_FALSE(ahead.IsVisible());

    // The camera now stands at z = 30 facing -z, so the box at z = 10 is 20 units in front of it.
    rig.GetTransform().SetPosition({0, 0, 30});  // the parent moves past the box
    EXPECT_TRUE(ahead.IsVisible());
}

TEST_F(RenderTest, MovingARenderersParentMovesItsBounds) {
    AddCamera(Vec3{0.0f}, Vec3{0, 0, 1});
    engine::Object& floor = engine.CreateObject("Floor");
    auto& tile = AddMesh({0, 0, 10}, hex, nullptr, &floor.GetTransform());
    EXPECT_TRUE(tile.IsVisible());
    // The tile's own transform isn't touched; its bounds have to follow from the parent's.
    floor.GetTransform().SetPosition({0, -500, 0});
    EXPECT_FALSE(tile.IsVisible());
    EXPECT_NEAR(tile.WorldBounds().center.y, -500.0f, 1e-3f);
}

TEST_F(RenderTest, OnlyEnabledCamerasAndEnabledRenderersCount) {
    // Both cameras share a position but face opposite ways, so the box at z = -10 can be seen by
    // the back one only.
    auto& front = AddCamera(Vec3{0.0f}, Vec3{0, 0, 1}, "Front");
    auto& box = AddBox({0, 0, -10});
    EXPECT_FALSE(box.IsVisible());

    auto& back = AddCamera(Vec3{0.0f}, Vec3{0, 0, -1}, "Back");  // any camera counts
    EXPECT_TRUE(box.IsVisible());
    back.SetEnabled(false);
    EXPECT_FALSE(box.IsVisible());
    back.SetEnabled(true);

    // Disabling the component and deactivating its object are separate switches, and either one
    // hides the box. Turning it back on must restore it without further setup.
    box.SetEnabled(false);
    EXPECT_FALSE(box.IsVisible());
    box.SetEnabled(true);
    box.GetGameObject().SetActive(false);
    EXPECT_FALSE(box.IsVisible());
    box.GetGameObject().SetActive(true);
    EXPECT_TRUE(box.IsVisible());

    front.GetGameObject().SetActive(false);
    back.GetGameObject().SetActive(false);
    EXPECT_FALSE(box.IsVisible());  // no camera at all: nothing is visible
}

TEST_F(RenderTest, MainCameraIsFlaggedOrTaggedElseTheFirstEnabledOne) {
    EXPECT_EQ(engine::render::Camera::Main(engine), nullptr);
    auto& first = AddCamera(Vec3{0.0f}, Vec3{0, 0, 1}, "First");
    auto& tagged = AddCamera(Vec3{0.0f}, Vec3{0, 0, 1}, "Tagged");
    // With no tag set, creation order decides, so the earlier camera wins.
    EXPECT_EQ(engine::render::Camera::Main(engine), &first);
    tagged.GetGameObject().tag = "MainCamera";
    EXPECT_EQ(engine::render::Camera::Main(engine), &tagged);
    // A disabled camera is passed over even when tagged, and the choice falls back to the first
    // enabled one.
    tagged.SetEnabled(false);
    EXPECT_EQ(engine::render::Camera::Main(engine), &first);
}

TEST_F(RenderTest, ScreenPointsAndRaysAgree) {
    auto& camera = AddCamera({3, 4, -5}, {0, 0, 0});
    const Vec3 world{1.0f, 0.5f, 2.0f};
    const Vec3 screen = camera.WorldToScreenPoint(world);
    // z is the depth in front of the camera; a negative value would mean a point behind it, whose
    // screen position has no use.
    EXPECT_GT(screen.z, 0.0f);
    const engine::render::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    const Vec3 toPoint = glm::normalize(world - ray.origin);
    // Both vectors have length 1, so a dot product of 1 means that the ray runs through the
    // original point.
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4f);
    // The view centre is the middle of the screen.
    const Vec3 centre = camera.WorldToScreenPoint(camera.GetTransform().Position() +
                                                  camera.GetTransform().Forward() * 10.0f);
    // The engine's screen without a window is 1280 by 720, so its middle is (640, 360).
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
}

}  // namespace
}  // namespace hexfall::test
