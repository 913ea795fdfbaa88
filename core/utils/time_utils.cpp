/*
 * Gives the current time as 32-bit whole seconds, from the registry's engine when there is one and
 * from the system clock otherwise.
 */
#include "core/utils/time_utils.hpp"

#include <chrono>

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Utils {

std::uint32_t TimeUtils::EpochNow(const engine::Engine& engine) {
    // 32 unsigned bits hold Unix times up to early 2106.
    return static_cast<std::uint32_t>(engine.GetTime().UtcNowSeconds());
}

std::uint32_t TimeUtils::EpochNow() {
    if (auto* registry = Managers::GameManager::instance())
        return EpochNow(registry->GetEngine());
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace vinto::core::Utils
