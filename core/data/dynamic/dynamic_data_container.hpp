#pragma once

#include "core/managers/i_base_manager.hpp"

namespace vinto::core::Data::Dynamic {

/// The player's records, created by the registry. Its records are still to come.
class DynamicDataContainer : public Managers::IBaseManager {};

}  // namespace vinto::core::Data::Dynamic
