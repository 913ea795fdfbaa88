#pragma once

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
/// answer is looked up at most once every REFRESH_SECONDS of real time. Main thread only.
class Reachability : public Subsystem {
  public:
    static constexpr double REFRESH_SECONDS = 1.0;

    explicit Reachability(Engine& engine) : _engine(engine) {}

    [[nodiscard]] NetworkReachability InternetReachability();
    /// Replaces the device's answer (tests, "offline" runs); none returns to the device.
    void SetOverride(std::optional<NetworkReachability> value) { _override = value; }

  private:
    Engine& _engine;
    std::optional<NetworkReachability> _override;
    NetworkReachability _last = NetworkReachability::NotReachable;
    double _checkedAt = -1.0;
};

}  // namespace engine::services
