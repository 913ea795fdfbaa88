#pragma once

#include <cstdint>

namespace vinto::game::Data {

/// The two kinds of cosmetic resource; operations over every kind take them in this order.
enum class SkinType : std::int32_t {
    Skin = 0,      ///< the character's look
    TextSkin = 1,  ///< the look of the name above the character
};

}  // namespace vinto::game::Data
