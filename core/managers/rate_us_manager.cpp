/*
 * Builds the store page address from the application's identifier and opens it through the system.
 */
#include "core/managers/rate_us_manager.hpp"

#include "core/ui/open_link.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Managers::Rate {

std::string RateUsManager::StoreUrl(const std::string& identifier) {
    const bool huawei = identifier.find(".huawei") != std::string::npos ||
                        identifier.find(".HUAWEI") != std::string::npos;
    std::string address = huawei ? HuaweiUrl : AndroidUrl;
    address.replace(address.find("{0}"), 3, identifier);
    return address;
}

void RateUsManager::Show() {
    UI::OpenLinkOrTell(GetEngine(), StoreUrl(GetEngine().GetApplication().identifier));
}

}  // namespace vinto::core::Managers::Rate
