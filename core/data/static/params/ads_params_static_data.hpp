#pragma once

#include <cstdint>
#include <string>

namespace vinto::core::Data::Static {

class ResourceStaticData;
namespace Chest {
class ChestStaticData;
}

/// Application keys of the ad mediation service.
struct AppodealParamsStaticData {
    std::string IosAppkey;
    std::string AndroidAppKey;

    /// The key of the platform the build is for; the desktop build runs the Android data.
    [[nodiscard]] const std::string& AppKey() const { return AndroidAppKey; }
};

/// The advertising policy's parameters. Times are whole seconds.
struct AdsParamsStaticData {
    bool IsTest = false;
    std::uint32_t InterstitialInterval = 0;           ///< minimum time between two interstitials
    std::uint32_t InterstitialStartSessionDelay = 0;  ///< no interstitial this soon after start
    bool ResetInterstitialShowTimeOnRewarded = false;
    const ResourceStaticData* AdsDisablerResource = nullptr;   ///< owning it turns ads off
    const Chest::ChestStaticData* AdsDisablerChest = nullptr;  ///< the product that grants it
    AppodealParamsStaticData Appodeal;
};

}  // namespace vinto::core::Data::Static
