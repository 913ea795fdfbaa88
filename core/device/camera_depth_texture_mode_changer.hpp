#pragma once

#include "engine/core/component.hpp"
#include "engine/render/camera.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::core::Device {

/// Sets which depth textures the main camera renders, each time it is enabled. Authored as
/// flags (0...7) or names joined by '|': "None", "Depth", "DepthNormals", "MotionVectors".
/// Without a main camera it does nothing.
class CameraDepthTextureModeChanger : public engine::Component {
  public:
    engine::render::DepthTextureMode DepthTextureMode = engine::render::DepthTextureMode::None;

    void OnEnable() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace vinto::core::Device
