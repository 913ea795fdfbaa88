// One physics step of a match-sized arena: 21 spheres driving on seven floors of 217 hex tiles
// each (1,519 tiles, floors 10 apart, discs of radius 8), every tile a solid prism plus a
// trigger volume, tiles removed two seconds after they are first touched. Drivers cast a ground
// ray every step and search for tiles with a sphere overlap four times a second, as the game's
// characters and bots do. Reports the median and 99th percentile of the physics step (step and
// trigger reports, without the components' FixedUpdate) and the allocations per query.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.hpp"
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

constexpr float kStep = 0.02f;
constexpr int kFloors = 7;
constexpr int kDiscRadius = 8;
constexpr float kFloorGap = 10.0f;
constexpr int kSpheres = 21;
constexpr int kMeasuredSteps = 3000;

struct QueryCounts {
    std::size_t queries = 0;
    std::size_t allocations = 0;
    std::uint64_t libraryAllocations = 0;
};
QueryCounts gQueries;

/// Runs one query and charges whatever it allocated to the query counters.
template <class F>
auto Counted(F&& query) {
    const std::size_t before = hexfall::bench::g_allocations.load();
    const std::uint64_t libraryBefore = engine::physics::LibraryAllocationCount();
    auto result = query();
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
            Invoke(&Crumbling::Remove, 2.0);
    }
    void Remove() { GetEngine().Destroy(GetGameObject()); }
};

/// Drives like a character: full speed along a wandering heading, a hop when the ground goes.
class Driver : public engine::Component {
  public:
    void Awake() override { _body = GetGameObject().GetComponent<engine::physics::Rigidbody>(); }
    void FixedUpdate() override {
        auto& world = GetEngine().GetSubsystem<engine::physics::PhysicsWorld>();
        const Vec3 position = GetTransform().Position();
        engine::physics::RaycastHit hit;
        const bool grounded = Counted([&] {
            return world.Raycast(position, Vec3(0, -1, 0), hit, 1.5f, LayerBit(Layers::CELL),
                                 engine::physics::QueryTriggers::Ignore);
        });
        if (!grounded && _wasGrounded)
            _body->AddForce(Vec3(0, 8, 0), engine::physics::ForceMode::VelocityChange);
        _wasGrounded = grounded;
        _sinceSearch += GetTime().deltaTime;
        if (_sinceSearch >= 0.25f) {
            _sinceSearch = 0;
            const int found = Counted([&] {
                return world.OverlapSphereNonAlloc(position, 3.0f, _found, LayerBit(Layers::CELL),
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
        _body->SetVelocity(Vec3(std::sin(_heading) * 6.0f, velocity.y, std::cos(_heading) * 6.0f));
        if (position.y < 0)  // fell out: back to the top, like a fresh contestant
            GetTransform().SetPosition(Vec3(0, kFloors * kFloorGap + 1.0f, 0));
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

void BuildArena(engine::Engine& engine) {
    for (int floor = 0; floor < kFloors; ++floor) {
        const float top = kFloorGap * static_cast<float>(floor + 1);
        for (int q = -kDiscRadius; q <= kDiscRadius; ++q)
            for (int r = std::max(-kDiscRadius, -q - kDiscRadius);
                 r <= std::min(kDiscRadius, -q + kDiscRadius); ++r) {
                auto& tile = engine.CreateObject("Cell");
                tile.SetLayer(Layers::CELL);
                tile.GetTransform().SetPosition(
                    Vec3(0.866f * (2 * q + r), top - 0.25f, 0.866f * 1.7320508f * r));
                auto* solid = tile.AddComponent<engine::physics::HexPrismCollider>();
                solid->SetRadius(1.0f);
                solid->SetHeight(0.5f);
                auto* trigger = tile.AddComponent<engine::physics::HexPrismCollider>();
                trigger->SetRadius(0.95f);
                trigger->SetHeight(0.5f);
                trigger->SetCenter(Vec3(0, 0.1f, 0));
                trigger->SetIsTrigger(true);
                tile.AddComponent<Crumbling>();
            }
    }
    for (int i = 0; i < kSpheres; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kSpheres;
        auto& sphere = engine.CreateObject("Character");
        sphere.SetLayer(Layers::CHARACTER);
        sphere.GetTransform().SetPosition(
            Vec3(std::sin(angle) * 5.0f, kFloors * kFloorGap + 0.5f, std::cos(angle) * 5.0f));
        sphere.AddComponent<engine::physics::SphereCollider>()->SetRadius(0.5f);
        auto* body = sphere.AddComponent<engine::physics::Rigidbody>();
        body->SetConstraints(engine::physics::RigidbodyConstraints::FreezeRotation);
        body->SetMass(50.0f);
        sphere.AddComponent<Driver>();
    }
}

double Percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    return samples[index];
}

void BM_PhysicsStep(benchmark::State& state) {
    for (auto _ : state) {
        engine::EngineConfig config;
        config.assetDir = HEXFALL_ASSET_DIR;
        engine::Engine engine(config);
        auto& start = engine.AddSubsystem(std::make_unique<Stopwatch>(-1000, true));
        auto& end = engine.AddSubsystem(std::make_unique<Stopwatch>(1000, false));
        auto& world = engine.GetSubsystem<engine::physics::PhysicsWorld>();
        BuildArena(engine);
        for (int i = 0; i < 50; ++i)  // settle on the top floor
            engine.Tick(kStep);

        std::vector<double> samples;
        samples.reserve(kMeasuredSteps);
        end.startedAt = &start.began;
        end.samples = &samples;
        gQueries = {};
        const std::size_t allocationsBefore = hexfall::bench::g_allocations.load();
        const std::uint64_t libraryBefore = engine::physics::LibraryAllocationCount();
        const int objectsBefore = world.ObjectCount();
        for (int i = 0; i < kMeasuredSteps; ++i)
            engine.Tick(kStep);
        end.samples = nullptr;

        // The first ten seconds, while the floors are still nearly whole, on their own too.
        const std::vector<double> early(samples.begin(), samples.begin() + 500);
        const double earlyMedian = Percentile(early, 0.5);
        const double median = Percentile(samples, 0.5);
        const double p99 = Percentile(samples, 0.99);
        const double queries = static_cast<double>(std::max<std::size_t>(gQueries.queries, 1));
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        state.counters["first_10s_median_us"] = earlyMedian;
        state.counters["max_us"] = Percentile(samples, 1.0);
        state.counters["allocs_per_query"] = static_cast<double>(gQueries.allocations) / queries;
        state.counters["bullet_allocs_per_query"] =
            static_cast<double>(gQueries.libraryAllocations) / queries;
        state.counters["queries"] = queries;
        std::printf(
            "physics step: median %.1f us, p99 %.1f us over %d steps (first 10 s: median %.1f us); "
            "%zu queries, %.3f heap and "
            "%.3f Bullet allocations per query; frame allocations %zu, Bullet %llu; objects "
            "%d -> %d\n",
            median, p99, kMeasuredSteps, earlyMedian, gQueries.queries,
            static_cast<double>(gQueries.allocations) / queries,
            static_cast<double>(gQueries.libraryAllocations) / queries,
            hexfall::bench::g_allocations.load() - allocationsBefore,
            static_cast<unsigned long long>(engine::physics::LibraryAllocationCount() -
                                            libraryBefore),
            objectsBefore, world.ObjectCount());
    }
}
BENCHMARK(BM_PhysicsStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
