#include <vector>

#include <gtest/gtest.h>

#include "engine/render/label_layout.hpp"

namespace hexfall::test {
namespace {

using engine::render::LabelBox;
using engine::render::LabelLayout;
using engine::render::LabelPlacement;

constexpr float kLift = 20.0f + 2.0f;  // a 20-pixel label and the layout's gap

LabelBox Box(float x, float y, float distance, int priority = 0) {
    return LabelBox{{x, y}, {80.0f, 20.0f}, distance, priority};
}

TEST(LabelLayout, CrowdedLabelsStackUpwardsNearestFirstThenDimThenHide) {
    LabelLayout layout;
    layout.maxLifts = 2;
    layout.maxDimmed = 1;
    // Listed far to near on purpose: the order of the list must not matter.
    const std::vector<LabelBox> boxes = {
        Box(400, 300, 50),  // 0: farthest of the pile, nothing left for it
        Box(400, 300, 40),  // 1: no room left above, dimmed
        Box(405, 305, 30),  // 2: two spots up
        Box(395, 300, 20),  // 3: one spot up
        Box(400, 300, 10),  // 4: nearest, stays
        Box(600, 300, 60),  // 5: far but alone, stays
    };
    std::vector<LabelPlacement> placed;
    layout.Arrange(boxes, placed);
    ASSERT_EQ(placed.size(), boxes.size());
    struct Expected {
        float lift;
        float alpha;
    };
    const Expected expected[] = {
        {0, 0.0f}, {0, layout.dimmedAlpha}, {2 * kLift, 1}, {kLift, 1}, {0, 1}, {0, 1}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(placed[i].lift, expected[i].lift);
        EXPECT_FLOAT_EQ(placed[i].alpha, expected[i].alpha);
    }
}

TEST(LabelLayout, ThePriorLabelKeepsItsPlaceAndIsDrawnLast) {
    LabelLayout layout;
    const std::vector<LabelBox> boxes = {
        Box(400, 300, 5),      // a bot right in front of the camera
        Box(410, 300, 30, 1),  // the player's own name, farther away
        Box(900, 100, 1),      // somebody elsewhere on screen
    };
    std::vector<LabelPlacement> placed;
    const auto order = layout.Arrange(boxes, placed);
    EXPECT_FLOAT_EQ(placed[1].lift, 0.0f);
    EXPECT_FLOAT_EQ(placed[1].alpha, 1.0f);
    EXPECT_FLOAT_EQ(placed[0].lift, kLift);
    EXPECT_FLOAT_EQ(placed[2].lift, 0.0f);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), 1u);
    EXPECT_EQ(order[1], 2u);  // then nearest over farther
    EXPECT_EQ(order[0], 0u);
}

}  // namespace
}  // namespace hexfall::test
