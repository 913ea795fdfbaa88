/*
 * Builds validated, immutable geometry and manages each mesh's private copy of the texture
 * coordinates. Build is where geometry gets its bounds and id; a Mesh then starts from the
 * geometry's coordinates. Every later change of them raises the version and settles the layout
 * again, so a cache can compare id and version to notice stale data.
 */
#include "engine/render/mesh.hpp"

#include <atomic>
#include <stdexcept>

namespace engine::render {
namespace {

std::uint64_t NextId() {
    // Starts at 1, so the default id 0 is never handed out. Geometries and meshes draw from the
    // same counter; relaxed order is enough because only uniqueness matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::shared_ptr<const MeshGeometry> MeshGeometry::Build(MeshGeometry g) {
    const std::size_t n = g.positions.size();
    if (g.normals.size() != n || g.uvs.size() != n)
        throw std::invalid_argument("mesh \"" + g.name +
                                    "\": positions, normals and uvs differ in length");
    if (g.indices.size() % 3 != 0)
        throw std::invalid_argument("mesh \"" + g.name + "\": index count is not a multiple of 3");
    for (std::uint32_t index : g.indices)
        if (index >= n)
            throw std::invalid_argument("mesh \"" + g.name + "\": index out of range");
    // Without vertices there is no first position to start from, so the bounds passed in are kept.
    if (n > 0) {
        Vec3 lo = g.positions.front();
        Vec3 hi = lo;
        for (const Vec3& p : g.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        g.bounds = Bounds::FromMinMax(lo, hi);
    }
    g.id = NextId();
    return std::make_shared<const MeshGeometry>(std::move(g));
}

// The geometry must not be null: it is read at once for the coordinates, which also relies on
// _geometry being declared before _uvs.
Mesh::Mesh(std::shared_ptr<const MeshGeometry> geometry)
    : _geometry(std::move(geometry)), _uvs(_geometry->uvs), _id(NextId()) {}

Mesh::Mesh(const Mesh& other)
    : _geometry(other._geometry),
      _uvs(other._uvs),
      _layout(other._layout),
      _uvVersion(other._uvVersion),
      _id(NextId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        _geometry = other._geometry;
        _uvs = other._uvs;
        _layout = other._layout;
        // The target keeps its id and raises its own version instead of taking the other's, which
        // might equal the one a cache has already seen.
        ++_uvVersion;
    }
    return *this;
}

void Mesh::SetUVs(std::span<const Vec2> uvs) {
    if (uvs.size() != _uvs.size())
        throw std::invalid_argument("mesh \"" + _geometry->name +
                                    "\": " + std::to_string(uvs.size()) + " uvs for " +
                                    std::to_string(_uvs.size()) + " vertices");
    std::copy(uvs.begin(), uvs.end(), _uvs.begin());
    Classify();
}

void Mesh::SetUniformUV(Vec2 uv) {
    std::fill(_uvs.begin(), _uvs.end(), uv);
    _layout = UvLayout::Uniform;
    ++_uvVersion;
}

void Mesh::Classify() {
    ++_uvVersion;
    // Tested first, so coordinates equal to the geometry's count as Shared even when they are all
    // the same.
    if (_uvs == _geometry->uvs) {
        _layout = UvLayout::Shared;
        return;
    }
    for (const Vec2& uv : _uvs)
        if (uv != _uvs.front()) {
            _layout = UvLayout::PerVertex;
            return;
        }
    _layout = UvLayout::Uniform;
}

}  // namespace engine::render
