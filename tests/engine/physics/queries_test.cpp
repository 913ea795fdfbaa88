// Ray and sphere queries: closest hits, layer masks, the trigger rule, exact overlaps, and the
// caller's buffers as the only memory they use.
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/engine/physics/physics_fixture.hpp"

// Counts every heap allocation of this test program, to show that queries make none.
namespace {
// Atomic because other threads may allocate too. Its constant initial value is set before any
// dynamic initialisation, so allocations made by static constructors are counted correctly.
std::atomic<std::size_t> gAllocations{0};
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Must be at global scope to replace the standard operator for the whole program. The standard
// array form calls this one, so arrays are counted as well.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a lack of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new: memory from malloc must go back through free.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this form when it knows the size; free does not need it.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::physics::Collider;
using engine::physics::LayerBit;
using engine::physics::QueryTriggers;
using engine::physics::RaycastHit;
namespace Layers = engine::physics::Layers;

/// A column: a tile with its top at y = 0, a trigger box around y = 2, a sphere at y = 4.
class QueryTest : public PhysicsTest {
  public:
    QueryTest() {
        tile = &Tile(Vec3(0, 0, 0));
        engine::Object& volume = engine.CreateObject("Volume");
        volume.SetLayer(Layers::BOOSTER);
        volume.GetTransform().SetPosition(Vec3(0, 2, 0));
        volume.AddComponent<engine::physics::BoxCollider>()->SetIsTrigger(true);
        trigger = &volume;
        sphere = &Sphere(Vec3(0, 4, 0)).GetGameObject();
        // A kinematic body is not moved by gravity, so the sphere stays at y = 4 in the tests that
        // step the world.
        sphere->GetComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    }
    static constexpr Vec3 kDown{0, -1, 0};
    engine::Object* tile;
    engine::Object* trigger;
    engine::Object* sphere;
};

TEST_F(QueryTest, RaycastFindsTheClosestHitOnTheAskedLayers) {
    struct Case {
        const char* name;
        engine::physics::LayerMask layers;
        QueryTriggers triggers;
        engine::Object* expected;
        float pointY;
    };
    const Case cases[] = {
        {"everything", engine::physics::kAllLayers, QueryTriggers::Collide, sphere, 4.5f},
        {"tiles and boosters, triggers ignored", LayerBit(Layers::CELL) | LayerBit(Layers::BOOSTER),
         QueryTriggers::Ignore, tile, 0.0f},
        {"tiles and boosters, triggers hit", LayerBit(Layers::CELL) | LayerBit(Layers::BOOSTER),
         QueryTriggers::Collide, trigger, 2.5f},
        {"by default triggers are hit", LayerBit(Layers::BOOSTER), QueryTriggers::UseGlobal,
         trigger, 2.5f},
        {"characters only", LayerBit(Layers::CHARACTER), QueryTriggers::Ignore, sphere, 4.5f},
    };
    // Each ray starts at y = 10 and is long enough to pass the whole column, so only the mask and
    // the trigger rule decide what it meets. The sphere's top is at 4 + 0.5 = 4.5, which makes the
    // distance 5.5.
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), kDown, hit, 20, c.layers, c.triggers)) << c.name;
        EXPECT_EQ(&hit.collider->GetGameObject(), c.expected) << c.name;
        // The true surface, not the collision margin around it.
        EXPECT_NEAR(hit.point.y, c.pointY, 1e-4f) << c.name;
        EXPECT_NEAR(hit.distance, 10 - c.pointY, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << c.name;
    }
    RaycastHit hit;
    // The ray ends at 10 - 5.4 = 4.6, just above the sphere's top at 4.5.
    EXPECT_FALSE(world.Raycast(Vec3(0, 10, 0), kDown, hit, 5.4f));  // stops short of the sphere
    EXPECT_FALSE(world.Raycast(Vec3(0, 10, 0), Vec3(0), hit));      // no direction, no ray
}

TEST_F(QueryTest, RaycastNonAllocSortsAndKeepsTheClosest) {
    std::array<RaycastHit, 5> all{};
    // Without a mask all three are found, the trigger included, nearest first.
    ASSERT_EQ(world.RaycastNonAlloc(Vec3(0, 10, 0), kDown, all), 3);
    EXPECT_EQ(&all[0].collider->GetGameObject(), sphere);
    EXPECT_EQ(&all[1].collider->GetGameObject(), trigger);
    EXPECT_EQ(&all[2].collider->GetGameObject(), tile);
    std::array<RaycastHit, 2> two{};
    // Going up from -5, the ray meets the tile at -0.5, the trigger at 1.5 and the sphere at 3.5.
    // Only two fit, so the farthest is dropped, and the result is the number stored, not the
    // number met.
    ASSERT_EQ(world.RaycastNonAlloc(Vec3(0, -5, 0), Vec3(0, 1, 0), two), 2);  // from below
    EXPECT_EQ(&two[0].collider->GetGameObject(), tile);
    EXPECT_EQ(&two[1].collider->GetGameObject(), trigger);
}

TEST_F(QueryTest, ARayMeetsATileOnItsTrueFacesUpToItsCorners) {
    // The tile at the origin: top at 0, bottom at -0.5, inner radius 0.866, corners 1 from the
    // centre along z. Rays across the top reach the corners sharp (no rounding); rays from
    // outside meet the faces where they are, with the faces' normals.
    const float kCorner = 1.0f;
    const auto cells = LayerBit(Layers::CELL);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        bool hits;
        Vec3 point, normal;
    };
    // The outward normal of the side 60 degrees round from x. Its length is 1, so multiplying it
    // by 0.866 gives the middle of that face.
    const Vec3 slanted(0.5f, 0, 0.8660254f);
    const Case cases[] = {
        {"top, near a flat side", {0.865f, 5, 0}, kDown, true, {0.865f, 0, 0}, {0, 1, 0}},
        {"just past a flat side", {0.867f, 5, 0}, kDown, false, {}, {}},
        {"top, near a corner",
         {0, 5, kCorner - 0.002f},
         kDown,
         true,
         {0, 0, kCorner - 0.002f},
         {0, 1, 0}},
        {"just past a corner", {0, 5, kCorner + 0.002f}, kDown, false, {}, {}},
        {"flat side", {3, -0.2f, 0}, {-1, 0, 0}, true, {0.866f, -0.2f, 0}, {1, 0, 0}},
        {"slanted side", slanted * 3.0f - Vec3(0, 0.3f, 0), -slanted, true,
         slanted * 0.866f - Vec3(0, 0.3f, 0), slanted},
        {"bottom", {0.2f, -3, 0.1f}, {0, 1, 0}, true, {0.2f, -0.5f, 0.1f}, {0, -1, 0}},
        {"slantwise onto the top", {2, 2, 1}, {-1, -1, -0.5f}, true, {0, 0, 0}, {0, 1, 0}},
        {"from inside", {0, -0.1f, 0}, kDown, false, {}, {}},
        {"along a face's plane, outside", {0.9f, 5, -3}, {0, 0, 1}, false, {}, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // Stops the test on a mismatch, so the checks below read a hit only when there was one. A
        // ray that starts inside the tile counts as a miss.
        ASSERT_EQ(world.Raycast(c.origin, c.direction, hit, 10, cells, QueryTriggers::Ignore),
                  c.hits)
            << c.name;
        if (!c.hits)
            continue;
        EXPECT_EQ(&hit.collider->GetGameObject(), tile) << c.name;
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f) << c.name;
        // The distance is in world units even when the direction is not of length 1. The slantwise
        // ray has a direction of length 1.5 and reaches the origin from (2, 2, 1) at 3, not at 2.
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-3f) << c.name;
    }
}

TEST_F(QueryTest, ATurnedTileIsMetOnItsTurnedFaces) {
    engine::Object& turned = Tile(Vec3(10, 0, 0));
    turned.GetTransform().SetRotation(engine::QuatFromEuler({0, 30, 0}));
    Steps(1);  // statics follow their transform at the next step
    RaycastHit hit;
    // Turned by 30 degrees, a corner points along x: 1 from the centre instead of 0.866.
    ASSERT_TRUE(world.Raycast(Vec3(10.99f, 5, 0), kDown, hit, 10, LayerBit(Layers::CELL)));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // The ray ends at x = 4, so the unturned tile at the origin is out of its reach and cannot be
    // the one hit.
    ASSERT_TRUE(world.Raycast(Vec3(14, -0.2f, 0), Vec3(-1, 0, 0), hit, 10));
    EXPECT_NEAR(hit.point.x, 11.0f, 1e-3f);  // the corner's edge
    EXPECT_EQ(&hit.collider->GetGameObject(), &turned);
}

TEST_F(QueryTest, OverlapSphereIsExactAndFillsTheBufferOnce) {
    std::array<Collider*, 9> found{};
    const auto cells = LayerBit(Layers::CELL);
    // Over the top face and beside a flat side (inner radius 0.866), a millimetre each way.
    EXPECT_EQ(world.OverlapSphereNonAlloc(Vec3(0, 0.499f, 0), 0.5f, found, cells), 1);
    EXPECT_EQ(world.OverlapSphereNonAlloc(Vec3(0, 0.501f, 0), 0.5f, found, cells), 0);
    // The height -0.1 is between the tile's top and bottom, so the nearest point is on the flat
    // side: 1.365 - 0.866 = 0.499 is within the radius, and 1.367 - 0.866 = 0.501 is not.
    EXPECT_EQ(world.OverlapSphereNonAlloc(Vec3(1.365f, -0.1f, 0), 0.5f, found, cells), 1);
    EXPECT_EQ(world.OverlapSphereNonAlloc(Vec3(1.367f, -0.1f, 0), 0.5f, found, cells), 0);
    // The trigger rule.
    const auto boosters = LayerBit(Layers::BOOSTER);
    EXPECT_EQ(world.OverlapSphereNonAlloc(Vec3(0, 2, 0), 0.1f, found, boosters), 1);
    EXPECT_EQ(
        world.OverlapSphereNonAlloc(Vec3(0, 2, 0), 0.1f, found, boosters, QueryTriggers::Ignore),
        0);
    // Twenty tiles around: the buffer takes nine, each once.
    for (int q = 1; q <= 20; ++q)
        Tile(Vec3(1.732f * static_cast<float>(q), 0, 0));
    // The sphere spans x from -13 to 47 and so covers all 21 tiles, the last being at 34.64. The
    // count stops at the size of the buffer.
    ASSERT_EQ(world.OverlapSphereNonAlloc(Vec3(17, 0, 0), 30, found, cells), 9);
    // Sorting puts equal pointers next to each other, which is what adjacent_find needs to detect
    // a collider stored twice.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
}

TEST_F(QueryTest, ABodyOfSeveralCollidersReportsTheOneHit) {
    engine::Object& pair = engine.CreateObject("Pair");
    pair.SetLayer(Layers::CHARACTER);
    pair.GetTransform().SetPosition(Vec3(10, 0, 0));
    auto* left = pair.AddComponent<engine::physics::SphereCollider>();
    left->SetCenter(Vec3(-1, 0, 0));
    auto* right = pair.AddComponent<engine::physics::SphereCollider>();
    right->SetCenter(Vec3(1, 0, 0));
    pair.AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    RaycastHit hit;
    // The ray comes down through the centre of the right sphere, at 10 + 1 = 11. The hit must name
    // that collider, although both belong to one body.
    ASSERT_TRUE(world.Raycast(Vec3(11, 5, 0), kDown, hit));
    EXPECT_EQ(hit.collider, right);
    std::array<Collider*, 4> found{};
    ASSERT_EQ(world.OverlapSphereNonAlloc(Vec3(9, 0, 0), 0.1f, found), 1);
    EXPECT_EQ(found[0], left);
    // A wider sphere reaches both, and each collider is counted, not the body once.
    EXPECT_EQ(world.OverlapSphereNonAlloc(Vec3(10, 0, 0), 2.0f, found), 2);
}

// A ray straight down looks only at the statics filed under its column; Bullet's own walk of
// the broadphase (what RaycastNonAlloc does) must agree with it everywhere, as the statics are
// added, moved, removed, and when one is too big to file by column.
TEST_F(QueryTest, StraightDownRaysAgreeWithTheBroadphaseWalkAsStaticsChange) {
    std::vector<engine::Object*> tiles;
    for (int q = -3; q <= 3; ++q)
        for (int floor = 0; floor < 2; ++floor)
            tiles.push_back(&Tile(Vec3(1.732f * static_cast<float>(q), -5.0f * floor, 0.3f * q)));
    engine::Object& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition(Vec3(0, -20, 0));
    ground.AddComponent<engine::physics::BoxCollider>()->SetSize(Vec3(400, 1, 400));
    engine::Object& mover = engine.CreateObject("Mover");
    engine::Object& carried = Tile(Vec3(-5, 4, 0));  // a static that moves with its parent
    carried.GetTransform().SetParent(&mover.GetTransform());
    const auto agree = [&](const char* when) {
        int hits = 0;
        for (float x = -7.0f; x <= 7.0f; x += 0.37f)
            for (float z = -2.0f; z <= 2.0f; z += 0.41f) {
                RaycastHit down, walked;
                std::array<RaycastHit, 1> buffer{};
                const bool found = world.Raycast(Vec3(x, 8, z), kDown, down, 40);
                const int count = world.RaycastNonAlloc(Vec3(x, 8, z), kDown, buffer, 40);
                ASSERT_EQ(found, count == 1) << when << " at " << x << ", " << z;
                if (!found)
                    continue;
                walked = buffer[0];
                EXPECT_NEAR(down.distance, walked.distance, 1e-5f) << when << " at " << x;
                EXPECT_EQ(down.collider->GetGameObject().name == "Ground",
                          walked.collider->GetGameObject().name == "Ground")
                    << when << " at " << x << ", " << z;
                ++hits;
            }
        EXPECT_GT(hits, 300) << when;
    };
    Steps(1);
    agree("as built");
    tiles[4]->GetTransform().SetPosition(Vec3(5, 3, 1.5f));
    engine.DestroyImmediate(*tiles[6]);
    ground.GetTransform().SetPosition(Vec3(0, -30, 0));
    mover.GetTransform().SetPosition(Vec3(1, 0, 0));
    mover.GetTransform().SetPosition(Vec3(2, 0, -1));  // twice before the step
    Steps(1);
    agree("after moving and removing");
    RaycastHit top;
    ASSERT_TRUE(world.Raycast(Vec3(-3, 8, -1), kDown, top));
    EXPECT_EQ(&top.collider->GetGameObject(), &carried);
    EXPECT_NEAR(top.point.y, 4.0f, 1e-4f);
    EXPECT_FALSE(world.Raycast(Vec3(-5, 8, 0), kDown, top, 4.5f));  // gone from where it was
}

TEST_F(QueryTest, QueriesAllocateNothing) {
    for (int q = 1; q <= 30; ++q)
        Tile(Vec3(1.732f * static_cast<float>(q), 0, 0));
    std::array<RaycastHit, 4> hits{};
    std::array<Collider*, 9> found{};
    Steps(3);
    RaycastHit hit;
    world.Raycast(Vec3(0, 10, 0), kDown, hit);
    world.RaycastNonAlloc(Vec3(0, 10, 0), kDown, hits);  // Bullet sizes its traversal stacks once
    world.OverlapSphereNonAlloc(Vec3(20, 0, 0), 5, found);
    const std::size_t heap = gAllocations.load();
    const std::uint64_t library = engine::physics::LibraryAllocationCount();
    int total = 0;
    for (int i = 0; i < 300; ++i) {
        const float x = 0.17f * static_cast<float>(i);
        total += world.Raycast(Vec3(x, 10, 0), kDown, hit, 20, LayerBit(Layers::CELL),
                               QueryTriggers::Ignore);
        total += world.RaycastNonAlloc(Vec3(x, 10, 0), kDown, hits);
        total += world.OverlapSphereNonAlloc(Vec3(x, 0, 0), 3.0f, found, LayerBit(Layers::CELL));
    }
    EXPECT_GT(total, 900);
    EXPECT_EQ(gAllocations.load() - heap, 0u);
    EXPECT_EQ(engine::physics::LibraryAllocationCount() - library, 0u);
}

}  // namespace
}  // namespace hexfall::test
