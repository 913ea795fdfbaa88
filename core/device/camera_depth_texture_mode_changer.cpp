/*
 * Takes an optional depth texture mode from the authored fields and writes it to the main camera
 * on enabling; it keeps no record of the camera's previous mode.
 */
#include "core/device/camera_depth_texture_mode_changer.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/render/camera.hpp"

namespace vinto::core::Device {

void CameraDepthTextureModeChanger::Deserialize(engine::FieldReader& fields) {
    // Without the field, the member keeps its current value.
    if (fields.Has("DepthTextureMode"))
        DepthTextureMode = engine::render::ReadDepthTextureMode(fields, "DepthTextureMode");
}

void CameraDepthTextureModeChanger::OnEnable() {
    if (auto* camera = engine::render::Camera::Main(GetEngine()))
        camera->depthTextureMode = DepthTextureMode;
}

}  // namespace vinto::core::Device
