/*
 * Stores the initialised flag before raising OnInitialized, because the facade's handler reads it
 * again.
 */
#include "core/ads/base_ads_manager.hpp"

namespace vinto::core::Managers::Ads {

void BaseAdsManager::SetInitialized(bool value) {
    if (!value || _initialized)
        return;
    _initialized = true;
    OnInitialized.Invoke();
}

}  // namespace vinto::core::Managers::Ads
