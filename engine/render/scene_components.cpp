// Registration and file fields of the small render components (light, water, 3D text).
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/water_surface.hpp"

namespace engine::render {
namespace {

// GetSubsystem adds the renderer if the engine has none yet, so components may be enabled before
// anything else has asked for it.
template <class T>
void Register(T& component) {
    component.GetEngine().template GetSubsystem<Renderer>().Add(component);
}

// FindSubsystem is used here so that disabling a component does not create a renderer just to
// leave it; with none present there is no list to clean.
template <class T>
void Unregister(T& component) {
    if (Renderer* renderer = component.GetEngine().template FindSubsystem<Renderer>())
        renderer->Remove(component);
}

}  // namespace

void DirectionalLight::OnEnable() {
    Register(*this);
}
void DirectionalLight::OnDisable() {
    Unregister(*this);
}
void DirectionalLight::Deserialize(FieldReader& fields) {
    fields.Read("color", color);
    fields.Read("intensity", intensity);
    fields.Read("ambientSky", ambientSky);
    fields.Read("ambientGround", ambientGround);
}

// Recomputed on each call, so swapping the shared material or changing its colour shows the next
// time the look is asked for.
WaterSurface::Look WaterSurface::CurrentLook() const {
    const auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    // A missing renderer and a renderer without a material both fall back to the component's own
    // colours at full opacity.
    if (!renderer || !renderer->SharedMaterial())
        return Look{deepColor, shallowColor, 1.0f};
    const Color c = renderer->SharedMaterial()->color;
    // Grazing angles reflect the sky: a lighter version of the same water.
    const Color light{c.r + (1.0f - c.r) * 0.45f, c.g + (1.0f - c.g) * 0.45f,
                      c.b + (1.0f - c.b) * 0.45f, 1.0f};
    // The material's alpha travels only as opacity; both colours carry alpha 1, so transparency is
    // not applied twice.
    return Look{Color{c.r, c.g, c.b, 1.0f}, light, c.a};
}

void WaterSurface::OnEnable() {
    Register(*this);
}
void WaterSurface::OnDisable() {
    Unregister(*this);
}
void WaterSurface::Deserialize(FieldReader& fields) {
    fields.Read("size", size);
    fields.Read("deepColor", deepColor);
    fields.Read("shallowColor", shallowColor);
    fields.Read("waveScale", waveScale);
    fields.Read("waveSpeed", waveSpeed);
}

void TextMesh::OnEnable() {
    Register(*this);
}
void TextMesh::OnDisable() {
    Unregister(*this);
}
void TextMesh::Deserialize(FieldReader& fields) {
    fields.Read("text", text);
    fields.Read("color", color);
    fields.Read("faceColor", faceColor);
    fields.Read("fontSize", fontSize);
    fields.Read("faceCamera", faceCamera);
    fields.Read("outlineWidth", outlineWidth);
    fields.Read("outlineColor", outlineColor);
    // The screenFit members are read from flat keys beside the others, and two of them are named
    // differently in files than in the struct.
    fields.Read("minScreenHeight", screenFit.minHeight);
    fields.Read("maxScreenHeight", screenFit.maxHeight);
    fields.Read("declutter", screenFit.declutter);
    fields.Read("priority", screenFit.priority);
}

}  // namespace engine::render
