#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Rate {

/// Opens the running application's page in the app store, for a rating.
class RateUsManager : public engine::Component, public vinto::core::Managers::IBaseManager {
  public:
    static constexpr const char* AndroidUrl = "market://details?id={0}";
    static constexpr const char* HuaweiUrl = "appmarket://details?id={0}";

    /// The store page of `identifier`: Huawei's store when it contains ".huawei" or ".HUAWEI",
    /// the Android one otherwise.
    [[nodiscard]] static std::string StoreUrl(const std::string& identifier);
    /// Opens StoreUrl of the application's identifier through the system.
    void Show();
};

}  // namespace vinto::core::Managers::Rate
