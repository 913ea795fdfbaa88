/*
 * Generates vertex and index data for simple solids and flat shapes. A function here fills a local
 * Builder, adding vertices first and then triangles that refer to them by index, and hands the
 * result to MeshGeometry::Build. Sphere, Cylinder and Capsule share Revolve, which sweeps a
 * profile round the y axis, and differ mainly in the profile they pass; Cylinder closes its ends
 * with Cap. Vertex order matters throughout, because the index arithmetic and the outward winding
 * both depend on it.
 */
#include "engine/render/primitives.hpp"

#include <cmath>
#include <numbers>

namespace engine::render::primitives {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshGeometry g;
    // Grows the three attribute arrays together, so the returned index addresses the same vertex
    // in each of them.
    std::uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        g.positions.push_back(p);
        g.normals.push_back(n);
        g.uvs.push_back(uv);
        return static_cast<std::uint32_t>(g.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        g.indices.insert(g.indices.end(), {a, b, c});
    }
    /// Corners counter-clockwise seen from the front.
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Splits along the a-c diagonal; both halves keep the winding of the quad.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Triangles are wound counter-clockwise as seen from outside by a camera of this left-handed
// world (x right, y up, z forward). Seen from above with z up the page, angles measured from +x
// towards +z also turn counter-clockwise.

}  // namespace

std::shared_ptr<const MeshGeometry> HexPrism(float innerRadius, float height) {
    Builder b;
    b.g.name = "HexPrism";
    b.g.flatShading = true;
    // Converts centre-to-edge into centre-to-corner distance: 0.866 / cos 30° is about 1.0.
    const float outer = innerRadius / std::cos(kPi / 6.0f);
    const float top = height * 0.5f;
    std::uint32_t up[6];
    std::uint32_t down[6];
    for (int i = 0; i < 6; ++i) {
        // Corners at 30° + 60°·i from +x: the one at 90° points along +z.
        const float angle = kPi / 6.0f + kPi / 3.0f * static_cast<float>(i);
        const Vec3 corner{std::cos(angle) * outer, 0.0f, std::sin(angle) * outer};
        // Maps the hexagon's circumscribed circle onto the unit square, so the corner at 90° gets
        // (0.5, 1).
        const Vec2 uv{0.5f + corner.x / (2.0f * outer), 0.5f + corner.z / (2.0f * outer)};
        const Vec3 side = glm::normalize(Vec3{corner.x, 0.0f, corner.z});
        // Cap and sides share these vertices, so the stored normal is a compromise halfway between
        // outward and up (or down below); `flatShading` marks the mesh as wanting faceted light.
        up[i] = b.Add(corner + Vec3{0, top, 0}, glm::normalize(side + kUp), uv);
        down[i] = b.Add(corner - Vec3{0, top, 0}, glm::normalize(side - kUp), uv);
    }
    // A fan from corner 0 covers a hexagon with four triangles. The bottom swaps the last two
    // corners because it is seen from below.
    for (int i = 1; i < 5; ++i) {
        b.Triangle(up[0], up[i], up[i + 1]);
        b.Triangle(down[0], down[i + 1], down[i]);
    }
    for (int i = 0; i < 6; ++i) {
        // The modulo joins corner 5 back to corner 0 and closes the wall.
        const int j = (i + 1) % 6;
        b.QuadFace(down[i], down[j], up[j], up[i]);
    }
    return MeshGeometry::Build(std::move(b.g));
}

std::shared_ptr<const MeshGeometry> Box(Vec3 size) {
    Builder b;
    b.g.name = "Box";
    const Vec3 h = size * 0.5f;
    // For each face: normal, and two in-plane axes (u to the right, v up as seen from outside
    // by a left-handed viewer).
    const struct {
        Vec3 n, u, v;
    } faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        // The normal is a unit axis, so multiplying by the half size picks the distance to this
        // face, and likewise u and v become half its width and height. The corners then follow as
        // c ± u ± v.
        const Vec3 c = f.n * h;
        const Vec3 u = f.u * h;
        const Vec3 v = f.v * h;
        const auto a = b.Add(c - u - v, f.n, {0, 0});
        const auto bb = b.Add(c + u - v, f.n, {1, 0});
        const auto cc = b.Add(c + u + v, f.n, {1, 1});
        const auto d = b.Add(c - u + v, f.n, {0, 1});
        b.QuadFace(a, bb, cc, d);
    }
    return MeshGeometry::Build(std::move(b.g));
}

namespace {

/// Rings of a surface of revolution around +y: `profile(t)` gives the radius, the height and
/// the normal's radial and vertical parts for t in 0...1 from bottom to top.
template <class Profile>
void Revolve(Builder& b, int segments, int rings, Profile profile) {
    // Remembers where this surface starts, so the indices stay right when the builder already
    // holds vertices.
    const std::uint32_t first = static_cast<std::uint32_t>(b.g.positions.size());
    for (int ring = 0; ring <= rings; ++ring) {
        // Both `rings` and `segments` are divisors here and must be at least 1.
        const float t = static_cast<float>(ring) / static_cast<float>(rings);
        const auto [radius, y, nr, ny] = profile(t);
        // Runs one step past the last segment: the seam vertex is stored twice, at u = 0 and u =
        // 1, so the texture does not run backwards across the final strip. A sphere of 24 segments
        // and 12 rings has 25 × 13 = 325 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir{std::cos(a), 0.0f, std::sin(a)};
            b.Add(dir * radius + Vec3{0, y, 0}, glm::normalize(dir * nr + Vec3{0, ny, 0}),
                  {static_cast<float>(s) / static_cast<float>(segments), t});
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(ring) * stride + static_cast<std::uint32_t>(s);
            // The next ring must be the higher one for this order to face outwards, which is why
            // profiles run from bottom to top.
            b.QuadFace(a, a + 1, a + stride + 1, a + stride);
        }
}

struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

void Cap(Builder& b, float radius, float y, int segments, bool up) {
    const Vec3 n = up ? kUp : -kUp;
    // The cap has its own vertices, since the rim needs a vertical normal here and a radial one on
    // the wall.
    const auto centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.g.positions.size());
    for (int s = 0; s < segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t i = first + static_cast<std::uint32_t>(s);
        // Unlike Revolve, the rim has no doubled seam vertex, so the last segment wraps to the
        // first.
        const std::uint32_t j = first + static_cast<std::uint32_t>((s + 1) % segments);
        if (up)
            b.Triangle(centre, i, j);
        else
            b.Triangle(centre, j, i);
    }
}

}  // namespace

std::shared_ptr<const MeshGeometry> Sphere(float radius, int segments, int rings) {
    Builder b;
    b.g.name = "Sphere";
    Revolve(b, segments, rings, [&](float t) {
        // t = 0 gives polar = π and y = -radius, t = 0.5 the equator, and t = 1 the top pole. On a
        // unit sphere the position is also the normal, hence the repeated sine and cosine.
        const float polar = kPi * (1.0f - t);  // bottom pole first
        return ProfilePoint{std::sin(polar) * radius, std::cos(polar) * radius, std::sin(polar),
                            std::cos(polar)};
    });
    return MeshGeometry::Build(std::move(b.g));
}

std::shared_ptr<const MeshGeometry> Cylinder(float radius, float height, int segments) {
    Builder b;
    b.g.name = "Cylinder";
    const float h = height * 0.5f;
    // One band is enough for a straight wall; its normal has no vertical part.
    Revolve(b, segments, 1, [&](float t) {
        return ProfilePoint{radius, -h + t * height, 1.0f, 0.0f};
    });
    Cap(b, radius, h, segments, true);
    Cap(b, radius, -h, segments, false);
    return MeshGeometry::Build(std::move(b.g));
}

std::shared_ptr<const MeshGeometry> Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    b.g.name = "Capsule";
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius gives 0, leaving a sphere that is 2 × radius tall.
    const float body = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    // Half the rings for each hemisphere, one band for the straight part.
    const int half = std::max(rings / 2, 1);
    // With 8 rings, half is 4 and total is 9: rings 0 to 4 form the lower hemisphere and rings 5
    // to 9 the upper one.
    const int total = 2 * half + 1;
    Revolve(b, segments, total, [&](float t) {
        // Recovers the whole ring number from t; rounding matters because truncation could land
        // one ring too low.
        const int ring = static_cast<int>(std::lround(t * static_cast<float>(total)));
        if (ring <= half) {
            const float polar = kPi - 0.5f * kPi * static_cast<float>(ring) / half;
            return ProfilePoint{std::sin(polar) * radius, -body + std::cos(polar) * radius,
                                std::sin(polar), std::cos(polar)};
        }
        // Ring half + 1 starts at the equator again, so it repeats the previous ring's radius and
        // normal but sits 2 × body higher. The band between the two is the straight wall.
        const float polar = 0.5f * kPi * (1.0f - static_cast<float>(ring - half - 1) / half);
        return ProfilePoint{std::sin(polar) * radius, body + std::cos(polar) * radius,
                            std::sin(polar), std::cos(polar)};
    });
    return MeshGeometry::Build(std::move(b.g));
}

std::shared_ptr<const MeshGeometry> Plane(float size, int divisions) {
    Builder b;
    b.g.name = "Plane";
    divisions = std::max(divisions, 1);
    const float h = size * 0.5f;
    // A row has one more vertex than it has quads.
    const int n = divisions + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(divisions);
            const float v = static_cast<float>(z) / static_cast<float>(divisions);
            b.Add({-h + u * size, 0.0f, -h + v * size}, kUp, {u, v});
        }
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            // Vertices are stored row by row along x: with 2 divisions the quad at x = 1, z = 1
            // uses vertices 4, 5, 8 and 7.
            const auto a = static_cast<std::uint32_t>(z * n + x);
            const auto stride = static_cast<std::uint32_t>(n);
            b.QuadFace(a, a + 1, a + stride + 1, a + stride);
        }
    return MeshGeometry::Build(std::move(b.g));
}

std::shared_ptr<const MeshGeometry> Quad(float size) {
    Builder b;
    b.g.name = "Quad";
    const float h = size * 0.5f;
    const Vec3 n{0, 0, -1};
    const auto a = b.Add({-h, -h, 0}, n, {0, 0});
    const auto bb = b.Add({h, -h, 0}, n, {1, 0});
    const auto c = b.Add({h, h, 0}, n, {1, 1});
    const auto d = b.Add({-h, h, 0}, n, {0, 1});
    b.QuadFace(a, bb, c, d);
    return MeshGeometry::Build(std::move(b.g));
}

}  // namespace engine::render::primitives
