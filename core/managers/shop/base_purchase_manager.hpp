#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::core::Managers::Shop {

/// A purchase in progress succeeded.
using OnBuyCompletedEvent = engine::Event<const Data::Static::Chest::ChestStaticData&>;
/// A completion arrived while no purchase was in progress: a restored purchase.
using OnRestoredEvent = engine::Event<const Data::Static::Chest::ChestStaticData&>;
/// A purchase failed; the product is none when it is not one of the store's products.
using OnBuyFailedEvent =
    engine::Event<const Data::Static::Chest::ChestStaticData*, const std::string&>;

/// The store adapter. This base is the store the game uses: it completes every purchase at
/// once, without any payment, and restores nothing. A platform store would override the
/// virtual operations and call BuyComlete / BuyFailed from its callbacks (main thread).
/// Products are chests of the catalogue and live as long as it.
class BasePurchaseManager : public engine::Component {
  public:
    using ChestStaticData = Data::Static::Chest::ChestStaticData;

    OnBuyCompletedEvent OnBuyCompleted;
    OnRestoredEvent OnRestored;
    OnBuyFailedEvent OnBuyFailed;

    /// Keeps the products, InitProduct for each in order, then InitInternal.
    void Init(const std::vector<const ChestStaticData*>& products);
    /// Marks a purchase in progress and hands it to the store.
    void Buy(const ChestStaticData& product);
    /// The store took the payment of `productId`: a purchase when one is in progress, else a
    /// restore; "Product not found" fails it when it is none of the products.
    void BuyComlete(const std::string& productId);
    void BuyFailed(const std::string& productId, const std::string& reason);

    [[nodiscard]] bool Processing() const { return _processing; }
    [[nodiscard]] const std::vector<const ChestStaticData*>& Products() const { return _products; }

    virtual void InitInternal() {}
    virtual void InitProduct(const ChestStaticData& /*product*/) {}
    virtual void Restore() {}
    [[nodiscard]] virtual bool IsRestoreSupported() { return false; }
    /// The base store completes at once.
    virtual void BuyInternal(const ChestStaticData& product);
    /// GetProductPrice as decimal text, a space, GetProductCurrency ("3 $").
    [[nodiscard]] virtual std::string GetProductStringPrice(const ChestStaticData& product);
    /// The amount of the product's first price entry; throws std::out_of_range without one.
    [[nodiscard]] virtual double GetProductPrice(const ChestStaticData& product);
    [[nodiscard]] virtual std::string GetProductCurrency(const ChestStaticData& product);

  private:
    [[nodiscard]] const ChestStaticData* Find(const std::string& productId) const;

    std::vector<const ChestStaticData*> _products;
    bool _processing = false;
};

}  // namespace vinto::core::Managers::Shop
