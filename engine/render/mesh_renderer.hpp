#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"

namespace engine::render {

class Mesh;
class MeshFilter;

/// Draws the mesh of the MeshFilter on the same object with a material. Renderers whose meshes
/// share geometry and whose materials share texture and shading are drawn as instances of one
/// draw call, whatever their colours or texture coordinates.
class MeshRenderer : public Component {
  public:
    /// The material shared with other renderers (nullptr: a plain white lit surface).
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material, copied from the shared one on first call, so changing it
    /// changes no other renderer.
    Material& GetMaterial();

    /// The drawn mesh's bounds in world space (empty at the object's position without a mesh).
    [[nodiscard]] Bounds WorldBounds() const;
    /// True when active, enabled, has a mesh, and its bounds are inside the view volume of at
    /// least one enabled camera. Needs no window: headless runs test the same volumes.
    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] Mesh* GetDrawnMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    /// Fields: "material": a resource path ("Materials/Tile", shared by all who name it) or an
    /// inline {"color", "texture", "shading"}; see docs/rendering.md.
    void Deserialize(FieldReader& fields) override;

  private:
    friend class Renderer;
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    mutable Ref<MeshFilter> _filter;
    mutable std::uint32_t _boundsVersion = 0;
    mutable const void* _boundsMesh = nullptr;
    mutable Bounds _bounds;
    mutable bool _boundsValid = false;
    std::size_t _slot = 0;  // index in the renderer's list while enabled
};

}  // namespace engine::render
