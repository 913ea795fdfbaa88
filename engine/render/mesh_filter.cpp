/*
 * Gives an object its mesh, shared until GetMesh is first called and private from then on. The
 * _ownsCopy flag records which of the two _mesh holds.
 */
#include "engine/render/mesh_filter.hpp"

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownsCopy = false;
}

Mesh& MeshFilter::GetMesh() {
    if (!_mesh)
        throw std::logic_error("MeshFilter on " + GetGameObject().Path() + " has no mesh");
    if (!_ownsCopy) {
        // Only this filter's pointer moves to the copy; other holders keep the old mesh. The
        // geometry stays shared.
        _mesh = std::make_shared<Mesh>(*_mesh);
        _ownsCopy = true;
    }
    return *_mesh;
}

void MeshFilter::Deserialize(FieldReader& fields) {
    if (!fields.Has("mesh"))
        return;
    try {
        SetSharedMesh(
            GetEngine().GetSubsystem<Renderer>().Assets().Primitive(fields.Raw()["mesh"]));
    } catch (const std::runtime_error& e) {
        // An unusable mesh description is reported against its field.
        fields.Fail("mesh", e.what());
    }
}

}  // namespace engine::render
