#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.hpp"

namespace engine::render {

/// Procedural shapes, centred on the origin unless said otherwise, in world units.
namespace primitives {

/// A hexagonal prism standing on the x/z plane with a corner pointing along +z (pointy-top),
/// so it fills one cell of the game's tile grid. `innerRadius` is the centre-to-edge distance
/// (0.866 makes neighbours 1.732 apart touch); the top face is at +height/2. Flat shaded,
/// 12 vertices: cheap enough to draw thousands.
std::shared_ptr<const MeshGeometry> HexPrism(float innerRadius = 0.866f, float height = 0.5f);
/// A box with the given full size; each face has its own vertices and 0...1 coordinates.
std::shared_ptr<const MeshGeometry> Box(Vec3 size = Vec3{1.0f});
/// A UV sphere of `radius` with `segments` around and `rings` from pole to pole.
std::shared_ptr<const MeshGeometry> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
/// An upright cylinder of `radius` and full `height` with flat caps.
std::shared_ptr<const MeshGeometry> Cylinder(float radius = 0.5f, float height = 1.0f,
                                             int segments = 24);
/// An upright capsule: a cylinder of full `height` (caps included) with hemispherical ends.
std::shared_ptr<const MeshGeometry> Capsule(float radius = 0.5f, float height = 2.0f,
                                            int segments = 16, int rings = 8);
/// A flat square on the x/z plane facing +y, `size` wide, split into `divisions`² quads.
std::shared_ptr<const MeshGeometry> Plane(float size = 1.0f, int divisions = 1);
/// A camera-facing quad in the x/y plane facing -z (towards a camera looking along +z).
std::shared_ptr<const MeshGeometry> Quad(float size = 1.0f);

}  // namespace primitives
}  // namespace engine::render
