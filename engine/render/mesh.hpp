#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/bounds.hpp"

namespace engine::render {

/// Vertex data of a shape: positions, normals and texture coordinates per vertex, triangles as
/// indices (counter-clockwise seen from outside). Immutable once built and shared by every
/// mesh made from it, so the renderer can draw all of them as instances of one buffer.
struct MeshGeometry {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    /// Faces are flat (prisms, boxes): the shader takes each face's normal from the surface
    /// itself, so vertices can be shared between faces and the shape costs fewer vertices.
    bool flatShading = false;
    Bounds bounds;
    std::uint64_t id = 0;  ///< unique per geometry, for caches

    /// Checks the arrays, computes bounds and assigns an id. Throws std::invalid_argument when
    /// the arrays disagree in length or an index is out of range.
    [[nodiscard]] static std::shared_ptr<const MeshGeometry> Build(MeshGeometry geometry);
};

/// How a mesh's texture coordinates relate to its geometry's.
enum class UvLayout : std::uint8_t {
    Shared,     ///< unchanged from the geometry
    Uniform,    ///< every vertex has the same coordinate (UniformUv())
    PerVertex,  ///< anything else: the mesh needs its own vertex buffer
};

/// A drawable mesh: shared geometry plus its own first texture-coordinate channel, which can be
/// rewritten without touching any other mesh made from the same geometry. Copying a Mesh is
/// cheap (the geometry is shared; only the coordinates are copied).
class Mesh {
  public:
    explicit Mesh(std::shared_ptr<const MeshGeometry> geometry);

    [[nodiscard]] const MeshGeometry& Geometry() const { return *_geometry; }
    [[nodiscard]] const std::shared_ptr<const MeshGeometry>& SharedGeometry() const {
        return _geometry;
    }
    [[nodiscard]] std::size_t VertexCount() const { return _uvs.size(); }
    [[nodiscard]] const Bounds& LocalBounds() const { return _geometry->bounds; }

    /// Texture coordinates (channel 0), one per vertex.
    [[nodiscard]] const std::vector<Vec2>& UVs() const { return _uvs; }
    /// Replaces the coordinates; throws std::invalid_argument unless there is one per vertex.
    void SetUVs(std::span<const Vec2> uvs);
    /// Gives every vertex the same coordinate.
    void SetUniformUV(Vec2 uv);

    [[nodiscard]] UvLayout GetUvLayout() const { return _layout; }
    /// The common coordinate when the layout is Uniform.
    [[nodiscard]] Vec2 UniformUv() const { return _uvs.empty() ? Vec2{0.0f} : _uvs.front(); }
    /// Increases with every change of the coordinates.
    [[nodiscard]] std::uint64_t UvVersion() const { return _uvVersion; }
    /// Unique per mesh object (copies get their own), for caches.
    [[nodiscard]] std::uint64_t Id() const { return _id; }

    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

  private:
    void Classify();

    std::shared_ptr<const MeshGeometry> _geometry;
    std::vector<Vec2> _uvs;
    UvLayout _layout = UvLayout::Shared;
    std::uint64_t _uvVersion = 0;
    std::uint64_t _id = 0;
};

}  // namespace engine::render
