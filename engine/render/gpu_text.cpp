// 3D text: names and labels laid out with the game font and drawn as glyph quads in the world.
#include <algorithm>
#include <optional>
#include <span>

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
// 3 + 2 + 4 + 4 + 4 + 1 = 18. The list emit appends per corner and the sizes table in DrawTexts
// must both add up to this, or the vertices are read out of step.
constexpr int kTextFloats = 18;  // position 3, uv 2, colour 4, outline colour 4, slot 4, width 1
/// The least em height, in pixels of the image drawn, at which a label with a minimum height
/// stays legible: below render scale 1 the minimum grows so that it is met.
constexpr float kLegibleRasterPixels = 12.0f;

}  // namespace

// Works in three passes. The first turns each active text into a TextInstance, from a cached
// layout where it can, and adds a LabelBox for those that ask for decluttering. The second lets
// labelLayout settle the boxes and has emit append quads to byPage. The third uploads and draws
// one page at a time.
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
    const Vec2 screen{static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    // Screen pixels per world unit at view depth 1; sizes are what the player sees, whatever
    // the render scale of the quality level.
    const float pixelsAtUnitDepth = camera->ProjectionMatrix()[1][1] * screen.y * 0.5f;
    // The limit is set in scene pixels but sizes here are window pixels: with a 1080 window and a
    // 540 scene, 12 becomes 24. A scene height of 0 counts as 1 to avoid dividing by zero.
    const float legible =
        kLegibleRasterPixels * screen.y / static_cast<float>(std::max(sceneHeight, 1));
    // Labels nearest to what the camera follows go first; without a followed target, nearest
    // to the eye.
    const std::optional<OcclusionFade>& fade = renderer.GetOcclusionFade();

    textInstances.clear();
    labelBoxes.clear();
    labelTexts.clear();
    for (const TextMesh* t : texts) {
        if (!t->IsActiveAndEnabled() || t->text.empty())
            continue;
        // Each TextInstance keeps a pointer to its entry while later texts may insert more, so
        // textLayouts must not move its elements. Entries not stamped with this frame are erased
        // once the quads are built, which includes those of disabled or emptied texts.
        TextLayoutCache& cache = textLayouts[t];
        cache.lastUsed = frame;
        // fontSize is not compared, as glyphs are laid out at kRasterPixels whatever the text's
        // size and scaled afterwards through unit.
        if (cache.text != t->text || cache.glyphs.empty()) {
            text::LayoutSettings settings;
            settings.pixelSize = kRasterPixels;
            settings.wrap = false;
            settings.horizontal = text::HorizontalAlign::Center;
            const text::TextLayout layout = text::LayoutText(font, t->text, settings);
            cache.text = t->text;
            cache.glyphs.clear();
            // Only x is tracked. Without a drawable glyph these start values would survive and
            // give a width of -2e9, so the centre and extent fall back to 0 across.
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
            cache.extent = {cache.glyphs.empty() ? 0.0f : hi.x - lo.x, layout.size.y};
        }
        const Transform& tr = t->GetTransform();
        const Vec3 scale = tr.LossyScale();
        // World units per raster pixel before the transform's scale: a fontSize of 0.6 gives
        // 0.0125.
        float unit = t->fontSize / kRasterPixels;
        TextInstance instance;
        instance.mesh = t;
        instance.layout = &cache;
        instance.origin = tr.Position();
        if (fade && fade->InFadedHierarchy(tr))
            instance.alpha = fade->hierarchyAlpha;
        const Vec4 clip = viewProjection * Vec4{instance.origin, 1.0f};
        const TextMesh::ScreenFit& fit = t->screenFit;
        // At or behind the eye plane the division by w has no usable result, so such a text keeps
        // its plain size and gets no label box.
        if (clip.w > 0.0f) {
            const float pixelsPerUnit = pixelsAtUnitDepth / clip.w;
            const float em = t->fontSize * scale.y * pixelsPerUnit;
            float wanted = em;
            // The minimum wins over the maximum. On a 1080 window with legible at 12, minHeight
            // 0.02 gives 21.6 pixels; a maxHeight of 0.01 would ask for 10.8 but is raised to
            // 21.6.
            const float least =
                fit.minHeight > 0.0f ? std::max(fit.minHeight * screen.y, legible) : 0.0f;
            if (fit.maxHeight > 0.0f)
                wanted = std::min(wanted, std::max(fit.maxHeight * screen.y, least));
            wanted = std::max(wanted, least);
            // One factor on unit scales width and height alike: em 10 and wanted 21.6 enlarge the
            // text 2.16 times. A zero em, from a zero fontSize or scale, skips the division.
            if (em > 0.0f)
                unit *= wanted / em;
            // World length of one window pixel at this depth, which lets emit turn a lift in
            // pixels into an offset along cameraUp.
            instance.liftUnit = 1.0f / pixelsPerUnit;
            if (fit.declutter) {
                const float pixelsPerRaster = wanted / kRasterPixels;
                LabelBox box;
                box.center = (Vec2{clip.x, clip.y} / clip.w * 0.5f + 0.5f) * screen;
                box.size = cache.extent * pixelsPerRaster;
                box.distance = fade ? glm::length(instance.origin - fade->target) : clip.w;
                box.priority = fit.priority;
                labelBoxes.push_back(box);
                // Must run before the push_back below, while size() is still this text's index.
                // Entries pair up with labelBoxes and rise in value, which the skipping loop after
                // Arrange depends on.
                labelTexts.push_back(static_cast<std::uint32_t>(textInstances.size()));
            }
        }
        instance.right = (t->faceCamera ? cameraRight : tr.Right()) * unit * scale.x;
        instance.up = (t->faceCamera ? cameraUp : tr.Up()) * unit * scale.y;
        textInstances.push_back(instance);
    }

    // Quads grouped by atlas page: one draw per page; within a page later quads cover earlier
    // ones, so the labels that won the layout are written last.
    std::unordered_map<int, std::vector<float>> byPage;
    auto emit = [&](const TextInstance& instance, float lift, float alpha) {
        const TextMesh* t = instance.mesh;
        const Vec3 origin = instance.origin + cameraUp * (lift * instance.liftUnit);
        const Color c{t->color.r * t->faceColor.r, t->color.g * t->faceColor.g,
                      t->color.b * t->faceColor.b,
                      t->color.a * t->faceColor.a * alpha * instance.alpha};
        const Color o = t->outlineColor;
        // outlineWidth is a fraction of the em: 0.1 gives 4.8 raster pixels. The quad and its
        // atlas window grow by the same pad, so the glyph keeps its size inside the larger quad.
        const float pad = std::max(t->outlineWidth, 0.0f) * kRasterPixels;
        const float uvPad = pad / pageSize;
        const float outlineAlpha = pad > 0.0f ? o.a * alpha * instance.alpha : 0.0f;
        const Vec2 center = instance.layout->center;
        for (const TextGlyph& g : instance.layout->glyphs) {
            std::vector<float>& out = byPage[g.page];
            const float x0 = g.rect.x - pad - center.x;
            const float x1 = g.rect.x + g.rect.z + pad - center.x;
            const float y0 = g.rect.y - pad - center.y;
            const float y1 = g.rect.y + g.rect.w + pad - center.y;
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
                const Vec3 p = origin + instance.right * k.x + instance.up * k.y;
                out.insert(out.end(), {p.x, p.y, p.z, k.u, k.v, c.r, c.g, c.b, c.a, o.r, o.g, o.b,
                                       outlineAlpha, g.uv.x, g.uv.y, g.uv.z, g.uv.w, uvPad});
            }
        }
    };
    const std::span<const std::uint32_t> drawOrder =
        labelLayout.Arrange(labelBoxes, labelPlacements);
    std::size_t nextLabel = 0;
    for (std::size_t i = 0; i < textInstances.size(); ++i) {
        // labelTexts is ascending, so one cursor is enough: with labels at 1 and 3 of four texts,
        // 0 and 2 are emitted here. Plain texts thus come before labels within a page.
        if (nextLabel < labelTexts.size() && labelTexts[nextLabel] == i) {
            ++nextLabel;  // drawn below, in layout order
            continue;
        }
        emit(textInstances[i], 0.0f, 1.0f);
    }
    for (const std::uint32_t label : drawOrder) {
        const LabelPlacement& placement = labelPlacements[label];
        if (placement.alpha > 0.0f)
            emit(textInstances[labelTexts[label]], placement.lift, placement.alpha);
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
            // Corners run round the quad from the lower left and it is split along 0-2; the second
            // quad gets 4, 5, 6, 4, 6, 7.
            streamIndexData.insert(streamIndexData.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindTexture(GL_TEXTURE_2D, GlyphPageTexture(&atlas, page));
        glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        // The element buffer binding is stored in the bound vertex array, so streamVao has to be
        // bound by now.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamIndexData.size() * sizeof(std::uint32_t)),
                     streamIndexData.data(), GL_STREAM_DRAW);
        const GLsizei stride = kTextFloats * sizeof(float);
        const GLint sizes[6] = {3, 2, 4, 4, 4, 1};
        std::size_t offset = 0;
        for (GLuint loc = 0; loc < 6; ++loc) {
            glEnableVertexAttribArray(loc);
            // Divisors and enabled arrays persist in streamVao, so they are set for each draw
            // rather than relied on.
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
