#include "core/device/camera_depth_texture_mode_changer.hpp"

#include <string>

#include "engine/core/field_reader.hpp"

namespace vinto::core::Device {
namespace {

using engine::render::DepthTextureMode;

DepthTextureMode ParseMode(const engine::FieldReader& fields, const char* field) {
    const auto& raw = fields.Raw()[field];
    if (raw.is_number_integer()) {
        const int flags = raw.get<int>();
        if (flags < 0 || flags > 7)
            fields.Fail(field, "expected flags 0...7");
        return static_cast<DepthTextureMode>(flags);
    }
    if (!raw.is_string())
        fields.Fail(field, "expected flags or names joined by '|'");
    const std::string text = raw.get<std::string>();
    DepthTextureMode mode = DepthTextureMode::None;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t bar = std::min(text.find('|', start), text.size());
        const std::string name = text.substr(start, bar - start);
        if (name == "Depth")
            mode = mode | DepthTextureMode::Depth;
        else if (name == "DepthNormals")
            mode = mode | DepthTextureMode::DepthNormals;
        else if (name == "MotionVectors")
            mode = mode | DepthTextureMode::MotionVectors;
        else if (name != "None")
            fields.Fail(field, "unknown depth texture mode \"" + name + "\"");
        start = bar + 1;
    }
    return mode;
}

}  // namespace

void CameraDepthTextureModeChanger::Deserialize(engine::FieldReader& fields) {
    if (fields.Has("DepthTextureMode"))
        DepthTextureMode = ParseMode(fields, "DepthTextureMode");
}

void CameraDepthTextureModeChanger::OnEnable() {
    if (auto* camera = engine::render::Camera::Main(GetEngine()))
        camera->depthTextureMode = DepthTextureMode;
}

}  // namespace vinto::core::Device
