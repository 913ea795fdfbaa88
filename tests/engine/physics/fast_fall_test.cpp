// A character that drops from the top floor of the tallest arena (eight floors 10 m apart) down
// to the lowest meets it at about 37 m/s, 0.75 m a step, more than a tile is thick: without the
// swept test against tunnelling it sinks into the tile or falls through. It must land on the
// floor wherever it comes down (a tile, a seam, the outer edge), and on a kinematic platform.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics/physics_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::physics::Rigidbody;

constexpr float kCharacterRadius = 0.4f;  // a character's sphere
constexpr float kMass = 70.0f;
constexpr float kDrop = 70.0f;  // the top floor of eight down to the lowest
const float kFallSpeed = std::sqrt(2.0f * 9.81f * kDrop);

struct Landing {
    float lowest = 1e9f;  // of the sphere's bottom, relative to the top it lands on
    Vec3 rest{0.0f};      // where it is at the end, relative to where it fell
    float speed = 0;      // at the end
};

class FastFallTest : public PhysicsTest {
  public:
    /// Drops a character at full fall speed from `height` above a floor top at y = 0 at (x, z)
    /// and lets it settle.
    Landing Drop(Vec3 at, float height) {
        Rigidbody& body = Sphere(at + Vec3(0, height + kCharacterRadius, 0), kCharacterRadius);
        body.SetMass(kMass);
        body.SetConstraints(engine::physics::RigidbodyConstraints::FreezeRotation);
        body.SetVelocity(Vec3(0, -kFallSpeed, 0));
        Landing landing;
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            landing.lowest = std::min(landing.lowest, body.Position().y - kCharacterRadius);
        }
        landing.rest = body.Position() - Vec3(at.x, kCharacterRadius, at.z);
        landing.speed = glm::length(body.Velocity());
        engine.Destroy(body.GetGameObject());
        Steps(1);
        return landing;
    }
};

TEST_F(FastFallTest, ACharacterAtFullFallSpeedLandsOnTheFloor) {
    // A floor of seven tiles: one in the middle, six around it (tops at y = 0), and a platform
    // of one tile that is a kinematic body (what a sweep meets there is a body, not a static),
    // off to the side.
    const float apothem = kTileRadius * 0.8660254f;
    Tile(Vec3(0, 0, 0));
    for (int side = 0; side < 6; ++side) {
        const float angle = 1.0471976f * static_cast<float>(side);
        Tile(Vec3(2 * apothem * std::cos(angle), 0, 2 * apothem * std::sin(angle)));
    }
    const Vec3 platformAt(20, 0, 0);
    engine::Object& platform = engine.CreateObject("Platform");
    platform.SetLayer(engine::physics::Layers::CELL);
    platform.GetTransform().SetPosition(platformAt - Vec3(0, kTileHeight / 2, 0));
    auto* prism = platform.AddComponent<engine::physics::HexPrismCollider>();
    prism->SetRadius(kTileRadius);
    prism->SetHeight(kTileHeight);
    platform.AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(2);

    struct Case {
        const char* name;
        Vec3 at;
    };
    const Case cases[] = {
        {"the middle of a tile", Vec3(0.1f, 0, 0.2f)},
        {"the seam between two tiles", Vec3(apothem, 0, 0)},
        {"where three tiles meet", Vec3(apothem, 0, 0.5f * kTileRadius)},
        {"just inside the floor's outer edge", Vec3(3 * apothem - 0.05f, 0, 0)},
        {"next to an outer corner of the floor",
         Vec3(2 * apothem + 0.9f * apothem, 0, 0.9f * 0.5f * kTileRadius)},
        {"the middle of the platform", platformAt},
        {"the edge of the platform", platformAt + Vec3(apothem - 0.05f, 0, 0)},
    };
    // From several heights, so that the last step before the floor ends at different depths.
    for (const Case& c : cases)
        for (const float height : {3.0f, 3.2f, 3.4f, 3.6f}) {
            const Landing landing = Drop(c.at, height);
            // Bullet lets a swept body in by up to 4 cm, then pushes it out.
            EXPECT_GT(landing.lowest, -0.06f) << c.name << " from " << height;
            EXPECT_NEAR(landing.rest.y, 0.0f, 0.01f) << c.name << " from " << height;
            EXPECT_LT(std::hypot(landing.rest.x, landing.rest.z), 0.05f)
                << c.name << " from " << height;
            EXPECT_LT(landing.speed, 0.05f) << c.name << " from " << height;
        }
}

}  // namespace
}  // namespace hexfall::test
