#pragma once

#include <string>

#include "core/managers/i_base_manager.hpp"
#include "core/managers/shop/base_purchase_manager.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::core::Managers::Shop {

/// Sells store products: the catalogue's chests whose first price entry is a store payment
/// (`Social`). At its first frame it attaches the store adapter to its own object and hands it
/// the products; from then on a purchase shows the blocking window, and a completed one credits
/// the payment, opens the chest for the player, closes the blocking window and reports the
/// result in a warning window. With the base adapter all of that happens inside Buy().
/// Store calls before the first frame throw std::logic_error (there is no adapter yet).
class ShopManager : public engine::Component, public IBaseManager {
  public:
    using ChestStaticData = Data::Static::Chest::ChestStaticData;

    /// The adapter's events, for windows that follow a purchase.
    [[nodiscard]] OnBuyCompletedEvent& OnBuyCompleted();
    [[nodiscard]] OnBuyFailedEvent& OnBuyFailed();

    /// Opens the blocking window (unless one is open) and starts the purchase. A product the
    /// adapter does not sell fails with "Product not found".
    void Buy(const ChestStaticData& product);
    virtual void Restore();
    [[nodiscard]] virtual bool IsRestoreSupported();

    [[nodiscard]] std::string GetProductStringPrice(const ChestStaticData& product) const;
    [[nodiscard]] double GetProductPrice(const ChestStaticData& product) const;
    [[nodiscard]] std::string GetProductCurrency(const ChestStaticData& product) const;

    /// The store adapter, or nullptr before the first frame.
    [[nodiscard]] BasePurchaseManager* Purchase() const { return _purchase; }

    void Start() override;

  private:
    BasePurchaseManager& Adapter() const;
    void BuyComplete(const ChestStaticData& product);
    void Restore(const ChestStaticData& product);
    void BuyFail(const ChestStaticData* product, const std::string& reason);
    void CreditAndOpen(const ChestStaticData& product);

    BasePurchaseManager* _purchase = nullptr;
};

}  // namespace vinto::core::Managers::Shop
