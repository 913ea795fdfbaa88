// Frame-loop cost. BM_FrameLoop: 2,000 objects with three components each, all updated every
// frame; reports time per frame and heap allocations per frame in steady state.
// BM_PhaseOverhead: what the loop itself costs, the way a level is made: most components
// (colliders, renderers, tiles waiting to be stepped on) have no per-frame callback, a few have
// one. Reports nanoseconds per component per phase run (FixedUpdate, Update, LateUpdate), and
// per callback actually made (one Update of each Ticker a frame).
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"

namespace {

class Spinner : public engine::Component {
  public:
    void Update() override {
        angle += GetTime().deltaTime;
        GetTransform().SetLocalRotation(engine::QuatFromEuler({0, angle, 0}));
    }
    float angle = 0;
};

class Mover : public engine::Component {
  public:
    void FixedUpdate() override { velocity.y -= 9.81f * GetTime().deltaTime; }
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() +
                                        velocity * GetTime().deltaTime);
        if (GetTransform().LocalPosition().y < -10)
            velocity.y = 10;
    }
    engine::Vec3 velocity{0.0f};
};

class Counter : public engine::Component {
  public:
    void LateUpdate() override { ++frames; }
    int frames = 0;
};

/// A component with no per-frame callback, like a collider or a mesh renderer.
class Passive : public engine::Component {};

/// Counts its frames: one cheap Update.
class Ticker : public engine::Component {
  public:
    void Update() override { ++frames; }
    int frames = 0;
};

void BM_PhaseOverhead(benchmark::State& state) {
    engine::Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto& object = engine.CreateObject("Tile");
        object.AddComponent<Passive>();
        object.AddComponent<Passive>();
        if (i % 10 == 0)
            object.AddComponent<Ticker>();
    }
    constexpr float kFrame = 1.0f / 50.0f;  // one fixed step per frame
    for (int i = 0; i < 10; ++i)
        engine.Tick(kFrame);

    const std::uint64_t stepsBefore = engine.GetTime().fixedStepCount;
    std::size_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Tick(kFrame);
        ++frames;
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    const double phases = 2.0 * static_cast<double>(frames) +
                          static_cast<double>(engine.GetTime().fixedStepCount - stepsBefore);
    const double tickers = static_cast<double>((objects + 9) / 10);
    const double components = static_cast<double>(objects * 2) + tickers;
    state.counters["components"] = components;
    state.counters["ns_per_component_phase"] = elapsed.count() / (components * phases);
    state.counters["ns_per_callback"] = elapsed.count() / (tickers * static_cast<double>(frames));
}

BENCHMARK(BM_PhaseOverhead)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameLoop(benchmark::State& state) {
    engine::Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto& object = engine.CreateObject("Object");
        object.AddComponent<Spinner>();
        object.AddComponent<Mover>();
        object.AddComponent<Counter>();
    }
    for (int i = 0; i < 10; ++i)
        engine.Tick(1.0f / 60.0f);  // past Start and warm-up

    const std::size_t allocationsBefore = hexfall::bench::g_allocations.load();
    std::size_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(hexfall::bench::g_allocations.load() - allocationsBefore) /
        static_cast<double>(frames);
    state.counters["components"] = objects * 3;
}

BENCHMARK(BM_FrameLoop)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
