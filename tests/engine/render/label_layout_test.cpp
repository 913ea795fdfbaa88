#include <cmath>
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

TEST(LabelLayout, CrowdedLabelsStackUpwardsNearestFirstThenHide) {
    LabelLayout layout;
    layout.maxLifts = 2;
    // Listed far to near on purpose: the order of the list must not matter.
    const std::vector<LabelBox> boxes = {
        Box(400, 300, 50),  // 0: farthest of the pile, nothing left for it
        Box(400, 300, 40),  // 1: no room left above either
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
    const Expected expected[] = {{0, 0.0f}, {0, 0.0f}, {2 * kLift, 1}, {kLift, 1}, {0, 1}, {0, 1}};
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

/// A start platform of 21: names in rows that overlap on screen, the followed player's in the
/// middle of the pile. Its name and its nearest neighbours read in full, the rest are faded or
/// left out, and nothing drawn overlaps anything else drawn.
TEST(LabelLayout, AFullPlatformKeepsTheFollowedNameAndTheNearestReadableAndFadesTheRest) {
    LabelLayout layout;
    std::vector<LabelBox> boxes;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 7; ++column) {
            const float x = 340.0f + 45.0f * static_cast<float>(column);
            const float y = 300.0f + 12.0f * static_cast<float>(row);
            const float distance =
                2.0f + std::abs(static_cast<float>(column) - 3.0f) + 2.0f * static_cast<float>(row);
            boxes.push_back(Box(x, y, distance));
        }
    const std::size_t followed = 10;  // row 1, column 3
    boxes[followed].priority = 1;
    boxes[followed].distance = 30.0f;  // the priority, not the distance, puts it first

    std::vector<LabelPlacement> placed;
    layout.Arrange(boxes, placed);
    EXPECT_FLOAT_EQ(placed[followed].alpha, 1.0f);
    EXPECT_FLOAT_EQ(placed[followed].lift, 0.0f);
    int readable = 0;
    int faded = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const float alpha = placed[i].alpha;
        EXPECT_TRUE(alpha == 0.0f || alpha == layout.fadedAlpha || alpha == 1.0f) << alpha;
        readable += alpha == 1.0f ? 1 : 0;
        faded += alpha == layout.fadedAlpha ? 1 : 0;
        if (alpha != 1.0f || i == followed)
            continue;
        for (std::size_t j = 0; j < boxes.size(); ++j) {  // no readable one beyond a faded one
            if (placed[j].alpha > 0.0f && placed[j].alpha < 1.0f) {
                EXPECT_LE(boxes[i].distance, boxes[j].distance) << j;
            }
        }
    }
    EXPECT_EQ(readable, layout.maxReadable);
    EXPECT_GT(faded, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (placed[i].alpha == 0.0f || placed[j].alpha == 0.0f)
                continue;
            const float dx = std::abs(boxes[i].center.x - boxes[j].center.x);
            const float dy =
                std::abs(boxes[i].center.y + placed[i].lift - boxes[j].center.y - placed[j].lift);
            EXPECT_TRUE(dx >= boxes[i].size.x || dy >= boxes[i].size.y)
                << i << " and " << j << " overlap";
        }
}

}  // namespace
}  // namespace hexfall::test
