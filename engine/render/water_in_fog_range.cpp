#include "engine/render/water_in_fog_range.hpp"

#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

/// Keeps the part of a convex polygon where `inside` holds, cutting the edges that cross.
template <class Inside, class Cut>
void ClipPolygon(std::vector<Vec2>& polygon, std::vector<Vec2>& scratch, Inside inside, Cut cut) {
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        if (aIn)
            scratch.push_back(a);
        if (aIn != inside(b))
            scratch.push_back(cut(a, b));
    }
    polygon.swap(scratch);
}

}  // namespace

void WaterInFogRange(Vec2 center, Vec2 size, float height, Vec3 eye, float fogEnd,
                     std::vector<Vec2>& corners, int sides) {
    corners.clear();
    const Vec2 low = center - size * 0.5f;
    const Vec2 high = center + size * 0.5f;
    if (fogEnd <= 0.0f) {
        corners.insert(corners.end(), {low, Vec2{high.x, low.y}, high, Vec2{low.x, high.y}});
        return;
    }
    const float below = eye.y - height;
    const float reach2 = fogEnd * fogEnd - below * below;
    if (reach2 <= 0.0f)
        return;
    // A polygon around the circle (its edges touch it) covers all of the water in range. Its
    // corners turn from +x towards +z, counter-clockwise seen from above in this left-handed
    // world, as a plane's front face does.
    const float pi = std::numbers::pi_v<float>;
    const float radius = std::sqrt(reach2) / std::cos(pi / static_cast<float>(sides));
    const Vec2 middle{eye.x, eye.z};
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(sides);
        corners.push_back(middle + radius * Vec2{std::cos(a), std::sin(a)});
    }
    thread_local std::vector<Vec2> scratch;
    for (int axis = 0; axis < 2; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            const float limit = sign > 0.0f ? low[axis] : high[axis];
            ClipPolygon(
                corners, scratch, [&](Vec2 p) { return (p[axis] - limit) * sign >= 0.0f; },
                [&](Vec2 a, Vec2 b) {
                    const float t = (limit - a[axis]) / (b[axis] - a[axis]);
                    Vec2 p = a + (b - a) * t;
                    p[axis] = limit;
                    return p;
                });
        }
}

}  // namespace engine::render
