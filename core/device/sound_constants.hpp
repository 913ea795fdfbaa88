#pragma once

#include <string_view>

namespace vinto::core::Constants {

/// Names of the sounds that framework code plays.
struct SoundType {
    static constexpr std::string_view ButtonClick = "ButtonClick";
};

/// Names of music tracks. The game starts none: `Main` is empty.
struct MusicType {
    static constexpr std::string_view Main = "";
};

}  // namespace vinto::core::Constants
