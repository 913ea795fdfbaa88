#include "engine/core/random.hpp"

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(_engine);
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    // [min, max] inclusive: draw 24 bits and map 0 -> min, 2^24-1 -> max.
    const std::uint64_t bits = _engine() >> 40;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
}

}  // namespace engine
