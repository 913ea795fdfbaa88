#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

/// The part of a horizontal water rectangle (centre and size on x and z, at `height`) nearer to
/// `eye` than `fogEnd`: the rectangle cut to a polygon with `sides` sides drawn around the circle
/// where the water's distance to the eye reaches `fogEnd`. Farther water is wholly the fog's
/// colour, so when that colour is also the clear colour, drawing the polygon alone gives the same
/// picture while the rasteriser shades the far water (most of it, from a camera above the
/// arena) not at all. Corners counter-clockwise seen from above, as (x, z), into `corners`
/// (cleared first; it keeps its capacity from frame to frame): none when all the water lies
/// beyond, the whole rectangle when `fogEnd` is 0 or less.
void WaterInFogRange(Vec2 center, Vec2 size, float height, Vec3 eye, float fogEnd,
                     std::vector<Vec2>& corners, int sides = 24);

}  // namespace engine::render
