#pragma once

#include "core/managers/i_base_manager.hpp"
#include "core/utils/singleton_behaviour.hpp"

namespace vinto::core::Utils {

/// The component on which static code starts its routines. It sits on the registry's object,
/// so its routines survive scene reloads.
class RoutineRunner : public SingletonBehaviour<RoutineRunner>, public Managers::IBaseManager {};

}  // namespace vinto::core::Utils
