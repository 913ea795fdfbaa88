#pragma once

#include <cstdint>

namespace vinto::core::Managers::Ads {

/// Where a banner is asked for. Only the top and the bottom edge are served.
enum class BannerPlacementType : std::int32_t {
    Top = 0,
    Bottom = 1,
    Center = 2,
    None = 3,
};

}  // namespace vinto::core::Managers::Ads
