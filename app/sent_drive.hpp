#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicle/drive_source.hpp"

namespace vinto::game::net {
class ClientSession;
}

namespace hexfall {

/// At the wheel of a room client's own car: asks the hands that really drive it (the person's
/// controller, or a bot) for each physics step's input, sends that step to the server and
/// drives with it, and keeps where the car was after each of the last steps, so that the
/// server's state at an acked step can be compared with this machine's at the same step. The
/// steps are numbered by the session, on across the room's matches.
class SentDrive : public engine::vehicle::DriveSource {
  public:
    static constexpr std::size_t kHistory = 256;

    engine::Ref<engine::vehicle::DriveSource> Hands;
    vinto::game::net::ClientSession* Session = nullptr;

    [[nodiscard]] engine::vehicle::DriveInput Drive(
        const engine::vehicle::VehicleMotor& motor) override;
    /// Where the car stood after its drive step `step`, if that step was this car's and is
    /// still remembered.
    [[nodiscard]] bool PositionAfter(std::uint32_t step, engine::Vec3& position) const;
    /// Moves every remembered position by `offset` (after the car was moved by a correction).
    void Shift(engine::Vec3 offset);
    [[nodiscard]] const engine::vehicle::DriveInput& Last() const { return _last; }

  private:
    struct After {
        std::uint32_t step = 0;  // 0: none yet
        engine::Vec3 position{0.0f};
    };

    std::uint32_t _step = 0;  // the newest step driven; 0 before the first
    std::array<After, kHistory> _after{};
    engine::vehicle::DriveInput _last;
};

}  // namespace hexfall
