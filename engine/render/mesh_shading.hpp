#pragma once

#include <string>
#include <string_view>

namespace engine::render {

/// How one batch of meshes is shaded: the switches the mesh program is compiled with. Each
/// combination a frame draws is its own program, so a fragment runs only the code its batch
/// needs.
struct MeshShading {
    bool flat = false;            // face normals from screen-space derivatives
    bool texelPerVertex = false;  // one texture coordinate per instance, fetched per vertex
    bool unlit = false;

    static constexpr int kCount = 8;
    [[nodiscard]] int Index() const {
        return (flat ? 1 : 0) | (texelPerVertex ? 2 : 0) | (unlit ? 4 : 0);
    }
};

/// A mesh shader's text (GLSL 3.30 without its #version line) as compiled for `shading`.
std::string MeshShaderSource(std::string_view body, MeshShading shading);

}  // namespace engine::render
