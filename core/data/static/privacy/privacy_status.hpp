#pragma once

#include <cstdint>

namespace vinto::core::Data::Static::Privacy {

/// The player's answer to the consent question. The integer values are stored.
enum class PrivacyStatus : std::int32_t {
    NotChecked = 0,
    NotAccepted = 1,
    Accepted = 2,
};

}  // namespace vinto::core::Data::Static::Privacy
