#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/services/analytics_value.hpp"

namespace vinto::core::Managers::Analytics {

/// A parameter value: a 32-bit integer, an unsigned 32-bit integer, a float or a string.
using AnalyticsValue = engine::services::AnalyticsValue;

/// A named event with optional parameters, as game code reports it.
struct AnalyticsEvent {
    std::string Name;
    std::optional<std::unordered_map<std::string, AnalyticsValue>> Params;
};

struct AnalyticsProgressionEvent : AnalyticsEvent {};

/// Part of the facade's vocabulary; no event uses it.
enum class AnalyticsEventParamName {
    ProgressionType = 0,
    Level = 1,
    Score = 2,
};

}  // namespace vinto::core::Managers::Analytics
