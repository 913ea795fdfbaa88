#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/mesh.hpp"

namespace engine::render {

/// Holds the mesh an object's MeshRenderer draws. The shared mesh may be used by many objects;
/// GetMesh() gives this object its own copy on first call (later calls return the same copy),
/// so rewriting its texture coordinates changes no other object.
class MeshFilter : public Component {
  public:
    [[nodiscard]] const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    /// Uses `mesh` as is (shared with whoever else holds it); drops a private copy.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This object's own mesh, copied from the shared one the first time. Throws
    /// std::logic_error when there is no mesh at all.
    Mesh& GetMesh();
    /// The mesh that is drawn: the own copy if one was made, else the shared one (or nullptr).
    [[nodiscard]] Mesh* DrawnMesh() const { return _mesh.get(); }

    /// Fields: "mesh": a primitive name ("HexPrism", "Box", "Sphere", "Cylinder", "Capsule",
    /// "Plane", "Quad") or {"primitive": name, size parameters...}; see docs/rendering.md.
    void Deserialize(FieldReader& fields) override;

  private:
    std::shared_ptr<Mesh> _mesh;
    bool _ownsCopy = false;
};

}  // namespace engine::render
