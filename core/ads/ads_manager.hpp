#pragma once

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Ads {

/// The door to advertising and its interstitial policy. Registered at start-up so the order is complete; its behaviour is still to come.
class AdsManager : public engine::Component, public vinto::core::Managers::IBaseManager {};

}  // namespace vinto::core::Managers::Ads
