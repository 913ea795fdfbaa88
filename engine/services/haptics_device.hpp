#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
}

namespace engine::services {

enum class NotificationFeedback { Success, Warning, Error };
enum class ImpactFeedback { Light, Medium, Heavy };

/// One played feedback, as a kind and a strength.
struct HapticFeedback {
    enum class Kind { Notification, Impact, Selection } kind = Kind::Selection;
    int strength = 0;  ///< the NotificationFeedback or ImpactFeedback value; 0 for selection
    bool operator==(const HapticFeedback&) const = default;
};

/// The haptic-feedback device: notification, impact and selection feedback. A desktop has no
/// vibration motor, so the device is a connected game controller that can rumble, where SDL
/// offers one (windowed runs only; headless runs never open input devices). Without such a
/// controller the device is unsupported and requests do nothing. A simulated device (tests)
/// is supported and rumbles nothing. The latest HISTORY played feedbacks are kept. Main thread
/// only.
class HapticsDevice : public Subsystem {
  public:
    static constexpr std::size_t HISTORY = 64;

    explicit HapticsDevice(Engine& engine);
    ~HapticsDevice() override;
    HapticsDevice(const HapticsDevice&) = delete;
    HapticsDevice& operator=(const HapticsDevice&) = delete;

    [[nodiscard]] bool IsSupported();
    void Notification(NotificationFeedback type);
    void Impact(ImpactFeedback weight);
    void Selection();

    /// Plays into a simulated device instead of looking for a controller.
    void SetSimulated(bool simulated) { _simulated = simulated; }
    [[nodiscard]] const std::deque<HapticFeedback>& Played() const { return _played; }

  private:
    struct Controller;
    void Play(HapticFeedback feedback, std::uint16_t low, std::uint16_t high,
              std::uint32_t milliseconds);

    Engine& _engine;
    bool _simulated = false;
    std::unique_ptr<Controller> _controller;
    std::deque<HapticFeedback> _played;
};

}  // namespace engine::services
