#include "core/utils/fake/fake_user_data.hpp"

#include "core/utils/fake/fake_user_nicks.hpp"
#include "engine/core/random.hpp"

namespace vinto::core::Utils::Fake {

FakeUserData FakeUserData::GetRandom(engine::Random& random) {
    const auto& lists = FakeUserNicks::ALL_LISTS;
    const int drawn = random.Range(0, static_cast<int>(lists.size()));
    // Half of the draws go to English outright; the other half picks among all five lists, so
    // English ends up at 0.6 and each other language at 0.1.
    const NickList& list =
        random.Value() < 0.5f ? lists[0] : lists[static_cast<std::size_t>(drawn)];
    const int index = random.Range(0, static_cast<int>(list.Names.size()));
    return {std::string(list.Names[static_cast<std::size_t>(index)]), std::string(list.Key)};
}

}  // namespace vinto::core::Utils::Fake
