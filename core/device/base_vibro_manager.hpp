#pragma once

#include "core/device/vibro_type.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Vibro {

/// A haptics device adapter.
class IBaseVibroManager {
  public:
    virtual ~IBaseVibroManager() = default;
    virtual void Init() = 0;
    virtual void StopAll() = 0;
    virtual void Vibrate(VibroType type) = 0;
};

/// An adapter component that does nothing.
class BaseVibroManager : public engine::Component, public IBaseVibroManager {
  public:
    void Init() override {}
    void StopAll() override {}
    void Vibrate(VibroType /*type*/) override {}
};

/// The Android adapter: produces no vibration.
class AndroidVibroManager : public BaseVibroManager {
  public:
    void Init() override {}
    void StopAll() override {}
};

/// The adapter over the haptic-feedback device (notification, impact, selection). Requests are
/// ignored while the device reports no haptics support.
class IOsVibroManager : public BaseVibroManager {
  public:
    void Vibrate(VibroType type) override;
};

}  // namespace vinto::core::Managers::Vibro
