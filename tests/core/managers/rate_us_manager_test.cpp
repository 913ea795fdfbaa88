/*
 * Checks that the store address depends on a case-sensitive match in the build identifier:
 * "huawei" and "HUAWEI" select appmarket wherever they stand, "Huawei" falls back to market, and
 * the identifier itself is passed on unchanged.
 */
#include <gtest/gtest.h>

#include "core/managers/rate_us_manager.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::Rate::RateUsManager;

TEST(RateUsManager, HuaweiBuildsOpenTheirOwnStoreOnlyWhenSpelledAsTheStoreSpellsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"com.vinto.hexfall", "market://details?id=com.vinto.hexfall"},
        {"com.vinto.hexfall.huawei", "appmarket://details?id=com.vinto.hexfall.huawei"},
        {"com.vinto.HUAWEI.hexfall", "appmarket://details?id=com.vinto.HUAWEI.hexfall"},
        {"com.vinto.hexfall.Huawei", "market://details?id=com.vinto.hexfall.Huawei"},
    };
    for (const auto& [identifier, address] : cases)
        EXPECT_EQ(RateUsManager::StoreUrl(identifier), address) << identifier;
}

}  // namespace
}  // namespace hexfall::test
