// A sphere driving across a floor of separate tiles must meet one flat plane: no bump at the
// seams, no lift-off. Bullet alone bumps it by centimetres (more at speed), see the control.
#include <algorithm>
#include <string>

#include "tests/engine/physics/physics_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::physics::LayerBit;
using engine::physics::Layers::CELL;

constexpr float kRadius = 0.5f;
const Vec3 kAlongQ(1.732f, 0, 0);         // one step of +1 in q
const Vec3 kAlongR(0.866f, 0, 1.49996f);  // one step of +1 in r: across tile corners

struct Crossing {
    float lowest = 1e9f, highest = -1e9f;
    bool alwaysGrounded = true;
};

class SeamTest : public PhysicsTest {
  public:
    /// Lays `tiles` tiles from `origin` along `step` (skipping `gap`, if any) and drives a sphere
    /// across them at `speed`: rolling freely, or with rotation frozen and its velocity set every
    /// step as a vehicle motor does. Heights are relative to resting on the tiles.
    Crossing Drive(Vec3 origin, Vec3 step, float speed, bool rolling, bool flatFloor = true,
                   int tiles = 10, int gap = -1, float lift = 0) {
        for (int i = 0; i < tiles; ++i)
            if (i != gap)
                Tile(origin + step * float(i), flatFloor);
        // `lift`: the sphere's centre above its object's origin, as a character's may be.
        auto& sphere = Sphere(origin + Vec3(0, kRadius - lift, 0), kRadius);
        sphere.GetGameObject().GetComponent<engine::physics::SphereCollider>()->SetCenter(
            Vec3(0, lift, 0));
        if (!rolling)
            sphere.SetConstraints(engine::physics::RigidbodyConstraints::FreezeRotation);
        Steps(5);
        const Vec3 direction = glm::normalize(step);
        const float end = glm::length(step) * float(tiles - 1);
        sphere.SetVelocity(direction * speed);
        Crossing run;
        for (int n = 0; n < 2000 && glm::dot(sphere.Position() - origin, direction) < end; ++n) {
            if (!rolling)
                sphere.SetVelocity(direction * speed + Vec3(0, sphere.Velocity().y, 0));
            Steps(1);
            const Vec3 at = sphere.Position() + Vec3(0, lift, 0);
            run.lowest = std::min(run.lowest, at.y - origin.y - kRadius);
            run.highest = std::max(run.highest, at.y - origin.y - kRadius);
            engine::physics::RaycastHit hit;
            run.alwaysGrounded &=
                world.Raycast(at, Vec3(0, -1, 0), hit, kRadius + 0.02f, LayerBit(CELL),
                              engine::physics::QueryTriggers::Ignore);
        }
        return run;
    }
};

TEST_F(SeamTest, SphereCrossesTenTilesOnOnePlane) {
    struct Case {
        const char* name;
        Vec3 step;
        float speed;
        bool rolling;
        float lift = 0;
    };
    const Case cases[] = {
        {"rolling along q at 4 m/s", kAlongQ, 4, true},
        {"rolling across corners at 8 m/s", kAlongR, 8, true},
        {"driven along q at 8 m/s", kAlongQ, 8, false},
        {"driven across corners at 15 m/s", kAlongR, 15, false},
        {"driven, centre above the object's origin", kAlongQ, 8, false, kRadius},
    };
    float z = 0;
    for (const Case& c : cases) {
        const Crossing run =
            Drive(Vec3(0, 5, z += 20), c.step, c.speed, c.rolling, true, 10, -1, c.lift);
        EXPECT_LE(run.highest, 0.01f) << c.name;
        EXPECT_GE(run.lowest, -0.01f) << c.name;
        EXPECT_TRUE(run.alwaysGrounded) << c.name;
    }
}

TEST_F(SeamTest, WithoutTheFloorTreatmentTheSeamsBump) {
    const Crossing run = Drive(Vec3(0, 5, 0), kAlongQ, 8, false, /*flatFloor=*/false);
    EXPECT_GT(run.highest, 0.02f);  // what the treatment removes
}

TEST_F(SeamTest, SphereStillFallsIntoGapsAndOffTheEdge) {
    // A missing tile in the row: the sphere drops into the hole instead of gliding over it.
    const Crossing intoGap = Drive(Vec3(0, 5, 0), kAlongQ, 3, false, true, 10, /*gap=*/5);
    EXPECT_LT(intoGap.lowest, -0.3f);
    // The end of the row: it rolls off and falls.
    auto& sphere = Sphere(Vec3(0, 5.5f, 40), kRadius);
    Tile(Vec3(0, 5, 40));
    Steps(5);
    sphere.SetVelocity(Vec3(2, 0, 0));
    Steps(100);
    EXPECT_LT(sphere.Position().y, 4.0f);
}

}  // namespace
}  // namespace hexfall::test
