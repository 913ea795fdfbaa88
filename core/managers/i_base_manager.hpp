#pragma once

namespace vinto::core::Managers {

/// Marker of everything the manager registry holds.
class IBaseManager {
  public:
    virtual ~IBaseManager() = default;
};

}  // namespace vinto::core::Managers
