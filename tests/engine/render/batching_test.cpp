/*
 * Checks how the renderer turns the scene's mesh renderers into batches of instances. Each test
 * adds objects through the fixture, builds the queue once the scene is ready, and then reads the
 * batch count, the instances and the number culled. The tests fix what may share a draw (geometry,
 * texture, shading and the kind of texture coordinates) and what may vary inside one, such as
 * colour. They also cover the order of transparent surfaces and the effect of destroying objects
 * between two builds.
 */
#include <memory>
#include <set>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/render_queue.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::render::Material;
using engine::render::MeshFilter;
using engine::render::Shading;

// Each call makes a new Material, so objects built from two calls can share a batch only if
// grouping looks at the contents, not at the pointer.
std::shared_ptr<Material> Coloured(engine::Color c, Shading s = Shading::Lit,
                                   std::shared_ptr<engine::render::Texture> t = nullptr) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shading = s;
    m->texture = std::move(t);
    return m;
}

// A new one-texel texture per call. Tests that want tiles to share a texture must therefore reuse
// one material, as they do.
std::shared_ptr<engine::render::Texture> Pixel() {
    return std::make_shared<engine::render::Texture>(engine::render::Image{1, 1, {1, 2, 3, 4}});
}

class BatchingTest : public RenderTest {
  protected:
    BatchingTest() { AddCamera({0, 40, -60}, {0, 0, 0}); }

    /// A floor of n tiles in rows of 40, each with its own mesh copy and palette column.
    std::vector<engine::render::MeshRenderer*> Floor(int n, const std::shared_ptr<Material>& m) {
        std::vector<engine::render::MeshRenderer*> tiles;
        for (int i = 0; i < n; ++i) {
            // Columns run from -20 to 19 and integer division gives the row, so tile 85 lands in
            // column -15 of row 2.
            auto& r = AddMesh({(i % 40 - 20) * 1.732f, 0, (i / 40) * 1.5f}, hex, m);
            // Points all the tile's vertices at the centre of one of 15 palette columns: tile 17
            // takes column 2, at 2.5 / 15. The half keeps the sample away from the column's edge.
            r.GetGameObject().GetComponent<MeshFilter>()->GetMesh().SetUniformUV(
                {(i % 15 + 0.5f) / 15.0f, 0.0f});
            tiles.push_back(&r);
        }
        return tiles;
    }
};

TEST_F(BatchingTest, TilesSharingGeometryAndMaterialAreOneDrawWhateverTheirCoordinates) {
    auto material = Coloured({1, 1, 1, 1}, Shading::Lit, Pixel());
    Floor(1500, material);
    const auto& queue = renderer.BuildQueue();
    ASSERT_EQ(queue.Batches().size(), 1u);
    // Some tiles may lie outside the view, so drawn and culled are summed. The next check keeps
    // the test from passing with nearly everything culled.
    EXPECT_EQ(queue.Batches()[0].instanceCount + queue.CulledCount(), 1500u);
    EXPECT_GT(queue.Batches()[0].instanceCount, 1000u);
    // Each instance carries its own palette column.
    std::set<float> columns;
    // A scale of 0 in x removes the mesh's own coordinate, leaving z as the column. Equal columns
    // come from the same expression, so the set of floats collapses them to 15.
    for (const auto& instance : queue.Instances()) {
        EXPECT_EQ(instance.uvTransform.x, 0.0f);
        columns.insert(instance.uvTransform.z);
    }
    EXPECT_EQ(columns.size(), 15u);
    EXPECT_TRUE(queue.Batches()[0].uniformUv);  // one texel per instance, fetched per vertex
}

TEST_F(BatchingTest, OneCoordinateCopiesAreDrawnApartFromTheGeometrysOwnCoordinates) {
    auto material = Coloured({1, 1, 1, 1}, Shading::Lit, Pixel());
    // Interleaved: the untouched tiles sample the texture per fragment, the copies per vertex.
    for (int i = 0; i < 10; ++i) {
        AddMesh({i * 2.0f, 0, 0}, hex, material);
        // Floor places its only tile at the same spot each time, so it is moved beside its
        // untouched partner.
        Floor(1, material).front()->GetTransform().SetLocalPosition({i * 2.0f, 0, 2});
    }
    const auto& queue = renderer.BuildQueue();
    ASSERT_EQ(queue.Batches().size(), 2u);
    // Which kind comes first is left open; only the difference between the two batches matters.
    EXPECT_NE(queue.Batches()[0].uniformUv, queue.Batches()[1].uniformUv);
    for (const auto& batch : queue.Batches())
        EXPECT_EQ(batch.instanceCount, 10u);
}

TEST_F(BatchingTest, BatchesSplitOnGeometryTextureAndShadingButNotOnColour) {
    auto red = Coloured({1, 0, 0, 1});
    auto blue = Coloured({0, 0, 1, 1});
    auto textured = Coloured({1, 1, 1, 1}, Shading::Lit, Pixel());
    auto unlit = Coloured({1, 1, 1, 1}, Shading::Unlit);
    // Interleaved on purpose: grouping must not depend on creation order.
    for (int i = 0; i < 10; ++i) {
        // Five red and five blue boxes must end up in one batch of ten, although their materials
        // are separate objects.
        AddBox({i * 1.0f, 0, 0}, i % 2 ? red : blue);
        AddMesh({i * 1.0f, 0, 3}, hex, red);
        AddBox({i * 1.0f, 0, 6}, textured);
        AddBox({i * 1.0f, 0, 9}, unlit);
    }
    const auto& queue = renderer.BuildQueue();
    EXPECT_EQ(queue.Batches().size(), 4u);  // boxes, hexes, textured boxes, unlit boxes
    for (const auto& batch : queue.Batches())
        EXPECT_EQ(batch.instanceCount, 10u);
    EXPECT_EQ(queue.Instances().size(), 40u);
}

TEST_F(BatchingTest, AMeshWithItsOwnPerVertexCoordinatesIsDrawnOnItsOwn) {
    auto material = Coloured({1, 1, 1, 1});
    auto tiles = Floor(20, material);
    engine::render::Mesh& odd = tiles[3]->GetGameObject().GetComponent<MeshFilter>()->GetMesh();
    std::vector<engine::Vec2> uvs(odd.VertexCount(), engine::Vec2{0.1f, 0.2f});
    // A single differing vertex is enough to rule out one shared coordinate. This tile must then
    // be drawn with its own mesh while the other 19 stay together.
    uvs[0] = {0.9f, 0.9f};
    odd.SetUVs(uvs);
    const auto& queue = renderer.BuildQueue();
    ASSERT_EQ(queue.Batches().size(), 2u);
    const auto own = std::count_if(queue.Batches().begin(), queue.Batches().end(),
                                   [](const auto& b) { return b.ownMesh != nullptr; });
    EXPECT_EQ(own, 1);
}

TEST_F(BatchingTest, TransparentSurfacesComeAfterOpaqueOnesFarthestFirst) {
    auto glass = Coloured({1, 1, 1, 0.5f}, Shading::Transparent);
    // The nearer box is added first, so plain creation order would give the wrong result. The
    // camera is at z = -60, which makes z = 20 the farther one.
    auto& near = AddBox({0, 0, -20}, glass);
    auto& far = AddBox({0, 0, 20}, glass);
    AddBox({0, 0, 0}, Coloured({1, 1, 1, 1}));
    const auto& queue = renderer.BuildQueue();
    ASSERT_EQ(queue.Batches().size(), 2u);  // opaque, then both glass boxes (same key)
    EXPECT_EQ(queue.Batches()[0].shading, Shading::Lit);
    ASSERT_EQ(queue.Batches()[1].instanceCount, 2u);
    const auto& instances = queue.Instances();
    // Instance 0 is the opaque box, so the glass ones start at 1. Column 3 of the model matrix
    // holds the translation.
    EXPECT_FLOAT_EQ(instances[1].model[3].z, far.GetTransform().Position().z);
    EXPECT_FLOAT_EQ(instances[2].model[3].z, near.GetTransform().Position().z);
}

TEST_F(BatchingTest, OutOfViewRenderersAreCulledAndDestroyedOnesForgotten) {
    auto material = Coloured({1, 1, 1, 1});
    // This box lies behind the camera, which stands at z = -60 and looks towards the origin.
    auto& behind = AddBox({0, 0, -200}, material);
    auto& visible = AddBox({0, 0, 0}, material);
    AddBox({1, 0, 0}, material);
    EXPECT_EQ(renderer.BuildQueue().CulledCount(), 1u);
    // One seen and one culled object are destroyed, so the rebuilt queue must lose both. The two
    // references must not be used after this.
    engine.DestroyImmediate(visible.GetGameObject());
    engine.DestroyImmediate(behind.GetGameObject());
    const auto& queue = renderer.BuildQueue();
    EXPECT_EQ(queue.CulledCount(), 0u);
    ASSERT_EQ(queue.Batches().size(), 1u);
    EXPECT_EQ(queue.Batches()[0].instanceCount, 1u);
    EXPECT_EQ(renderer.MeshRenderers().size(), 1u);
}

}  // namespace
}  // namespace hexfall::test
