#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Managers {

/// Watches network reachability every physics step. InternetAvailable starts false; each change
/// raises InternetAvailableChanged once. The registry does not create it: a copy placed on the
/// registry's scene object is registered with the other managers (a copy on a scene object of a
/// later load finds one registered and removes itself).
class InternetManager : public engine::Component, public IBaseManager {
  public:
    engine::Event<> InternetAvailableChanged;

    [[nodiscard]] bool InternetAvailable() const { return _internetAvailable; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    void SetInternetAvailable(bool value);

    bool _internetAvailable = false;
};

}  // namespace vinto::core::Managers
