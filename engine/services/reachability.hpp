#pragma once

#include <chrono>
#include <optional>

#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
}

namespace engine::services {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// Whether the device has a network: any interface other than loopback that is up and running
/// with an address counts as a local network (a desktop has no carrier data network). The
/// answer is looked up at most once every REFRESH_SECONDS on the wall clock, not the engine's:
/// a headless run's virtual clock goes hundreds of times faster, and the device's answer does
/// not change with it. Main thread only.
class Reachability : public Subsystem {
  public:
    static constexpr double REFRESH_SECONDS = 1.0;

    explicit Reachability(Engine& /*engine*/) {}

    [[nodiscard]] NetworkReachability InternetReachability();
    /// Replaces the device's answer (tests, "offline" runs); none returns to the device.
    void SetOverride(std::optional<NetworkReachability> value) { _override = value; }

  private:
    std::optional<NetworkReachability> _override;
    NetworkReachability _last = NetworkReachability::NotReachable;
    std::optional<std::chrono::steady_clock::time_point> _checkedAt;
};

}  // namespace engine::services
