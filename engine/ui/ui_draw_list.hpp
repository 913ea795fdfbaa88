#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Engine;
}
namespace engine::text {
class GlyphAtlas;
}

namespace engine::ui {

/// Where the UI sits in the frame loop, as a Subsystem::Order(). The UI reads the pointer in
/// BeginFrame, so the subsystem that polls the window must have a lower Order(); it builds the
/// draw list in AfterLateUpdate, so the subsystem that draws it must have a higher Order().
inline constexpr int kUiSubsystemOrder = 100;

/// What a quad samples. Solid quads sample nothing (the colour alone).
enum class UiTextureKind : std::uint8_t {
    Solid,      ///< no texture
    GlyphPage,  ///< `id` is a page of UiDrawList::atlas: 8-bit coverage, used as alpha
    Image,      ///< `id` indexes UiDrawList::images: an RGBA picture file (straight alpha)
};

struct UiTexture {
    UiTextureKind kind = UiTextureKind::Solid;
    std::uint32_t id = 0;
    bool operator==(const UiTexture&) const = default;
};

/// One screen-space rectangle. All lengths are window pixels, origin bottom-left, y up (as
/// engine::Input). The fragment colour is `color` × texel (glyph pages: colour with alpha ×
/// coverage), blended with straight alpha (src_alpha, one_minus_src_alpha).
struct UiQuad {
    Rect rect;
    Color color;
    /// Corners are rounded with this radius (clamped to half the shorter side); 0 is square.
    /// Textured quads are masked by the same rounded shape.
    float cornerRadius = 0.0f;
    /// A border of this width drawn inside the rounded edge in `borderColor` (0: none).
    float borderWidth = 0.0f;
    Color borderColor{0, 0, 0, 0};
    /// Width in pixels of the edge fade-out: 0 for hard edges (glyphs, square images), about 1
    /// for anti-aliased rounded shapes, larger for soft drop shadows (the fade lies inside
    /// `rect`).
    float softness = 1.0f;
    UiTexture texture;
    /// Texture coordinates {u0, v0, u1, v1}: (u0, v0) is sampled at the quad's top-left corner
    /// and (u1, v1) at its bottom-right. v counts down from the first stored row of the bitmap
    /// (row 0 of a glyph page, the top row of a picture), so it maps straight to GL's t when
    /// rows are uploaded in stored order.
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    /// Pixels outside this rectangle are not drawn (scissor). Always set; full screen by default.
    Rect clip;
};

/// The quads of one canvas sorting order, in draw order (first drawn first).
struct UiLayer {
    int sortingOrder = 0;
    std::vector<UiQuad> quads;
};

/// Everything the UI draws in one frame, over the 3D scene. Rebuilt every frame; valid until
/// the next frame's AfterLateUpdate. Do not keep pointers into it.
struct UiDrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    /// Layers in ascending sorting order (lowest drawn first).
    std::vector<UiLayer> layers;
    /// Atlas of the glyph pages that GlyphPage quads use; its pages carry version counters
    /// that change whenever their pixels do (re-upload then). nullptr when no text is drawn.
    const text::GlyphAtlas* atlas = nullptr;
    /// Resource paths of pictures ("Icons/Coin" is assets/Resources/Icons/Coin.png), indexed
    /// by UiTexture::id of Image quads. Stable for the life of the engine: an index once
    /// handed out always means the same path.
    std::vector<std::string> images;

    [[nodiscard]] std::size_t QuadCount() const {
        std::size_t n = 0;
        for (const auto& layer : layers)
            n += layer.quads.size();
        return n;
    }
};

/// The UI's draw list of the current frame, or nullptr when the engine has no UI.
[[nodiscard]] const UiDrawList* FindUiDrawList(Engine& engine);

}  // namespace engine::ui
