#pragma once

#include <string>

#include "core/data/static/chest/chest_static_data.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Managers::Shop {

/// Sells store products. Registered at start-up so the order is complete; its behaviour is still to
/// come.
class ShopManager : public engine::Component, public vinto::core::Managers::IBaseManager {
  public:
    /// The store's price text of a product. Until the store adapter lands: the amount of the
    /// first price entry, a space and "$", as the built-in adapter reads it.
    [[nodiscard]] std::string GetProductStringPrice(
        const Data::Static::Chest::ChestStaticData& product) const {
        return std::to_string(product.Price.at(0).Amount) + " $";
    }
};

}  // namespace vinto::core::Managers::Shop
