#pragma once

#include <stdexcept>

namespace vinto::core::Managers {

/// Raised for a request the registry cannot serve, such as a manager that was never registered.
class NotImplementedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace vinto::core::Managers
