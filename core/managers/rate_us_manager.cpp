/*
 * Builds a store address from the application identifier and hands it to the system to open.
 */
#include "core/managers/rate_us_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/open_url.hpp"

namespace vinto::core::Managers::Rate {

std::string RateUsManager::StoreUrl(const std::string& identifier) {
    const bool huawei = identifier.find(".huawei") != std::string::npos ||
                        identifier.find(".HUAWEI") != std::string::npos;
    std::string address = huawei ? HuaweiUrl : AndroidUrl;
    // Both templates must contain the placeholder: without it find returns npos and replace throws
    // std::out_of_range.
    address.replace(address.find("{0}"), 3, identifier);
    return address;
}

void RateUsManager::Show() {
    engine::OpenUrl(GetEngine(), StoreUrl(GetEngine().GetApplication().identifier));
}

}  // namespace vinto::core::Managers::Rate
