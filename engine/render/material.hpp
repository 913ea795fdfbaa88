#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

/// How a surface is shaded.
enum class Shading : std::uint8_t {
    Lit,          ///< the directional light, ambient and fog; opaque
    Unlit,        ///< colour × texture only; opaque
    Transparent,  ///< colour × texture, alpha blended, drawn after opaque surfaces, no depth write
};

/// What a surface looks like: a colour multiplied with an optional texture, and a shading.
/// Renderers share one material through std::shared_ptr ("shared material") or own a copy.
/// Surfaces that differ only in colour are still drawn together.
struct Material {
    std::string name;
    Color color;
    std::shared_ptr<Texture> texture;  ///< nullptr: colour alone
    Shading shading = Shading::Lit;
};

}  // namespace engine::render
