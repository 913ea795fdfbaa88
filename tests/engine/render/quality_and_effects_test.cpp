/*
 * Exercises the quality levels and the particle bursts that depend on them. One test steps a
 * stand-alone QualitySettings up and down and records its change events; the others build effects
 * in the headless engine of RenderTest and move time on with fixed ticks of 1/60 s. The renderer's
 * current quality level decides how many particles a burst emits.
 */
#include <vector>

#include "engine/render/particle_system.hpp"
#include "engine/render/quality.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::render::ParticleSystem;
using engine::render::QualitySettings;

TEST(QualitySettingsTest, LevelsRiseInCostAndSteppingStopsAtTheEnds) {
    QualitySettings q;
    ASSERT_GE(q.Levels().size(), 3u);
    EXPECT_EQ(q.Current().name, "High");
    for (std::size_t i = 1; i < q.Levels().size(); ++i) {
        const auto& lower = q.Levels()[i - 1];
        const auto& higher = q.Levels()[i];
        EXPECT_LE(lower.renderScale, higher.renderScale);
        EXPECT_LE(lower.msaaSamples, higher.msaaSamples);
        EXPECT_LE(lower.particleFactor, higher.particleFactor);
    }
    std::vector<int> seen;
    q.changed.Subscribe([&](int level) { seen.push_back(level); });
    for (int i = 0; i < 6; ++i)
        q.DecreaseLevel();
    EXPECT_EQ(q.Level(), 0);
    q.IncreaseLevel();
    q.SetLevel(1);  // no change: no event
    q.SetLevel(99);
    const int top = static_cast<int>(q.Levels().size()) - 1;
    EXPECT_EQ(q.Level(), top);
    // Six decreases from High give only two events, 1 and 0, so the start was level 2 and the
    // steps past the bottom were silent. SetLevel(99) is clamped and reported as top, not as 99.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, top}));
    q.SetCeiling(top - 1);  // a ceiling below the current level brings it down
    q.IncreaseLevel();
    EXPECT_EQ(q.Level(), top - 1);
    q.SetCeiling(top);
    q.IncreaseLevel();
    EXPECT_EQ(q.Level(), top);
    EXPECT_EQ(q.Find("Low"), 0);
    EXPECT_EQ(q.Find("Potato"), -1);
}

TEST_F(RenderTest, ABurstEmitsTheQualitysShareOfItsParticlesAndDiesOut) {
    engine::Object& o = engine.CreateObject("Effect");
    o.SetActive(false);  // set up before the first enable, as a template would
    auto* burst = o.AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    burst->count = 40;
    o.SetActive(true);
    EXPECT_FALSE(burst->IsAlive());
    burst->lifetime = {0.5f, 0.5f};

    burst->Play();
    EXPECT_EQ(burst->Particles().size(), 40u);  // High: every particle
    // Play adds to the particles still alive, so the 40 from High must go before the count at the
    // lowest level means anything.
    burst->Clear();
    renderer.Quality().SetLevel(0);
    burst->Play();
    const auto low = static_cast<float>(renderer.Quality().Current().particleFactor * 40);
    EXPECT_NEAR(static_cast<float>(burst->Particles().size()), low, 0.5f);
    burst->count = 1;
    burst->Play();  // never rounded away to nothing
    EXPECT_GE(burst->Particles().size(), static_cast<std::size_t>(low) + 1);

    for (int i = 0; i < 20; ++i)
        engine.Tick(1.0f / 60.0f);  // 0.33 s: still flying
    EXPECT_TRUE(burst->IsAlive());
    const auto& p = burst->Particles().front();
    EXPECT_LT(burst->SizeOf(p), burst->startSize);
    EXPECT_LT(burst->ColorOf(p).a, 1.0f);
    // Forty ticks in all make 0.67 s, past the fixed lifetime of 0.5 s.
    for (int i = 0; i < 20; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(burst->IsAlive());
}

TEST_F(RenderTest, AnEffectThatPlaysOnAwakeCanRemoveItselfWhenDone) {
    engine::Object& o = engine.CreateObject("Death effect");
    o.SetActive(false);
    auto* burst = o.AddComponent<ParticleSystem>();
    burst->destroyWhenDone = true;
    burst->lifetime = {0.2f, 0.2f};
    const engine::Ref<engine::Object> handle(&o);
    o.SetActive(true);  // the first enable plays it
    EXPECT_TRUE(burst->IsAlive());
    // Thirty ticks are 0.5 s, well past the 0.2 s lifetime. The handle turns false once the object
    // is gone; from then on the raw burst pointer must not be used.
    for (int i = 0; i < 30 && handle; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(handle);
}

TEST_F(RenderTest, EffectsNeverDrawFromTheGamesSharedRandomGenerator) {
    // Same seed as the fixture's engine and not drawn from yet: a draw by Play from the shared
    // generator would shift the engine's sequence against this one.
    engine::Random reference(Config().seed);
    engine::Object& o = engine.CreateObject("Effect");
    o.AddComponent<ParticleSystem>()->Play();
    EXPECT_EQ(engine.GetRandom().Range(0, 1000000), reference.Range(0, 1000000));
}

}  // namespace
}  // namespace hexfall::test
