// 3D text: names and labels laid out with the game font and drawn as glyph quads in the world.
#include <epoxy/gl.h>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gpu_state.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/text/text_system.hpp"

namespace engine::render {
namespace {

/// Glyphs are rasterised at this em size and scaled to TextMesh::fontSize in the world.
constexpr float kRasterPixels = 48.0f;
constexpr int kTextFloats = 18;  // position 3, uv 2, colour 4, outline colour 4, slot 4, width 1

}  // namespace

void GpuRenderer::Impl::DrawTexts() {
    const auto& texts = renderer.TextMeshes();
    if (texts.empty())
        return;
    auto* textSystem = renderer.GetEngine().FindSubsystem<text::TextSystem>();
    const Camera* camera = renderer.MainCamera();
    if (!textSystem || !camera)
        return;
    text::Font& font = textSystem->DefaultFont();
    const text::GlyphAtlas& atlas = textSystem->Atlas();
    const float pageSize = static_cast<float>(atlas.PageSize());
    const Vec3 cameraRight = camera->GetTransform().Right();
    const Vec3 cameraUp = camera->GetTransform().Up();

    // Quads grouped by atlas page: one draw per page.
    std::unordered_map<int, std::vector<float>> byPage;
    for (const TextMesh* t : texts) {
        if (!t->IsActiveAndEnabled() || t->text.empty())
            continue;
        TextLayoutCache& cache = textLayouts[t];
        cache.lastUsed = frame;
        if (cache.text != t->text || cache.glyphs.empty()) {
            text::LayoutSettings settings;
            settings.pixelSize = kRasterPixels;
            settings.wrap = false;
            settings.horizontal = text::HorizontalAlign::Center;
            const text::TextLayout layout = text::LayoutText(font, t->text, settings);
            cache.text = t->text;
            cache.glyphs.clear();
            Vec2 lo{1e9f};
            Vec2 hi{-1e9f};
            for (const auto& g : layout.glyphs) {
                if (g.slot.page < 0)
                    continue;
                cache.glyphs.push_back({Vec4{g.rect.x, g.rect.y, g.rect.width, g.rect.height},
                                        g.slot.uv, g.slot.page});
                lo = glm::min(lo, Vec2{g.rect.x, 0.0f});
                hi = glm::max(hi, Vec2{g.rect.x + g.rect.width, 0.0f});
            }
            // Centred across the ink, and vertically on the line box.
            cache.center = {cache.glyphs.empty() ? 0.0f : (lo.x + hi.x) * 0.5f,
                            -layout.size.y * 0.5f};
        }
        const Transform& tr = t->GetTransform();
        const Vec3 scale = tr.LossyScale();
        const float unit = t->fontSize / kRasterPixels;
        const Vec3 right = (t->faceCamera ? cameraRight : tr.Right()) * unit * scale.x;
        const Vec3 up = (t->faceCamera ? cameraUp : tr.Up()) * unit * scale.y;
        const Vec3 origin = tr.Position();
        const Color c{t->color.r * t->faceColor.r, t->color.g * t->faceColor.g,
                      t->color.b * t->faceColor.b, t->color.a * t->faceColor.a};
        const Color o = t->outlineColor;
        const float pad = std::max(t->outlineWidth, 0.0f) * kRasterPixels;
        const float uvPad = pad / pageSize;
        for (const TextGlyph& g : cache.glyphs) {
            std::vector<float>& out = byPage[g.page];
            const float x0 = g.rect.x - pad - cache.center.x;
            const float x1 = g.rect.x + g.rect.z + pad - cache.center.x;
            const float y0 = g.rect.y - pad - cache.center.y;
            const float y1 = g.rect.y + g.rect.w + pad - cache.center.y;
            const float u0 = g.uv.x - uvPad;
            const float u1 = g.uv.z + uvPad;
            const float vTop = g.uv.y - uvPad;
            const float vBottom = g.uv.w + uvPad;
            const struct {
                float x, y, u, v;
            } corners[4] = {{x0, y0, u0, vBottom},
                            {x1, y0, u1, vBottom},
                            {x1, y1, u1, vTop},
                            {x0, y1, u0, vTop}};
            for (const auto& k : corners) {
                const Vec3 p = origin + right * k.x + up * k.y;
                out.insert(out.end(),
                           {p.x, p.y, p.z, k.u, k.v, c.r, c.g, c.b, c.a, o.r, o.g, o.b,
                            pad > 0.0f ? o.a : 0.0f, g.uv.x, g.uv.y, g.uv.z, g.uv.w, uvPad});
            }
        }
    }
    // Forget layouts of texts that are gone.
    std::erase_if(textLayouts,
                  [this](const auto& entry) { return entry.second.lastUsed != frame; });
    if (byPage.empty())
        return;

    text.Use();
    text.Set("uViewProjection", viewProjection);
    text.Set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(streamVao);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& [page, vertices] : byPage) {
        const std::size_t quads = vertices.size() / (kTextFloats * 4);
        streamIndexData.clear();
        for (std::uint32_t q = 0; q < quads; ++q) {
            const std::uint32_t b = q * 4;
            streamIndexData.insert(streamIndexData.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindTexture(GL_TEXTURE_2D, GlyphPageTexture(&atlas, page));
        glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamIndexData.size() * sizeof(std::uint32_t)),
                     streamIndexData.data(), GL_STREAM_DRAW);
        const GLsizei stride = kTextFloats * sizeof(float);
        const GLint sizes[6] = {3, 2, 4, 4, 4, 1};
        std::size_t offset = 0;
        for (GLuint loc = 0; loc < 6; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 0);
            glVertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[loc]);
        }
        for (GLuint loc = 6; loc < 8; ++loc)
            glDisableVertexAttribArray(loc);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(streamIndexData.size()), GL_UNSIGNED_INT,
                       nullptr);
        CountDraw(quads * 4);
    }
}

}  // namespace engine::render
