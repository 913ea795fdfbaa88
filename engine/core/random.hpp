#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The shared uniform generator. Integer draws exclude the upper bound unless both bounds are
/// equal; float draws include both ends. Seeded once per run (`--seed`) for repeatable matches.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed) : _engine(seed) {}

    void Seed(std::uint64_t seed) { _engine.seed(seed); }

    /// Uniform integer in [min, max); `min` when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    std::mt19937_64& Generator() { return _engine; }

  private:
    std::mt19937_64 _engine;
};

}  // namespace engine
