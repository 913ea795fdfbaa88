#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine::services {

/// A parameter value of an analytics event: a 32-bit integer, an unsigned 32-bit integer, a
/// single-precision float or a string.
using AnalyticsValue = std::variant<std::int32_t, std::uint32_t, float, std::string>;
/// Parameters by key, in key order.
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

/// "int", "uint", "float" or "string".
[[nodiscard]] const char* TypeName(const AnalyticsValue& value);

}  // namespace engine::services
