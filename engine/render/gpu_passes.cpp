// Particles, the UI draw list and the scene fader's overlay.
#include <epoxy/gl.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_fader.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gpu_state.hpp"
#include "engine/render/image.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace engine::render {
namespace {

// Three floats of position, one of size and four of colour; DrawParticles, PointAttributes and the
// point count all have to agree on this.
constexpr int kParticleFloats = 8;  // position, size, colour
constexpr int kUiVec4s = 5;         // rect, colour, uv, shape, border colour

// The pointers take the buffer bound to GL_ARRAY_BUFFER at the call and are stored in the bound
// vertex array, so both must be bound first. With 8 floats the stride is 32 bytes, with size at
// byte 12 and colour at byte 16.
void PointAttributes() {
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    // The vertex array is shared with other passes: DrawUiInstances leaves locations 0 to 4
    // enabled, and 3 and 4 would still be fetched here with its old layout.
    for (GLuint loc = 3; loc < 8; ++loc)
        glDisableVertexAttribArray(loc);
}

Vec4 ToVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// Gathers the particles of the matching systems into one vertex list per blend mode, alpha-blended
// first and additive second, so at most two draws serve all systems. Particles are not sorted by
// depth here.
void GpuRenderer::Impl::DrawParticles() {
    const auto& systems = renderer.ParticleSystems();
    if (systems.empty())
        return;
    std::vector<float>& data = streamVertices;
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        data.clear();
        for (const ParticleSystem* system : systems) {
            if (system->additive != additive || !system->IsActiveAndEnabled())
                continue;
            for (const auto& p : system->Particles()) {
                const Color c = system->ColorOf(p);
                data.insert(data.end(), {p.position.x, p.position.y, p.position.z,
                                         system->SizeOf(p), c.r, c.g, c.b, c.a});
            }
        }
        if (data.empty())
            continue;
        particles.Use();
        particles.Set("uViewProjection", viewProjection);
        const Camera* camera = renderer.MainCamera();
        // Element [1][1] of a perspective matrix is 1/tan(half the vertical field of view), and
        // half the scene height turns it into pixels: at 90 degrees and 1080 rows, 1 * 1080 * 0.5
        // = 540 pixels for a unit at distance 1. The scene's height counts, not the window's,
        // because the points are drawn at scene resolution.
        particles.Set("uPixelsPerUnit",
                      camera->ProjectionMatrix()[1][1] * static_cast<float>(sceneHeight) * 0.5f);
        particles.Set("uAdditive", additive ? 1 : 0);
        glEnable(GL_PROGRAM_POINT_SIZE);
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        PointAttributes();
        const auto count = static_cast<GLsizei>(data.size() / kParticleFloats);
        glDrawArrays(GL_POINTS, 0, count);
        CountDraw(static_cast<std::size_t>(count));
    }
    // DrawScene sets the alpha blend once for its blended passes, so it is put back here for the
    // one that follows.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Gives the texture of one atlas page, uploading it at first use and again when the page's version
// has changed. A page index outside the atlas gets the white texture.
std::uint32_t GpuRenderer::Impl::GlyphPageTexture(const void* atlasPointer, int page) {
    const auto& atlas = *static_cast<const text::GlyphAtlas*>(atlasPointer);
    const auto& pages = atlas.Pages();
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return whiteTexture;
    if (glyphPages.size() < pages.size())
        glyphPages.resize(pages.size());
    // The reference is taken after the resize, which may move the elements.
    gpu::GpuTexture& t = glyphPages[static_cast<std::size_t>(page)];
    const text::GlyphPage& source = pages[static_cast<std::size_t>(page)];
    if (!t.id || t.version != source.version) {
        if (!t.id) {
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Pages have one byte per pixel, so a row need not be a multiple of four bytes: with the
        // default alignment of 4, a page 10 wide would be read as 12 bytes a row and come out
        // skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source.width, source.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, source.pixels.data());
        t.version = source.version;
    }
    return t.id;
}

// Draws quads of five consecutive Vec4s as instances of a four-vertex strip, so the list's length
// must be a multiple of kUiVec4s. Scissor and blend state are the caller's.
void GpuRenderer::Impl::DrawUiInstances(const std::vector<Vec4>& instances, int kind,
                                        std::uint32_t texture) {
    if (instances.empty())
        return;
    ui.Use();
    ui.Set("uScreen", Vec2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
    ui.Set("uKind", kind);
    ui.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Vec4)),
                 instances.data(), GL_STREAM_DRAW);
    const GLsizei stride = kUiVec4s * sizeof(Vec4);
    for (GLuint loc = 0; loc < kUiVec4s; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(loc * sizeof(Vec4)));
        glVertexAttribDivisor(loc, 1);
    }
    for (GLuint loc = kUiVec4s; loc < 8; ++loc)
        glDisableVertexAttribArray(loc);
    const auto count = static_cast<GLsizei>(instances.size() / kUiVec4s);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    CountDraw(static_cast<std::size_t>(count) * 4);
    // Divisors stay in the shared vertex array; left at 1, they would make the particles' points
    // read a single vertex over and over.
    for (GLuint loc = 0; loc < kUiVec4s; ++loc)
        glVertexAttribDivisor(loc, 0);
}

// Joins consecutive quads with the same texture and clip into one draw, keeping the list's order
// so that later quads cover earlier ones. A change of either flushes what is gathered.
void GpuRenderer::Impl::DrawUi() {
    const ui::UiDrawList* list = ui::FindUiDrawList(renderer.GetEngine());
    if (!list || list->QuadCount() == 0)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    std::vector<Vec4> batch;
    ui::UiTexture batchTexture;
    Rect batchClip;
    auto flush = [&] {
        if (batch.empty())
            return;
        int kind = 0;
        std::uint32_t texture = whiteTexture;
        if (batchTexture.kind == ui::UiTextureKind::GlyphPage && list->atlas) {
            kind = 1;
            texture = GlyphPageTexture(list->atlas, static_cast<int>(batchTexture.id));
        } else if (batchTexture.kind == ui::UiTextureKind::Image) {
            kind = 2;
            // The entry is made before loading and stays even if the picture fails, with id 0;
            // later frames then draw the white texture without trying the file or logging again.
            auto [it, created] = uiImages.try_emplace(batchTexture.id);
            if (created && batchTexture.id < list->images.size()) {
                const std::string& path = list->images[batchTexture.id];
                try {
                    const Image image =
                        LoadPng(renderer.GetEngine().GetResources().ResourceFile(path, ".png"));
                    it->second.version = 1;
                    glGenTextures(1, &it->second.id);
                    glBindTexture(GL_TEXTURE_2D, it->second.id);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                                 GL_UNSIGNED_BYTE, image.rgba.data());
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                } catch (const std::exception& e) {
                    log::Warning(std::string("renderer: picture not drawn: ") + e.what());
                }
            }
            if (it->second.id)
                texture = it->second.id;
        }
        // An unseen frame keeps its one-pixel limit whatever the clip says. Negative clip sizes
        // become 0 because glScissor rejects them.
        if (unseen)
            glScissor(0, 0, 1, 1);
        else
            glScissor(static_cast<GLint>(batchClip.x), static_cast<GLint>(batchClip.y),
                      static_cast<GLsizei>(std::max(batchClip.width, 0.0f)),
                      static_cast<GLsizei>(std::max(batchClip.height, 0.0f)));
        DrawUiInstances(batch, kind, texture);
        batch.clear();
    };
    for (const ui::UiLayer& layer : list->layers)
        for (const ui::UiQuad& q : layer.quads) {
            // Flush while batchTexture and batchClip still describe the gathered quads; they are
            // overwritten just below.
            if (!batch.empty() && (!(q.texture == batchTexture) || !(q.clip == batchClip)))
                flush();
            batchTexture = q.texture;
            batchClip = q.clip;
            batch.insert(
                batch.end(),
                {Vec4{q.rect.x, q.rect.y, q.rect.width, q.rect.height}, ToVec4(q.color), q.uv,
                 Vec4{q.cornerRadius, q.borderWidth, q.softness, 0.0f}, ToVec4(q.borderColor)});
        }
    // The last run has no following quad to trigger its flush.
    flush();
    glDisable(GL_SCISSOR_TEST);
}

// Covers the whole window with the fader's colour, as one quad in DrawUi's layout; an alpha of 0
// or less costs no draw.
void GpuRenderer::Impl::DrawOverlay() {
    const SceneFader* fader = renderer.GetEngine().FindSubsystem<SceneFader>();
    if (!fader)
        return;
    const Color c = fader->Overlay();
    if (c.a <= 0.0f)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const std::vector<Vec4> quad{
        Vec4{0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
        ToVec4(c), Vec4{0.0f, 0.0f, 1.0f, 1.0f}, Vec4{0.0f, 0.0f, 0.0001f, 0.0f}, Vec4{0.0f}};
    DrawUiInstances(quad, 0, whiteTexture);
}

}  // namespace engine::render
