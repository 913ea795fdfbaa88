#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/material.hpp"

namespace engine::render {

class Mesh;
class MeshRenderer;
struct MeshGeometry;
struct OcclusionFade;

/// Per-instance values of one drawn mesh.
struct InstanceData {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    /// Texture coordinates are uv × (x, y) + (z, w): (1, 1, 0, 0) keeps the geometry's,
    /// (0, 0, u, v) gives every vertex (u, v).
    Vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
};

/// Consecutive instances drawn with one call: same geometry, texture and shading. A mesh with
/// its own per-vertex coordinates cannot share a buffer and forms a batch of its own.
struct DrawBatch {
    const MeshGeometry* geometry = nullptr;
    const Mesh* ownMesh = nullptr;  ///< set when the mesh's coordinates are PerVertex
    const Texture* texture = nullptr;
    Shading shading = Shading::Lit;
    /// Drawn with blending after the opaque pass: transparent materials and faded instances.
    bool blended = false;
    /// Every instance has one texture coordinate for all its vertices (`UvLayout::Uniform`).
    bool uniformUv = false;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

/// The mesh renderers one camera sees, culled and grouped into draw batches: opaque batches
/// first (grouped in order of first appearance, instances near to far), then transparent ones
/// back to front. Renderers covered by an occlusion fade (or below one of its faded hierarchies)
/// join the transparent ones with their colour's alpha scaled. CPU only, so grouping is the same
/// with and without a window.
class RenderQueue {
  public:
    /// Rebuilds the queue from enabled renderers; `frustum` nullptr draws everything, `fade`
    /// nullptr fades nothing.
    void Build(std::span<MeshRenderer* const> renderers, const Frustum* frustum, Vec3 eye,
               const OcclusionFade* fade = nullptr);

    [[nodiscard]] const std::vector<DrawBatch>& Batches() const { return _batches; }
    [[nodiscard]] const std::vector<InstanceData>& Instances() const { return _instances; }
    /// Renderers dropped by the view volume in the last Build.
    [[nodiscard]] std::size_t CulledCount() const { return _culled; }

  private:
    struct Item {
        std::uint64_t key0 = 0;  // shading, geometry or mesh
        std::uint64_t key1 = 0;  // texture
        float distance = 0.0f;
        std::uint32_t order = 0;
        bool faded = false;
        float fadeAlpha = 1.0f;
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
    };
    std::vector<Item> _items;
    std::vector<DrawBatch> _batches;
    std::vector<InstanceData> _instances;
    std::size_t _culled = 0;
};

}  // namespace engine::render
