#pragma once

#include <string>

namespace engine {
class Random;
}

namespace vinto::core::Utils::Fake {

/// A pretend online player: a nickname and the language key of the list it came from.
struct FakeUserData {
    std::string Name;
    std::string Country;

    /// English with probability 0.6, each of the four other languages with 0.1; then one
    /// nickname of that list, uniformly. Draws from `random` (the engine's shared generator).
    static FakeUserData GetRandom(engine::Random& random);
};

}  // namespace vinto::core::Utils::Fake
