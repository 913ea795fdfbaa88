#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Random;
}

namespace vinto::core::Utils::Fake {

/// One language's nicknames under its two-letter ISO 639-1 key.
struct NickList {
    std::string_view Key;
    std::span<const std::string_view> Names;
};

/// The nickname tables of the pretend players: read-only, constant-initialised, so they are safe
/// to read from any static initialiser. Entries may repeat between lists.
struct FakeUserNicks {
    static const std::span<const std::string_view> English;
    static const std::span<const std::string_view> Russian;
    static const std::span<const std::string_view> Ukrainian;
    static const std::span<const std::string_view> Chinese;
    static const std::span<const std::string_view> Japanese;
    /// "en", "ru", "uk", "zh", "ja", in that order; draws by position follow it.
    static const std::array<NickList, 5> ALL_LISTS;

    /// An English nickname nine times in ten, otherwise GetDefaultRandom().
    static std::string GetRandom(engine::Random& random);
    /// "Player" followed by a whole number from 1000 to 9998.
    static std::string GetDefaultRandom(engine::Random& random);
};

}  // namespace vinto::core::Utils::Fake
