/*
 * Follows a purchase from Buy to its outcome: the granted item, the chest count, the event raised,
 * the window shown and the payment reported to analytics. The fixture extends a small catalogue
 * and adds the analytics integration, and its helpers read the results back from the windows, the
 * delivery log and the player's items. Completion takes one of two paths: with a purchase in
 * progress it is a sale, without one it is a restore. The last test replaces the store by one that
 * does not answer on its own, to hold a purchase open.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analytics/pelago_integration_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "engine/services/analytics_log.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Data::Static::Chest::ChestPartItemType;
using vinto::core::UI::Windows::BlockWindow;
using vinto::core::UI::Windows::WarningWindow;

/// "Store" (a store product granting a Hat for 3 payments) is the offer; "Mixed" pays with Gold
/// first and is no store product.
class ShopTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    ShopTest() {
        document = MinimalCatalogue();
        // Gold comes first in the price and the store payment second, so this chest shows that the
        // first price entry decides whether something is a store product.
        document["ChestsStatic"].push_back(nlohmann::json::parse(R"(
            {"Ident": "Mixed", "Type": "Product",
             "Price": [{"Ident": "Gold", "Amount": 1}, {"Type": "Social", "Ident": "sku", "Amount": 1}],
             "Items": [{"Ident": "Hat"}]})"));
        // Without this manager no payment event would reach the delivery log that Payments()
        // counts.
        afterCoreManagers = [](vinto::core::Managers::GameManager& r) {
            r.AddManager<vinto::core::Managers::Integrations::ExtendedPelagoIntegrationManager>();
        };
    }

    // The lookup result is dereferenced unchecked, so the ident must exist in the catalogue.
    const vinto::core::Data::Static::Chest::ChestStaticData& Chest(const char* ident) {
        return *catalogue->GetChestByIdent(ident);
    }
    // Takes the first window that has a WarningWindow. The fallback text makes a failed comparison
    // readable when there is none.
    std::string WarningText() {
        auto windows = ui->Windows();
        for (auto* window : windows)
            if (auto* warning = window->GetComponent<WarningWindow>())
                return warning->DescriptionText();
        return "(no warning window)";
    }
    int Payments() {
        // The log holds one entry per provider, so filtering on a single one keeps a payment from
        // being counted once for each.
        const auto& deliveries =
            engine->GetSubsystem<engine::services::AnalyticsLog>().Deliveries();
        return static_cast<int>(std::count_if(deliveries.begin(), deliveries.end(), [](auto& d) {
            return d.provider == "appmetrica" && d.name == "payment_succeed";
        }));
    }
    // A social item left among the player's items would be a payment that was credited but not
    // spent on the chest.
    bool HoldsSocialItems() {
        const auto& items = container->God().Items();
        return std::any_of(items.begin(), items.end(),
                           [](const auto& item) { return item.Type == ChestPartItemType::Social; });
    }
};

TEST_F(ShopTest, OnlyChestsPaidFirstWithAStorePaymentAreProducts) {
    Boot();
    std::vector<std::string> products;
    for (const auto* product : shop->Purchase()->Products())
        products.push_back(product->Ident);
    EXPECT_EQ(products, std::vector<std::string>{"Store"});
    EXPECT_EQ(shop->GetProductStringPrice(Chest("Store")), "3 $");
    EXPECT_EQ(Chest("Store").GetStringPrice(), "3 $");
    EXPECT_FALSE(shop->IsRestoreSupported());
}

TEST_F(ShopTest, BuyingTheOfferWithTheBaseStoreGrantsItAtOnce) {
    Boot();
    int completed = 0;
    shop->OnBuyCompleted().Subscribe([&](const auto&) { ++completed; });

    // No frame runs after this call, so the checks below show that the whole purchase finishes
    // inside Buy, with the wait window closed again.
    shop->Buy(Chest("Store"));

    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(container->God().HasItem(ChestPartItemType::Resource, "Hat", 1));
    EXPECT_FALSE(HoldsSocialItems()) << "the credited payment is taken back by the opening";
    EXPECT_EQ(container->Chests.GetChestCounts(Chest("Store")), 1);
    EXPECT_FALSE(ui->HasWindow<BlockWindow>());
    EXPECT_EQ(WarningText(), "Success!");
    EXPECT_EQ(Payments(), 1);
    EXPECT_FALSE(shop->Purchase()->Processing());
}

TEST_F(ShopTest, ACompletionWithoutAPurchaseInProgressIsARestore) {
    Boot();
    int completed = 0;
    int restored = 0;
    shop->OnBuyCompleted().Subscribe([&](const auto&) { ++completed; });
    shop->Purchase()->OnRestored.Subscribe([&](const auto&) { ++restored; });

    // Reports a completion with no Buy before it, which is what makes it a restore.
    shop->Purchase()->BuyComlete("Store");

    EXPECT_EQ(restored, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Payments(), 0) << "a restore is no payment";
    EXPECT_EQ(container->Chests.GetChestCounts(Chest("Store")), 1);
    EXPECT_EQ(WarningText(), "Purchases restored!");

    // A copy, not a reference, so it still holds the state before the second restore.
    const auto items = container->God().Items();
    shop->Purchase()->BuyComlete("Store");  // already opened: nothing more is granted
    // The event fires for the repeated restore too, even though the items and the chest count stay
    // as they were.
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(container->God().Items(), items);
    EXPECT_EQ(container->Chests.GetChestCounts(Chest("Store")), 1);
    EXPECT_EQ(ui->Windows().size(), 1u) << "one restored window for several restores";
}

TEST_F(ShopTest, AProductTheStoreDoesNotSellFails) {
    Boot();
    // Starts as a real product, so the null expected below proves that the handler ran and was
    // given null.
    const vinto::core::Data::Static::Chest::ChestStaticData* failedProduct = &Chest("Gift");
    std::string reason;
    shop->OnBuyFailed().Subscribe([&](const auto* product, const std::string& why) {
        failedProduct = product;
        reason = why;
    });
    const auto items = container->God().Items();

    // Mixed is in the catalogue but not in the product list, so the purchase fails before anything
    // is granted.
    shop->Buy(Chest("Mixed"));

    EXPECT_EQ(failedProduct, nullptr);
    EXPECT_EQ(reason, "Product not found");
    EXPECT_EQ(container->God().Items(), items);
    EXPECT_FALSE(ui->HasWindow<BlockWindow>());
    // Compares just the beginning, which leaves room for further text after the translated
    // message.
    EXPECT_TRUE(WarningText().starts_with("Something went wrong...\nTry again."));
    EXPECT_FALSE(shop->Purchase()->Processing());
}

TEST_F(ShopTest, AStoreThatAnswersLaterKeepsThePurchaseInProgressUntilItFails) {
    Boot();
    // A store that answers later: the purchase stays in progress behind the wait window.
    struct LaterStore : vinto::core::Managers::Shop::BasePurchaseManager {
        // Does nothing, so neither success nor failure is reported and the purchase stays open
        // until the test ends it.
        void BuyInternal(const ChestStaticData&) override {}
    };
    auto* later = engine->CreateObject("Store").AddComponent<LaterStore>();
    // A separate store beside the shop's own; it needs the product list to find "Store" by its
    // ident later.
    later->Init(shop->Purchase()->Products());
    later->Buy(Chest("Store"));
    EXPECT_TRUE(later->Processing());
    int failed = 0;
    later->OnBuyFailed.Subscribe([&](const auto* product, const std::string& reason) {
        // Compares addresses: the ident given to BuyFailed must lead back to the very record in
        // the catalogue.
        EXPECT_EQ(product, &Chest("Store"));
        EXPECT_EQ(reason, "cancelled");
        ++failed;
    });
    later->BuyFailed("Store", "cancelled");
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(later->Processing());
}

}  // namespace
}  // namespace hexfall::test
