#pragma once

#include <string>

namespace hexfall {

/// The environment variable that hands a room server its host's secret.
inline constexpr const char* kHostTokenVariable = "HEXFALL_HOST_TOKEN";

/// A fresh secret for the host of a room: 32 hexadecimal digits from the kernel's random
/// generator. Throws std::runtime_error when the kernel gives none.
std::string NewHostToken();

}  // namespace hexfall
