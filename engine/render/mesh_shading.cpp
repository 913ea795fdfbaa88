/*
 * Builds the mesh shader's text by putting one #define per switch between the #version line, which
 * GLSL wants first, and the shared body.
 */
#include "engine/render/mesh_shading.hpp"

namespace engine::render {

std::string MeshShaderSource(std::string_view body, MeshShading shading) {
    auto define = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    return "#version 330 core\n" + define("FLAT_SHADING", shading.flat) +
           define("TEXEL_PER_VERTEX", shading.texelPerVertex) + define("UNLIT", shading.unlit) +
           std::string(body);
}

}  // namespace engine::render
