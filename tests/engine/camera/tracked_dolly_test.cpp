/*
 * Checks the spline path on its own and then a dolly that moves a virtual camera along one. Path
 * positions run from 0 to 1 by distance travelled, while the parameter form counts waypoints.
 */
#include "engine/camera/tracked_dolly.hpp"
#include "engine/camera/spline_path.hpp"
#include "tests/engine/camera/camera_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::camera::SplinePath;

// Compares each axis separately, so a failure tells which one is off. It is reported at a line in
// here, not at the caller's.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SplinePathTest, PassesThroughEveryWaypointAndRunsFromFirstToLast) {
    const SplinePath path({{0, 60, 0}, {10, 40, -20}, {0, 20, -30}, {-5, 15, -12}});
    for (int i = 0; i < 4; ++i)
        ExpectNear(path.PointAtParameter(static_cast<float>(i)), path.Waypoints()[i], 1e-4f);
    ExpectNear(path.Evaluate(0.0f), {0, 60, 0}, 1e-5f);
    ExpectNear(path.Evaluate(1.0f), {-5, 15, -12}, 1e-4f);
    ExpectNear(path.Evaluate(-1.0f), {0, 60, 0}, 1e-5f);  // clamped
    ExpectNear(path.Evaluate(2.0f), {-5, 15, -12}, 1e-4f);
}

TEST(SplinePathTest, PositionIsNormalisedByDistanceNotByWaypoint) {
    // Unevenly spaced waypoints on a line: half the way is x = 15, not the middle waypoint.
    const SplinePath path({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    // The middle waypoint lies at a third of the 30 units, so counting waypoints would put 0.5 at
    // x = 10.
    EXPECT_NEAR(path.Length(), 30.0f, 1e-3f);
    ExpectNear(path.Evaluate(0.5f), {15, 0, 0}, 0.05f);
    ExpectNear(path.Evaluate(0.25f), {7.5f, 0, 0}, 0.05f);
}

TEST(SplinePathTest, DegeneratePaths) {
    EXPECT_EQ(SplinePath().Evaluate(0.5f), Vec3(0.0f));
    EXPECT_EQ(SplinePath({{1, 2, 3}}).Evaluate(0.7f), Vec3(1, 2, 3));
    // Two equal waypoints give a path of length zero; normalising by distance must still yield the
    // point and not a NaN.
    EXPECT_EQ(SplinePath({{1, 2, 3}, {1, 2, 3}}).Evaluate(0.5f), Vec3(1, 2, 3));
}

TEST_F(CameraTest, DollyPlacesTheCameraAtItsPathPosition) {
    engine::camera::VirtualCamera& camera = AddCamera("Start", 10, Vec3(7.0f, 7.0f, 7.0f));
    // Without damping the camera reaches each new path position within a single update, so one
    // frame per check is enough.
    camera.PositionDamping = 0.0f;
    auto* dolly = camera.GetGameObject().AddComponent<engine::camera::TrackedDolly>();
    dolly->SetWaypoints({{0, 80, -40}, {0, 65, -12}});
    brain->ManualUpdate();
    ExpectNear(MainPosition(), {0, 80, -40}, 1e-4f);

    dolly->PathPosition = 1.0f;
    Frame();
    ExpectNear(MainPosition(), {0, 65, -12}, 1e-4f);

    dolly->PathPosition = 0.5f;
    Frame();
    ExpectNear(MainPosition(), {0, 72.5f, -26}, 0.05f);

    dolly->SetEnabled(false);  // off the dolly: the camera stays where it was left
    Frame();
    ExpectNear(MainPosition(), {0, 72.5f, -26}, 0.05f);
}

}  // namespace
}  // namespace hexfall::test
