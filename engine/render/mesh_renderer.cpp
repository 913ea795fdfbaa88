/*
 * Connects an object's mesh and material to the Renderer, which it joins when enabled and leaves
 * when disabled. The mesh is looked up through the MeshFilter on the same object, and visibility
 * tests use world bounds derived from it. Filter and bounds are cached in mutable members, so
 * const queries can write to them.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
    if (!_ownsMaterial) {
        // Without a shared material the private one starts from Material's defaults.
        _material =
            _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return *_material;
}

Mesh* MeshRenderer::GetDrawnMesh() const {
    MeshFilter* filter = _filter.Get();
    // Looks again as long as no filter is found, so one added later is picked up.
    if (!filter) {
        filter = GetGameObject().GetComponent<MeshFilter>();
        _filter = Ref<MeshFilter>(filter);
    }
    return filter ? filter->DrawnMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = GetDrawnMesh();
    const Transform& t = GetTransform();
    if (!mesh)
        return Bounds{t.Position(), Vec3{0.0f}};
    const void* geometry = &mesh->Geometry();
    // Bounds depend on the transform and the geometry alone. Comparing geometry rather than the
    // mesh keeps them valid when GetMesh makes a private copy or coordinates change.
    if (!_boundsValid || _boundsVersion != t.Version() || _boundsMesh != geometry) {
        _bounds = TransformBounds(mesh->LocalBounds(), t.LocalToWorldMatrix());
        _boundsVersion = t.Version();
        _boundsMesh = geometry;
        _boundsValid = true;
    }
    return _bounds;
}

bool MeshRenderer::IsVisible() const {
    if (!IsActiveAndEnabled() || !GetDrawnMesh())
        return false;
    const Renderer* renderer = GetEngine().FindSubsystem<Renderer>();
    return renderer && renderer->IsVisibleToAnyCamera(WorldBounds());
}

void MeshRenderer::OnEnable() {
    GetEngine().GetSubsystem<Renderer>().Add(*this);
}

void MeshRenderer::OnDisable() {
    // Unlike OnEnable, this accepts that there is no Renderer, in which case there is no list to
    // leave.
    if (Renderer* renderer = GetEngine().FindSubsystem<Renderer>())
        renderer->Remove(*this);
}

void MeshRenderer::Deserialize(FieldReader& fields) {
    if (!fields.Has("material"))
        return;
    const auto& desc = fields.Raw()["material"];
    try {
        RenderAssets& assets = GetEngine().GetSubsystem<Renderer>().Assets();
        // A string goes to LoadMaterial as a path; other values are parsed as an inline
        // description.
        SetSharedMaterial(desc.is_string() ? assets.LoadMaterial(desc.get<std::string>())
                                           : assets.ParseMaterial(desc));
    } catch (const std::exception& e) {
        fields.Fail("material", e.what());
    }
}

}  // namespace engine::render
