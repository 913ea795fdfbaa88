/*
 * Checks the conversion between column-and-row tile coordinates and world positions. Fixed
 * positions come first, including negative rows; a round trip over 41 × 41 tiles follows, with
 * points away from the centre.
 */
#include "game/hex/hex_utils.hpp"

#include <gtest/gtest.h>

namespace {

using vinto::game::HexUtils::HexUtils;

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(HexUtils, OddRowsAreShiftedHalfATile) {
    // The odd row adds half a column: (2 + 0.5) × 1.732 = 4.33, while z is 1 × 1.5.
    ExpectNear(HexUtils::GetWorld({2.0f, 1.0f}), {4.33f, 0.0f, 1.5f});
    ExpectNear(HexUtils::GetWorld({2.0f, 2.0f}), {3.464f, 0.0f, 3.0f});
    ExpectNear(HexUtils::GetWorld({0.0f, 0.0f}), {0.0f, 0.0f, 0.0f});
    ExpectNear(HexUtils::GetWorld({-1.0f, -1.0f}), {-0.866f, 0.0f, -1.5f});
    ExpectNear(HexUtils::GetWorld({0.0f, -2.0f}), {0.0f, 0.0f, -3.0f});
    // A row that is not a whole number counts as odd.
    ExpectNear(HexUtils::GetWorld({0.0f, 0.5f}), {0.866f, 0.0f, 0.75f});
}

TEST(HexUtils, GetHexInvertsGetWorld) {
    for (int row = -20; row <= 20; ++row) {
        for (int column = -20; column <= 20; ++column) {
            const engine::Vec3 centre =
                HexUtils::GetWorld({static_cast<float>(column), static_cast<float>(row)});
            ASSERT_EQ(HexUtils::GetHex(centre), glm::ivec2(column, row));
            // Anywhere well inside the tile maps to it as well.
            ASSERT_EQ(HexUtils::GetHex(centre + engine::Vec3(0.7f, 5.0f, 0.0f)),
                      glm::ivec2(column, row));
            // Both offsets stay within the inner radius of 0.866: the first is 0.7 long, this one
            // about 0.854. The height of 5 above must not matter.
            ASSERT_EQ(HexUtils::GetHex(centre + engine::Vec3(-0.3f, 0.0f, 0.8f)),
                      glm::ivec2(column, row));
        }
    }
}

}  // namespace
