/*
 * Checks how mesh data is shared, changed and built. A Mesh lays its own texture coordinates over
 * geometry it may share with other meshes, so the first tests rewrite coordinates through one
 * object and look for side effects on the shared mesh and on a second object. The asset tests then
 * compare pointers to see when two descriptions give the same mesh. The last tests take geometry
 * straight from the builders, without the engine fixture, and check array validation, winding,
 * normals and size.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::MeshGeometry;
using engine::render::UvLayout;
namespace primitives = engine::render::primitives;

TEST_F(RenderTest, AnObjectsOwnMeshCopyTakesCoordinateRewritesAlone) {
    auto& a = AddMesh({0, 0, 0}, hex);
    // The control: GetMesh is not called on this filter, so it must still draw the shared mesh at
    // the end.
    auto& b = AddMesh({2, 0, 0}, hex);
    auto* fa = a.GetGameObject().GetComponent<engine::render::MeshFilter>();
    auto* fb = b.GetGameObject().GetComponent<engine::render::MeshFilter>();

    engine::render::Mesh& own = fa->GetMesh();
    EXPECT_NE(&own, hex.get());
    EXPECT_EQ(&fa->GetMesh(), &own);               // later calls give the same copy
    EXPECT_EQ(&own.Geometry(), &hex->Geometry());  // geometry stays shared

    // Starting from the mesh's own list gives the right length, which SetUVs insists on.
    std::vector<Vec2> uvs = own.UVs();
    for (Vec2& uv : uvs)
        uv = {3.5f / 15.0f, 0.0f};
    own.SetUVs(uvs);
    // The layout is worked out from the values: a full list whose entries are all equal counts as
    // Uniform.
    EXPECT_EQ(own.GetUvLayout(), UvLayout::Uniform);
    EXPECT_EQ(own.UniformUv(), (Vec2{3.5f / 15.0f, 0.0f}));
    // Fading keeps U and moves V.
    for (Vec2& uv : uvs)
        uv.y = 1.0f;
    own.SetUVs(uvs);
    EXPECT_EQ(own.UniformUv(), (Vec2{3.5f / 15.0f, 1.0f}));

    // Had the rewrite reached the shared mesh, its layout would no longer be Shared and its list
    // would differ from the geometry's.
    EXPECT_EQ(hex->GetUvLayout(), UvLayout::Shared);
    EXPECT_EQ(hex->UVs(), hex->Geometry().uvs);
    EXPECT_EQ(fb->DrawnMesh(), hex.get());
}

TEST_F(RenderTest, CoordinateLayoutsAreRecognisedAndBadLengthsRefused) {
    engine::render::Mesh mesh(primitives::Box());
    const std::uint64_t before = mesh.UvVersion();
    std::vector<Vec2> uvs = mesh.UVs();
    // One vertex moved away from the rest is enough: the list is neither the geometry's own nor a
    // single repeated value.
    uvs[5] = {0.25f, 0.75f};
    mesh.SetUVs(uvs);
    EXPECT_EQ(mesh.GetUvLayout(), UvLayout::PerVertex);
    EXPECT_GT(mesh.UvVersion(), before);
    mesh.SetUVs(mesh.Geometry().uvs);
    EXPECT_EQ(mesh.GetUvLayout(), UvLayout::Shared);
    // The list is now one entry shorter than the vertex count.
    uvs.pop_back();
    EXPECT_THROW(mesh.SetUVs(uvs), std::invalid_argument);
    // A filter with no mesh assigned has nothing to copy, so GetMesh must throw.
    engine::render::MeshFilter* empty =
        engine.CreateObject("Empty").AddComponent<engine::render::MeshFilter>();
    EXPECT_THROW(empty->GetMesh(), std::logic_error);
}

TEST_F(RenderTest, PrimitiveMeshesAreSharedByWhatTheyAreMadeOf) {
    using nlohmann::json;
    auto& assets = renderer.Assets();
    const auto prism = assets.Primitive(json{{"primitive", "HexPrism"}, {"height", 0.4}});
    // Equal pointers mean the same mesh. nlohmann::json sorts object keys by default, so the order
    // they are written in is lost before the lookup.
    EXPECT_EQ(assets.Primitive(json{{"height", 0.4}, {"primitive", "HexPrism"}}), prism);
    EXPECT_EQ(
        assets.Primitive(json{{"primitive", "HexPrism"}, {"height", 0.4}, {"innerRadius", 0.866}}),
        prism)
        << "a default written out is the same mesh";
    EXPECT_EQ(assets.Primitive(json("Sphere")), assets.Primitive(json{{"primitive", "Sphere"}}));
    // Each differs from the one before in one number: none may take another's mesh.
    const std::vector<json> distinct = {
        {{"primitive", "HexPrism"}, {"height", 0.5}},
        {{"primitive", "HexPrism"}, {"height", 0.5}, {"innerRadius", 0.42}},
        {{"primitive", "Box"}, {"size", {1, 2, 3}}},
        {{"primitive", "Box"}, {"size", {1, 2, 4}}},
        {{"primitive", "Sphere"}, {"segments", 8}},
        {{"primitive", "Sphere"}, {"segments", 8}, {"rings", 4}},
        {{"primitive", "Capsule"}, {"rings", 4}},
        {{"primitive", "Cylinder"}, {"height", 3}},
        {{"primitive", "Plane"}, {"divisions", 3}},
        {{"primitive", "Quad"}, {"size", 2}},
    };
    // Each new mesh is compared with all earlier ones, the 0.4 prism included, so every pair is
    // covered. Holding the pointers also keeps the meshes alive, so a later one cannot reuse a
    // freed address and look equal.
    std::vector<std::shared_ptr<engine::render::Mesh>> meshes{prism};
    for (const json& desc : distinct) {
        const auto mesh = assets.Primitive(desc);
        for (const auto& other : meshes)
            EXPECT_NE(mesh, other) << desc;
        meshes.push_back(mesh);
    }
    // Entry 3 is the box of size 1, 2, 4. Centred on the origin, it reaches 4 / 2 = 2 along z.
    EXPECT_NEAR(assets.Primitive(distinct[3])->LocalBounds().Max().z, 2.0f, 1e-5f);
    // An unknown shape and a height of the wrong type must both end in std::runtime_error. The
    // JSON library's own type error does not derive from it, so letting that escape would fail
    // here.
    for (const json& bad :
         {json{{"primitive", "Torus"}}, json{{"primitive", "HexPrism"}, {"height", "tall"}}})
        EXPECT_THROW(assets.Primitive(bad), std::runtime_error) << bad;
}

TEST(MeshGeometryTest, BuildRefusesInconsistentArrays) {
    MeshGeometry g;
    g.name = "Broken";
    g.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Copied for the matching length; the values are not meant as real normals.
    g.normals = g.positions;
    g.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // Three positions allow indices 0 to 2, so 3 is out of range.
    g.indices = {0, 1, 3};
    EXPECT_THROW(static_cast<void>(MeshGeometry::Build(g)), std::invalid_argument);
    // Two indices do not make a whole triangle.
    g.indices = {0, 1};
    EXPECT_THROW(static_cast<void>(MeshGeometry::Build(g)), std::invalid_argument);
    // The indices are valid again, which leaves the missing third coordinate as the fault.
    g.indices = {0, 1, 2};
    g.uvs.pop_back();
    EXPECT_THROW(static_cast<void>(MeshGeometry::Build(g)), std::invalid_argument);
}

struct PrimitiveCase {
    const char* name;
    std::shared_ptr<const MeshGeometry> geometry;
};

// In this left-handed world a triangle wound counter-clockwise as seen from outside has
// cross(c - a, b - a) pointing outwards. Back faces are culled, so a wrong winding hides a face.
TEST(PrimitivesTest, EveryTriangleFacesOutwardsAndAgreesWithItsNormals) {
    const PrimitiveCase cases[] = {
        {"hex prism", primitives::HexPrism()}, {"box", primitives::Box({1, 2, 3})},
        {"sphere", primitives::Sphere()},      {"cylinder", primitives::Cylinder()},
        {"capsule", primitives::Capsule()},
    };
    for (const auto& c : cases) {
        const MeshGeometry& g = *c.geometry;
        const Vec3 centre = g.bounds.center;
        for (std::size_t i = 0; i < g.indices.size(); i += 3) {
            const Vec3 a = g.positions[g.indices[i]];
            const Vec3 b = g.positions[g.indices[i + 1]];
            const Vec3 d = g.positions[g.indices[i + 2]];
            // For a = (0,0,0), b = (1,0,0), d = (0,1,0) this gives (0,0,-1), the side the quad is
            // expected to face.
            const Vec3 face = glm::cross(d - a, b - a);
            // The length is twice the triangle's area. A collapsed triangle has no direction, and
            // its zero dot product would fail the checks below.
            if (glm::length(face) < 1e-7f)
                continue;  // degenerate sliver at a pole
            const Vec3 middle = (a + b + d) / 3.0f;
            // Comparing with the direction from the centre works because these shapes are convex;
            // a hollow or concave one could fail with correct winding.
            EXPECT_GT(glm::dot(face, middle - centre), 0.0f) << c.name << " triangle " << i / 3;
            // The sum need not be normalised, since just the sign of the dot product matters.
            const Vec3 n =
                g.normals[g.indices[i]] + g.normals[g.indices[i + 1]] + g.normals[g.indices[i + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0f) << c.name << " triangle " << i / 3;
        }
    }
    // The plane and the quad face their documented side.
    const auto plane = primitives::Plane(2.0f, 3);
    const auto quad = primitives::Quad();
    // The centre of a flat shape lies in its own plane, so the outward test above would give zero;
    // a fixed axis is used instead.
    for (const auto& [g, outside] :
         {std::pair{plane, Vec3{0, 1, 0}}, std::pair{quad, Vec3{0, 0, -1}}})
        for (std::size_t i = 0; i < g->indices.size(); i += 3) {
            const Vec3 a = g->positions[g->indices[i]];
            const Vec3 b = g->positions[g->indices[i + 1]];
            const Vec3 d = g->positions[g->indices[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(d - a, b - a), outside), 0.0f);
        }
}

TEST(PrimitivesTest, HexPrismFillsOneTileOfThePointyTopGrid) {
    const auto g = primitives::HexPrism(0.866f, 0.4f);
    // Two rings of six: caps and sides share their corners, so a vertex cannot hold a separate
    // normal for each face it touches.
    EXPECT_EQ(g->positions.size(), 12u);
    EXPECT_TRUE(g->flatShading);
    EXPECT_NEAR(g->bounds.Max().y, 0.2f, 1e-6f);
    EXPECT_NEAR(g->bounds.Min().y, -0.2f, 1e-6f);
    // A corner points along +z; edges are 0.866 from the centre along x, so neighbours 1.732
    // apart touch.
    EXPECT_NEAR(g->bounds.Max().z, 0.866f / std::cos(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(g->bounds.Max().x, 0.866f, 1e-5f);
}

}  // namespace
}  // namespace hexfall::test
