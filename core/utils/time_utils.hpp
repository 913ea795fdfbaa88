#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace vinto::core::Utils {

class TimeUtils {
  public:
    /// Whole seconds since 1970-01-01 00:00:00 UTC, truncated, from the registry engine's clock
    /// (the virtual clock in headless runs); the system clock when no registry exists.
    static std::uint32_t EpochNow();
    static std::uint32_t EpochNow(const engine::Engine& engine);
};

}  // namespace vinto::core::Utils
