/*
 * Builds a seven-floor tower of hex tiles in a Bullet world and runs drivers over it, timing their
 * queries apart from the physics. ArenaLayout supplies the sizes and positions, and the NaiveArena
 * constructor turns them into Bullet objects. Each Tick then steers the drivers, advances the
 * world one step, notes newly touched tiles and takes out those whose delay has run out. A tile's
 * Bullet user index is its position in _tiles, and that number is how contact results find their
 * way back to a tile. _crumbling carries touched tiles from the step that notes them to the later
 * step that removes them.
 */
#pragma once
// The yardstick for our physics step: the same arena written the plain way, straight on Bullet.
// One static btCollisionObject per tile (a 12-point convex hull, shared), one rigid sphere per
// driver, Bullet's own ray test and contact test for the queries, and a tile is "touched" when a
// manifold with it has a contact point at or below zero distance. No trigger volumes, no
// smoothing at the seams, no sleeping. Drivers steer, hop and respawn exactly as the game-engine
// arena's do (ArenaLayout), from the same seed.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/random.hpp"

namespace hexfall::bench {

/// The arena both worlds build: floors of hex discs, and where each driver starts and comes
/// back to when it falls out.
struct ArenaLayout {
    static constexpr int kFloors = 7;
    static constexpr int kDiscRadius = 8;
    static constexpr float kFloorGap = 10.0f;
    static constexpr float kTileRadius = 1.0f;
    static constexpr float kTileHeight = 0.5f;
    static constexpr float kSphereRadius = 0.5f;
    static constexpr float kSphereMass = 50.0f;
    static constexpr float kSpeed = 6.0f;
    static constexpr float kHop = 8.0f;
    static constexpr float kRayLength = 1.5f;
    static constexpr float kSearchRadius = 3.0f;
    static constexpr float kSearchEvery = 0.25f;
    static constexpr float kRemoveAfter = 2.0f;
    // Both layers are bit numbers, shifted into masks where they are used: 1 << 8 is 256 for tiles
    // and 1 << 9 is 512 for drivers.
    static constexpr int kCellLayer = 8;
    static constexpr int kCharacterLayer = 9;

    struct Tile {
        float x, y, z;  // centre of the prism
    };

    /// Every tile of every floor, floor by floor.
    static std::vector<Tile> Tiles() {
        std::vector<Tile> tiles;
        for (int floor = 0; floor < kFloors; ++floor) {
            // The top surface, not the centre, sits on the multiple of the gap. Floor 0 has its
            // top at 10 and tile centres at 9.75; floor 6 has its top at 70.
            const float top = kFloorGap * static_cast<float>(floor + 1);
            // q and r are axial hex coordinates, and the bounds on r also keep q + r within the
            // radius, which cuts the corners off the square. For q = 8, r runs from -8 to 0 (9
            // tiles); for q = 0 it runs from -8 to 8 (17). That gives 217 tiles a floor and 1519
            // in all.
            for (int q = -kDiscRadius; q <= kDiscRadius; ++q)
                for (int r = std::max(-kDiscRadius, -q - kDiscRadius);
                     r <= std::min(kDiscRadius, -q + kDiscRadius); ++r)
                    tiles.push_back({0.866f * static_cast<float>(2 * q + r),
                                     top - kTileHeight * 0.5f,
                                     0.866f * 1.7320508f * static_cast<float>(r)});
        }
        return tiles;
    }

    /// Driver i of n starts over its own tile of the top floor, the drivers spread evenly over
    /// it, and comes back there (a little higher) whenever it falls out, as a fresh contestant
    /// would: nobody piles up on one spot.
    static std::vector<Tile> Spawns(int drivers) {
        const std::vector<Tile> tiles = Tiles();
        const std::size_t perFloor = tiles.size() / kFloors;
        const std::size_t topFloor = tiles.size() - perFloor;
        std::vector<Tile> spawns;
        for (int i = 0; i < drivers; ++i) {
            // Multiplying before dividing spreads the picks over the whole floor. With 20 drivers
            // and 217 tiles, driver 1 gets tile 10 and driver 19 gets tile 206. Above 217 drivers,
            // some share a tile.
            const std::size_t pick = static_cast<std::size_t>(i) * perFloor /
                                     static_cast<std::size_t>(std::max(drivers, 1));
            const Tile& tile = tiles[topFloor + pick];
            // The centre is one sphere radius above the top surface, 70.5, so a driver starts just
            // resting on its tile.
            spawns.push_back({tile.x, kFloorGap * kFloors + kSphereRadius, tile.z});
        }
        return spawns;
    }
    static constexpr float kRespawnLift = 0.5f;
};

// Owns the Bullet world and everything in it. The world keeps plain pointers to the shapes, tile
// objects and bodies, so these must stay at fixed addresses while they are registered; hence no
// copying, and tiles and drivers held through unique_ptr.
class NaiveArena {
  public:
    using Clock = std::chrono::steady_clock;

    NaiveArena(int drivers, std::uint64_t seed, float step)
        : _random(seed), _step(step), _spawns(ArenaLayout::Spawns(drivers)) {
        _world = std::make_unique<btDiscreteDynamicsWorld>(&_dispatcher, &_broadphase, &_solver,
                                                           &_configuration);
        _world->setGravity(btVector3(0, -9.81f, 0));
        const float h = ArenaLayout::kTileHeight * 0.5f;
        for (int corner = 0; corner < 6; ++corner) {
            const float angle = 1.0471976f * static_cast<float>(corner);
            const float x = ArenaLayout::kTileRadius * std::sin(angle);
            const float z = ArenaLayout::kTileRadius * std::cos(angle);
            // Passing false puts off the bounding box update for each point, so recalcLocalAabb
            // must follow once all twelve are in.
            _prism.addPoint(btVector3(x, h, z), false);
            _prism.addPoint(btVector3(x, -h, z), false);
        }
        _prism.recalcLocalAabb();
        const int cell = 1 << ArenaLayout::kCellLayer;
        const int character = 1 << ArenaLayout::kCharacterLayer;
        for (const ArenaLayout::Tile& t : ArenaLayout::Tiles()) {
            auto tile = std::make_unique<Tile>();
            tile->object.setCollisionShape(&_prism);
            tile->object.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(t.x, t.y, t.z)));
            tile->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            tile->object.setFriction(0.6f);
            // Taken before the push_back below, so the index equals the tile's place in _tiles.
            // Tiles are never erased from that vector, which keeps the index valid after removal
            // from the world.
            tile->object.setUserIndex(static_cast<int>(_tiles.size()));
            // Tiles accept only the driver layer, so they are never paired with each other.
            // Drivers accept both layers and also bump into one another.
            _world->addCollisionObject(&tile->object, cell, character);
            _tiles.push_back(std::move(tile));
        }
        for (const ArenaLayout::Tile& spawn : _spawns) {
            auto driver = std::make_unique<Driver>();
            btVector3 inertia(0, 0, 0);
            _sphere.calculateLocalInertia(ArenaLayout::kSphereMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(ArenaLayout::kSphereMass, nullptr,
                                                          &_sphere, inertia);
            info.m_friction = 0.6f;
            driver->body = std::make_unique<btRigidBody>(info);
            driver->body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(spawn.x, spawn.y, spawn.z)));
            // A zero angular factor keeps contacts from spinning the sphere; movement comes from
            // the velocity that Drive sets.
            driver->body->setAngularFactor(btVector3(0, 0, 0));
            driver->body->forceActivationState(DISABLE_DEACTIVATION);
            driver->body->setUserIndex(-1);
            _world->addRigidBody(driver->body.get(), character, cell | character);
            _drivers.push_back(std::move(driver));
        }
        _searchObject.setCollisionShape(&_searchSphere);
    }

    // Everything still registered is detached first, because _drivers and _tiles are declared
    // after _world and so are destroyed before it. Without this the world's own destructor would
    // walk dangling pointers. Tiles already taken out are skipped through inWorld.
    ~NaiveArena() {
        for (auto& driver : _drivers)
            _world->removeRigidBody(driver->body.get());
        for (auto& tile : _tiles)
            if (tile->inWorld)
                _world->removeCollisionObject(&tile->object);
    }

    NaiveArena(const NaiveArena&) = delete;
    NaiveArena& operator=(const NaiveArena&) = delete;

    /// One fixed step: the drivers' queries and steering (timed into `queryMicros`), then the
    /// physics step with the touches and removals (returned, in microseconds).
    double Tick(double& queryMicros) {
        const Clock::time_point queriesStart = Clock::now();
        for (std::size_t i = 0; i < _drivers.size(); ++i)
            Drive(*_drivers[i], _spawns[i]);
        queryMicros += Micros(Clock::now() - queriesStart);

        const Clock::time_point start = Clock::now();
        // With zero as the maximum number of substeps, Bullet advances by exactly _step in one go
        // instead of splitting or accumulating time.
        _world->stepSimulation(_step, 0);
        ++_steps;
        NoteTouches();
        RemoveCrumbled();
        return Micros(Clock::now() - start);
    }

    // Counts the tiles still standing plus the drivers, so it starts at 1519 plus the driver count
    // and falls as tiles go. The search object is never added to the world and is not counted.
    [[nodiscard]] int ObjectCount() const { return _world->getNumCollisionObjects(); }

  private:
    struct Tile {
        btCollisionObject object;
        long touchedAt = -1;  // step of the first touch
        bool inWorld = true;
    };
    struct Driver {
        std::unique_ptr<btRigidBody> body;
        bool wasGrounded = false;
        float sinceSearch = 0;
        float heading = 0;
    };

    struct TilesAround : btCollisionWorld::ContactResultCallback {
        std::vector<const btCollisionObject*>* found = nullptr;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Either side of the pair may be the tile. Only tiles have an index of zero or more;
            // the search object keeps Bullet's default of -1.
            const btCollisionObject* other = a->getCollisionObject()->getUserIndex() >= 0
                                                 ? a->getCollisionObject()
                                                 : b->getCollisionObject();
            // Bullet reports each contact point separately, so one tile can arrive several times;
            // the check keeps it from weighing more in the random pick.
            if (std::find(found->begin(), found->end(), other) == found->end())
                found->push_back(other);
            return 0;
        }
    };

    static double Micros(Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    }

    void Drive(Driver& driver, const ArenaLayout::Tile& spawn) {
        btRigidBody& body = *driver.body;
        const btVector3 position = body.getWorldTransform().getOrigin();
        // The ray starts at the sphere's centre, so 1.5 reaches 1.0 below its underside.
        const btVector3 below = position - btVector3(0, ArenaLayout::kRayLength, 0);
        btCollisionWorld::ClosestRayResultCallback ray(position, below);
        ray.m_collisionFilterGroup = 1 << ArenaLayout::kCharacterLayer;
        ray.m_collisionFilterMask = 1 << ArenaLayout::kCellLayer;
        _world->rayTest(position, below, ray);
        const bool grounded = ray.hasHit();
        // Fires only on the step where ground is lost, so one fall gives one hop. It must come
        // before the velocity is read again for steering, which carries the vertical part over.
        if (!grounded && driver.wasGrounded)
            body.setLinearVelocity(body.getLinearVelocity() + btVector3(0, ArenaLayout::kHop, 0));
        driver.wasGrounded = grounded;
        driver.sinceSearch += _step;
        if (driver.sinceSearch >= ArenaLayout::kSearchEvery) {
            // Resetting to zero makes the period a whole number of steps: with a step of 0.02 a
            // search runs every 13 steps, or 0.26 seconds.
            driver.sinceSearch = 0;
            _found.clear();
            _searchSphere.setUnscaledRadius(ArenaLayout::kSearchRadius);
            _searchObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
            TilesAround around;
            around.found = &_found;
            around.m_collisionFilterGroup = 1 << ArenaLayout::kCharacterLayer;
            around.m_collisionFilterMask = 1 << ArenaLayout::kCellLayer;
            _world->contactTest(&_searchObject, around);
            if (_found.size() > 9)
                _found.resize(9);  // the game's buffer holds nine
            if (!_found.empty()) {
                // Ordering by x, then z, makes the random pick depend on tile positions rather
                // than on the order of Bullet's reports. Two tiles with equal x and z lie on
                // different floors, 10 apart, too far for one search sphere to reach both.
                std::sort(_found.begin(), _found.end(), [](auto* a, auto* b) {
                    const btVector3& pa = a->getWorldTransform().getOrigin();
                    const btVector3& pb = b->getWorldTransform().getOrigin();
                    return std::make_tuple(float(pa.x()), float(pa.z())) <
                           std::make_tuple(float(pb.x()), float(pb.z()));
                });
                const btVector3 target = _found[static_cast<std::size_t>(_random.Range(
                                                    0, static_cast<int>(_found.size())))]
                                             ->getWorldTransform()
                                             .getOrigin();
                const btVector3 to = target - position;
                // A target almost straight below gives no useful direction, so the old heading
                // stays.
                if (std::hypot(float(to.x()), float(to.z())) > 0.5f)
                    driver.heading = std::atan2(float(to.x()), float(to.z()));
            }
        }
        driver.heading += _random.Range(-0.1f, 0.1f);
        const btVector3 velocity = body.getLinearVelocity();
        // The heading is measured from +z, matching atan2(x, z) above: a target along +x gives a
        // quarter turn, so sine yields the full speed in x. The vertical speed is kept so that
        // gravity and the hop still act.
        body.setLinearVelocity(btVector3(std::sin(driver.heading) * ArenaLayout::kSpeed,
                                         velocity.y(),
                                         std::cos(driver.heading) * ArenaLayout::kSpeed));
        if (position.y() < 0) {  // fell out: back over its own start tile
            btTransform pose = body.getWorldTransform();
            pose.setOrigin(btVector3(spawn.x, spawn.y + ArenaLayout::kRespawnLift, spawn.z));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
    }

    void NoteTouches() {
        const int manifolds = _dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            // Bullet keeps contact points for shapes that are merely close, with a positive
            // distance, so a manifold alone does not prove a touch.
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                touching = touching || manifold->getContactPoint(p).getDistance() <= 0;
            if (!touching)
                continue;
            for (const btCollisionObject* object : {manifold->getBody0(), manifold->getBody1()})
                if (const int index = object->getUserIndex(); index >= 0) {
                    Tile& tile = *_tiles[static_cast<std::size_t>(index)];
                    // Only the first touch counts: later ones neither restart the delay nor list
                    // the tile twice.
                    if (tile.touchedAt < 0) {
                        tile.touchedAt = _steps;
                        _crumbling.push_back(index);
                    }
                }
        }
    }

    void RemoveCrumbled() {
        // The delay in whole steps, which needs a positive _step. At 0.02 it is 100, so a tile
        // first touched in step 5 goes in step 105.
        const long after = std::lround(ArenaLayout::kRemoveAfter / _step);
        std::size_t kept = 0;
        for (const int index : _crumbling) {
            Tile& tile = *_tiles[static_cast<std::size_t>(index)];
            if (_steps - tile.touchedAt >= after) {
                _world->removeCollisionObject(&tile.object);
                tile.inWorld = false;
            } else {
                // Compacts the list in place: kept never runs ahead of the entry being read, so no
                // unread index is overwritten. If 9 expires in 4, 9, 2, the list becomes 4, 2.
                _crumbling[kept++] = index;
            }
        }
        _crumbling.resize(kept);
    }

    engine::Random _random;
    float _step;
    std::vector<ArenaLayout::Tile> _spawns;
    // Declaration order matters here: the dispatcher takes the configuration's address, and the
    // world uses all four objects above it, so it must be built after them and destroyed before
    // them.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    btConvexHullShape _prism;
    btSphereShape _sphere{ArenaLayout::kSphereRadius};
    btSphereShape _searchSphere{ArenaLayout::kSearchRadius};
    btCollisionObject _searchObject;
    std::vector<std::unique_ptr<Tile>> _tiles;
    std::vector<std::unique_ptr<Driver>> _drivers;
    std::vector<const btCollisionObject*> _found;
    std::vector<int> _crumbling;
    long _steps = 0;
};

}  // namespace hexfall::bench
