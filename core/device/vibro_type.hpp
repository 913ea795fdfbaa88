#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vinto::core::Managers::Vibro {

/// Kinds of haptic feedback.
enum class VibroType : std::int32_t {
    NotificationSuccess = 0,
    NotificationWarning = 1,
    NotificationError = 2,
    ImpactLight = 3,
    ImpactMedium = 4,
    ImpactHeavy = 5,
    Selection = 6,
};

/// The kind named as in the enumeration ("ImpactLight"), or none.
[[nodiscard]] std::optional<VibroType> ParseVibroType(std::string_view name);

}  // namespace vinto::core::Managers::Vibro
