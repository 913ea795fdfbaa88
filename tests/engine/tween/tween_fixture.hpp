#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/support/log_capture.hpp"

namespace hexfall::test {

/// An engine, its tween engine and one float property that tweens drive.
class TweenTest : public ::testing::Test {
  public:
    TweenTest() : tweens(engine::tween::Tweens::Of(game)) {}

    /// A tween of `value` to `end`, linear unless a test says otherwise.
    engine::tween::Tween ValueTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(engine::tween::Ease::Linear);
    }

    /// Runs frames of `dt` game-and-real seconds (both clocks advance alike at time scale 1).
    void Run(float seconds, float dt = 0.125f) {
        for (float t = 0; t + dt / 2 < seconds; t += dt)
            game.Tick(dt);
    }

    LogCapture logs;
    engine::Engine game;
    engine::tween::Tweens& tweens;
    float value = 0.0f;
    std::vector<std::string> events;
};

}  // namespace hexfall::test
