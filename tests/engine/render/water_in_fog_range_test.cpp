#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/water_in_fog_range.hpp"

namespace hexfall::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::WaterInFogRange;

/// Twice the signed area in (x, z): positive when the corners turn from +x towards +z,
/// counter-clockwise seen from above in the engine's left-handed world.
float SignedArea2(const std::vector<Vec2>& p) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

/// Inside or on the edge of a convex polygon wound like SignedArea2's positive case.
bool Covers(const std::vector<Vec2>& p, Vec2 q) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (cross < -1e-3f)
            return false;
    }
    return true;
}

TEST(WaterInFogRange, CoversAllTheWaterInRangeAndLittleElse) {
    struct Case {
        const char* name;
        Vec3 eye;
        float fogEnd;
    };
    const Case cases[] = {
        {"above the middle, far from the edges", {0.0f, 77.0f, -9.0f}, 110.0f},
        {"near a corner: the polygon is cut by two edges", {280.0f, 40.0f, 290.0f}, 150.0f},
        {"low over the water", {-50.0f, 2.0f, 10.0f}, 30.0f},
    };
    const Vec2 center{0.0f, 0.0f};
    const Vec2 size{600.0f, 600.0f};
    std::vector<Vec2> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaterInFogRange(center, size, 0.0f, c.eye, c.fogEnd, corners);
        ASSERT_GE(corners.size(), 3u);
        EXPECT_GT(SignedArea2(corners), 0.0f);
        const float reach = std::sqrt(c.fogEnd * c.fogEnd - c.eye.y * c.eye.y);
        int inRange = 0;
        int covered = 0;
        for (float x = -300.0f; x <= 300.0f; x += 2.5f)
            for (float z = -300.0f; z <= 300.0f; z += 2.5f) {
                const float distance = glm::length(Vec3{x, 0.0f, z} - c.eye);
                const bool cover = Covers(corners, {x, z});
                covered += cover ? 1 : 0;
                if (distance <= c.fogEnd) {
                    ++inRange;
                    EXPECT_TRUE(cover) << x << ", " << z;
                }
            }
        ASSERT_GT(inRange, 0);
        // The corners stay on the water, and the polygon hugs the circle: a few per cent more.
        for (const Vec2 p : corners) {
            EXPECT_LE(std::abs(p.x), 300.0f + 1e-3f);
            EXPECT_LE(std::abs(p.y), 300.0f + 1e-3f);
        }
        EXPECT_LE(covered, inRange * 1.05f + 4.0f * reach / 2.5f);
    }
}

TEST(WaterInFogRange, WithoutFogAllOfItAndBeyondTheFogNone) {
    std::vector<Vec2> corners{{1.0f, 2.0f}};
    WaterInFogRange({10.0f, 20.0f}, {4.0f, 6.0f}, 0.0f, {0.0f, 50.0f, 0.0f}, 0.0f, corners);
    const std::vector<Vec2> rectangle{{8.0f, 17.0f}, {12.0f, 17.0f}, {12.0f, 23.0f}, {8.0f, 23.0f}};
    EXPECT_EQ(corners, rectangle);
    EXPECT_GT(SignedArea2(corners), 0.0f);

    // The eye higher above the water than the fog reaches, or the circle wholly off the water.
    WaterInFogRange({0.0f, 0.0f}, {600.0f, 600.0f}, 0.0f, {0.0f, 120.0f, 0.0f}, 110.0f, corners);
    EXPECT_TRUE(corners.empty());
    WaterInFogRange({0.0f, 0.0f}, {600.0f, 600.0f}, 0.0f, {900.0f, 10.0f, 0.0f}, 110.0f, corners);
    EXPECT_TRUE(corners.empty());
}

}  // namespace
}  // namespace hexfall::test
