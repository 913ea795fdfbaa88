// One physics step of a match-sized arena, ours beside the naive anchor: drivers on seven floors
// of 217 hex tiles each (1,519 tiles, floors 10 apart, discs of radius 8), every tile a solid
// prism plus a trigger volume, tiles removed two seconds after they are first touched. Drivers
// cast a ground ray every step and search for tiles with a sphere overlap four times a second,
// as the game's characters and bots do, and come back over their own start tile when they fall
// out. The anchor (bench/support/naive_physics_arena.hpp) is the same arena on plain Bullet, one
// collider per tile; both advance in lockstep in this process, so each ratio comes from steps
// taken side by side. Reports, for 21 and 84 drivers, the median and 99th percentile of the
// physics step (step and trigger reports, without the components' FixedUpdate) of both and
// their ratio, the queries' cost per step, and our allocations per query.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.hpp"
#include "bench/support/naive_physics_arena.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/hex_prism_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/physics/trigger_listener.hpp"

namespace {

using engine::Vec3;
using engine::physics::LayerBit;
namespace Layers = engine::physics::Layers;

using hexfall::bench::ArenaLayout;

constexpr float kStep = 0.02f;
constexpr int kMeasuredSteps = 3000;
constexpr std::uint64_t kSeed = 1;

struct QueryCounts {
    std::size_t queries = 0;
    std::size_t allocations = 0;
    std::uint64_t libraryAllocations = 0;
    double micros = 0;
};
QueryCounts gQueries;

/// Runs one query and charges its time and whatever it allocated to the query counters.
template <class F>
auto Counted(F&& query) {
    const std::size_t before = hexfall::bench::g_allocations.load();
    const std::uint64_t libraryBefore = engine::physics::LibraryAllocationCount();
    const auto start = std::chrono::steady_clock::now();
    auto result = query();
    gQueries.micros +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    gQueries.allocations += hexfall::bench::g_allocations.load() - before;
    gQueries.libraryAllocations += engine::physics::LibraryAllocationCount() - libraryBefore;
    ++gQueries.queries;
    return result;
}

/// Crumbles like a game tile: removed two seconds after the first touch.
class Crumbling : public engine::Component, public engine::physics::ITriggerListener {
  public:
    void OnTriggerEnter(engine::physics::Collider&) override {
        if (!IsInvoking(&Crumbling::Remove))
            Invoke(&Crumbling::Remove, ArenaLayout::kRemoveAfter);
    }
    void Remove() { GetEngine().Destroy(GetGameObject()); }
};

/// Drives like a character: full speed along a wandering heading, a hop when the ground goes.
class Driver : public engine::Component {
  public:
    Vec3 spawn{0.0f};

    void Awake() override { _body = GetGameObject().GetComponent<engine::physics::Rigidbody>(); }
    void FixedUpdate() override {
        auto& world = GetEngine().GetSubsystem<engine::physics::PhysicsWorld>();
        const Vec3 position = GetTransform().Position();
        engine::physics::RaycastHit hit;
        const bool grounded = Counted([&] {
            return world.Raycast(position, Vec3(0, -1, 0), hit, ArenaLayout::kRayLength,
                                 LayerBit(Layers::CELL), engine::physics::QueryTriggers::Ignore);
        });
        if (!grounded && _wasGrounded)
            _body->AddForce(Vec3(0, ArenaLayout::kHop, 0),
                            engine::physics::ForceMode::VelocityChange);
        _wasGrounded = grounded;
        _sinceSearch += GetTime().deltaTime;
        if (_sinceSearch >= ArenaLayout::kSearchEvery) {
            _sinceSearch = 0;
            const int found = Counted([&] {
                return world.OverlapSphereNonAlloc(position, ArenaLayout::kSearchRadius, _found,
                                                   LayerBit(Layers::CELL),
                                                   engine::physics::QueryTriggers::Ignore);
            });
            if (found > 0) {
                // In a fixed order, so the run does not depend on the broadphase's order.
                std::sort(_found.begin(), _found.begin() + found, [](auto* a, auto* b) {
                    const Vec3 pa = a->GetTransform().Position();
                    const Vec3 pb = b->GetTransform().Position();
                    return std::tie(pa.x, pa.z) < std::tie(pb.x, pb.z);
                });
                const Vec3 target =
                    _found[GetEngine().GetRandom().Range(0, found)]->GetTransform().Position();
                const Vec3 to = target - position;
                if (glm::length(Vec3(to.x, 0, to.z)) > 0.5f)
                    _heading = std::atan2(to.x, to.z);
            }
        }
        _heading += GetEngine().GetRandom().Range(-0.1f, 0.1f);
        const Vec3 velocity = _body->Velocity();
        _body->SetVelocity(Vec3(std::sin(_heading) * ArenaLayout::kSpeed, velocity.y,
                                std::cos(_heading) * ArenaLayout::kSpeed));
        if (position.y < 0)  // fell out: back over its own start tile
            GetTransform().SetPosition(spawn + Vec3(0, ArenaLayout::kRespawnLift, 0));
    }

  private:
    engine::physics::Rigidbody* _body = nullptr;
    std::array<engine::physics::Collider*, 9> _found{};
    bool _wasGrounded = false;
    float _sinceSearch = 0;
    float _heading = 0;
};

/// Stamps the start and the end of the physics part of each fixed step.
class Stopwatch : public engine::Subsystem {
  public:
    Stopwatch(int order, bool start) : _order(order), _start(start) {}
    void FixedStep(float) override {
        if (_start)
            began = Clock::now();
    }
    void AfterFixedStep() override {
        if (!_start && samples)
            samples->push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - *startedAt).count());
    }
    [[nodiscard]] int Order() const override { return _order; }

    using Clock = std::chrono::steady_clock;
    Clock::time_point began;
    const Clock::time_point* startedAt = nullptr;
    std::vector<double>* samples = nullptr;

  private:
    int _order;
    bool _start;
};

void BuildArena(engine::Engine& engine, int drivers) {
    for (const ArenaLayout::Tile& t : ArenaLayout::Tiles()) {
        auto& tile = engine.CreateObject("Cell");
        tile.SetLayer(Layers::CELL);
        tile.GetTransform().SetPosition(Vec3(t.x, t.y, t.z));
        auto* solid = tile.AddComponent<engine::physics::HexPrismCollider>();
        solid->SetRadius(ArenaLayout::kTileRadius);
        solid->SetHeight(ArenaLayout::kTileHeight);
        auto* trigger = tile.AddComponent<engine::physics::HexPrismCollider>();
        trigger->SetRadius(0.95f);
        trigger->SetHeight(ArenaLayout::kTileHeight);
        trigger->SetCenter(Vec3(0, 0.1f, 0));
        trigger->SetIsTrigger(true);
        tile.AddComponent<Crumbling>();
    }
    for (const ArenaLayout::Tile& spawn : ArenaLayout::Spawns(drivers)) {
        auto& sphere = engine.CreateObject("Character");
        sphere.SetLayer(Layers::CHARACTER);
        sphere.GetTransform().SetPosition(Vec3(spawn.x, spawn.y, spawn.z));
        sphere.AddComponent<engine::physics::SphereCollider>()->SetRadius(
            ArenaLayout::kSphereRadius);
        auto* body = sphere.AddComponent<engine::physics::Rigidbody>();
        body->SetConstraints(engine::physics::RigidbodyConstraints::FreezeRotation);
        body->SetMass(ArenaLayout::kSphereMass);
        sphere.AddComponent<Driver>()->spawn = Vec3(spawn.x, spawn.y, spawn.z);
    }
}

double Percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    return samples[index];
}

void BM_PhysicsStep(benchmark::State& state) {
    const int drivers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::EngineConfig config;
        config.assetDir = HEXFALL_ASSET_DIR;
        config.seed = kSeed;
        engine::Engine engine(config);
        auto& start = engine.AddSubsystem(std::make_unique<Stopwatch>(-1000, true));
        auto& end = engine.AddSubsystem(std::make_unique<Stopwatch>(1000, false));
        auto& world = engine.GetSubsystem<engine::physics::PhysicsWorld>();
        BuildArena(engine, drivers);
        hexfall::bench::NaiveArena anchor(drivers, kSeed, kStep);
        double anchorQueryMicros = 0;
        for (int i = 0; i < 50; ++i) {  // settle on the top floor
            engine.Tick(kStep);
            anchor.Tick(anchorQueryMicros);
        }

        std::vector<double> samples, anchorSamples;
        samples.reserve(kMeasuredSteps);
        anchorSamples.reserve(kMeasuredSteps);
        end.startedAt = &start.began;
        end.samples = &samples;
        gQueries = {};
        anchorQueryMicros = 0;
        const int objectsBefore = world.ObjectCount();
        const int anchorObjectsBefore = anchor.ObjectCount();
        // Our frames' allocations only (the anchor allocates through the same Bullet).
        std::size_t ourAllocations = 0;
        std::uint64_t ourLibraryAllocations = 0;
        const auto ourTick = [&] {
            const std::size_t before = hexfall::bench::g_allocations.load();
            const std::uint64_t libraryBefore = engine::physics::LibraryAllocationCount();
            engine.Tick(kStep);
            ourAllocations += hexfall::bench::g_allocations.load() - before;
            ourLibraryAllocations += engine::physics::LibraryAllocationCount() - libraryBefore;
        };
        for (int i = 0; i < kMeasuredSteps; ++i) {
            // Taking turns at going first, so neither always finds the caches warm.
            if (i % 2 == 0)
                ourTick();
            anchorSamples.push_back(anchor.Tick(anchorQueryMicros));
            if (i % 2 == 1)
                ourTick();
        }
        end.samples = nullptr;

        // The first ten seconds, while the floors are still nearly whole, on their own too.
        const std::vector<double> early(samples.begin(), samples.begin() + 500);
        const double earlyMedian = Percentile(early, 0.5);
        const double anchorEarlyMedian = Percentile(
            std::vector<double>(anchorSamples.begin(), anchorSamples.begin() + 500), 0.5);
        const double median = Percentile(samples, 0.5);
        const double p99 = Percentile(samples, 0.99);
        const double anchorMedian = Percentile(anchorSamples, 0.5);
        const double anchorP99 = Percentile(anchorSamples, 0.99);
        const double queries = static_cast<double>(std::max<std::size_t>(gQueries.queries, 1));
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        state.counters["anchor_median_us"] = anchorMedian;
        state.counters["anchor_p99_us"] = anchorP99;
        state.counters["median_x_anchor"] = median / anchorMedian;
        state.counters["p99_x_anchor"] = p99 / anchorP99;
        state.counters["first_10s_median_us"] = earlyMedian;
        state.counters["anchor_first_10s_median_us"] = anchorEarlyMedian;
        state.counters["max_us"] = Percentile(samples, 1.0);
        state.counters["queries_us_per_step"] = gQueries.micros / kMeasuredSteps;
        state.counters["anchor_queries_us_per_step"] = anchorQueryMicros / kMeasuredSteps;
        state.counters["allocs_per_query"] = static_cast<double>(gQueries.allocations) / queries;
        state.counters["bullet_allocs_per_query"] =
            static_cast<double>(gQueries.libraryAllocations) / queries;
        std::printf(
            "physics step, %d drivers, %d steps: ours median %.1f us, p99 %.1f us (first 10 s: "
            "median %.1f us); naive anchor median %.1f us, p99 %.1f us (first 10 s: median %.1f "
            "us); "
            "ours / anchor: median %.2fx, p99 %.2fx, first 10 s median %.2fx\n"
            "  queries per step: ours %.1f us, anchor %.1f us (%.2fx); %zu queries, %.3f heap and "
            "%.3f Bullet allocations per query; frame allocations %zu, Bullet %llu; objects ours "
            "%d -> %d, anchor %d -> %d\n",
            drivers, kMeasuredSteps, median, p99, earlyMedian, anchorMedian, anchorP99,
            anchorEarlyMedian, median / anchorMedian, p99 / anchorP99,
            earlyMedian / anchorEarlyMedian, gQueries.micros / kMeasuredSteps,
            anchorQueryMicros / kMeasuredSteps, gQueries.micros / anchorQueryMicros,
            gQueries.queries, static_cast<double>(gQueries.allocations) / queries,
            static_cast<double>(gQueries.libraryAllocations) / queries, ourAllocations,
            static_cast<unsigned long long>(ourLibraryAllocations), objectsBefore,
            world.ObjectCount(), anchorObjectsBefore, anchor.ObjectCount());
    }
}
BENCHMARK(BM_PhysicsStep)->Arg(21)->Arg(84)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
