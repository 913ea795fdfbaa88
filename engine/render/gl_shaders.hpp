#pragma once

#include <string_view>

namespace engine::render::shaders {

// GLSL 3.30 sources of the renderer's programs (internal). The mesh program's two lack their
// #version line: `MeshShaderSource` puts it before its switches.
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kWaterVertex;
extern const std::string_view kWaterFragment;
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
extern const std::string_view kTextVertex;
extern const std::string_view kTextFragment;
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;
extern const std::string_view kResolveVertex;
extern const std::string_view kResolveFragment;
extern const std::string_view kCaptureScaleFragment;

}  // namespace engine::render::shaders
