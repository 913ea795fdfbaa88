/*
 * Turns answers from a store into one of three events. Buy raises the in-progress flag and calls
 * the virtual BuyInternal; the answer returns through BuyComlete or BuyFailed, which look the id
 * up in the list given to Init, lower the flag and raise the matching event. With the base
 * BuyInternal the whole round trip runs inside Buy, so listeners have been called by the time it
 * returns.
 */
#include "core/managers/shop/base_purchase_manager.hpp"

#include <charconv>

#include "core/data/static/chest/chest_static_data.hpp"

namespace vinto::core::Managers::Shop {

void BasePurchaseManager::Init(const std::vector<const ChestStaticData*>& products) {
    _products = products;
    for (const ChestStaticData* product : _products)
        InitProduct(*product);
    InitInternal();
}

void BasePurchaseManager::Buy(const ChestStaticData& product) {
    _processing = true;
    BuyInternal(product);
}

const Data::Static::Chest::ChestStaticData* BasePurchaseManager::Find(
    const std::string& productId) const {
    for (const ChestStaticData* product : _products)
        if (product->Ident == productId)
            return product;
    return nullptr;
}

void BasePurchaseManager::BuyComlete(const std::string& productId) {
    const ChestStaticData* product = Find(productId);
    // Copied before the reset because the choice between purchase and restore below still needs
    // the old value.
    const bool processing = _processing;
    // Cleared first: a listener may start the next purchase.
    _processing = false;
    if (!product)
        OnBuyFailed.Invoke(nullptr, "Product not found");
    else if (processing)
        OnBuyCompleted.Invoke(*product);
    else
        OnRestored.Invoke(*product);
}

void BasePurchaseManager::BuyFailed(const std::string& productId, const std::string& reason) {
    // Stays null for an unknown id and the event is raised all the same, so listeners must accept
    // a null product.
    const ChestStaticData* product = Find(productId);
    _processing = false;
    OnBuyFailed.Invoke(product, reason);
}

void BasePurchaseManager::BuyInternal(const ChestStaticData& product) {
    BuyComlete(product.Ident);
}

std::string BasePurchaseManager::GetProductStringPrice(const ChestStaticData& product) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double and adds no terminating
    // zero, hence the string ends at result.ptr: 3.0 gives "3" and 0.99 gives "0.99".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, GetProductPrice(product));
    return std::string(buffer, result.ptr) + " " + GetProductCurrency(product);
}

double BasePurchaseManager::GetProductPrice(const ChestStaticData& product) {
    return product.Price.at(0).Amount;
}

std::string BasePurchaseManager::GetProductCurrency(const ChestStaticData& /*product*/) {
    return "$";
}

}  // namespace vinto::core::Managers::Shop
