/*
 * Makes up one nickname per call, either from the English table or as a numbered default name.
 */
#include "core/utils/fake/fake_user_nicks.hpp"

#include "engine/core/random.hpp"

namespace vinto::core::Utils::Fake {

std::string FakeUserNicks::GetRandom(engine::Random& random) {
    // One Value() draw picks the branch and one Range() draw the name; exactly 0.1 falls to the
    // default.
    if (random.Value() > 0.1f) {
        const int index = random.Range(0, static_cast<int>(English.size()));
        return std::string(English[static_cast<std::size_t>(index)]);
    }
    return GetDefaultRandom(random);
}

std::string FakeUserNicks::GetDefaultRandom(engine::Random& random) {
    // The upper bound is exclusive: 1000 ... 9998.
    return "Player" + std::to_string(random.Range(1000, 9999));
}

}  // namespace vinto::core::Utils::Fake
