#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/gl_shaders.hpp"
#include "engine/render/gpu_renderer.hpp"
#include "engine/render/gpu_state.hpp"

namespace engine::render {
namespace gpu {

void StreamTarget::Release() {
    if (fbo)
        glDeleteFramebuffers(1, &fbo);
    if (color)
        glDeleteRenderbuffers(1, &color);
    if (pixelBuffer)
        glDeleteBuffers(1, &pixelBuffer);
    *this = StreamTarget{};
}

void WindowCut::Release() {
    if (texture)
        glDeleteTextures(1, &texture);
    *this = WindowCut{};
}

}  // namespace gpu

namespace {

GLsizeiptr Bytes(const gpu::StreamTarget& t) {
    return static_cast<GLsizeiptr>(t.width) * t.height * 4;
}

void Allocate(gpu::StreamTarget& t, int width, int height) {
    t.Release();
    t.width = width;
    t.height = height;
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glGenBuffers(1, &t.pixelBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, t.pixelBuffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, Bytes(t), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void Deliver(gpu::StreamTarget& t, CaptureStream& stream) {
    if (!t.read)
        return;
    t.read = false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, t.pixelBuffer);
    const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, Bytes(t), GL_MAP_READ_BIT);
    if (pixels) {
        stream.Deliver(static_cast<const std::uint8_t*>(pixels), t.width, t.height);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void Read(gpu::StreamTarget& t) {
    if (!t.scaled)
        return;
    t.scaled = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, t.pixelBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    t.read = true;
}

/// The centre of the source with the target's aspect, so a square GIF of a wide view is cut,
/// not squeezed.
void CentreCut(int sourceWidth, int sourceHeight, int width, int height, GLint out[4]) {
    const double target = static_cast<double>(width) / height;
    int w = sourceWidth;
    int h = sourceHeight;
    if (static_cast<double>(sourceWidth) / sourceHeight > target)
        w = std::max(1, static_cast<int>(sourceHeight * target + 0.5));
    else
        h = std::max(1, static_cast<int>(sourceWidth / target + 0.5));
    out[0] = (sourceWidth - w) / 2;
    out[1] = (sourceHeight - h) / 2;
    out[2] = out[0] + w;
    out[3] = out[1] + h;
}

/// Where the finished 3D view can be sampled: a texture, or none when the scene was drawn
/// straight into the window.
struct SceneSource {
    GLuint texture = 0;
    int samples = 0;
    int width = 0;
    int height = 0;
};

/// The cut of the window copied into a texture of its own size, without a shader: the caller
/// scales that copy like any scene texture.
SceneSource CopyWindowCut(gpu::WindowCut& copy, const GLint cut[4]) {
    const int width = cut[2] - cut[0];
    const int height = cut[3] - cut[1];
    glActiveTexture(GL_TEXTURE0);
    if (!copy.texture)
        glGenTextures(1, &copy.texture);
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    if (copy.width != width || copy.height != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        copy.width = width;
        copy.height = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cut[0], cut[1], width, height);
    return {copy.texture, 0, width, height};
}

using ScalePrograms = std::unordered_map<int, std::unique_ptr<gpu::Program>>;

gpu::Program& CaptureScaleProgram(ScalePrograms& programs, int samples, bool& compiled) {
    std::unique_ptr<gpu::Program>& program = programs[samples];
    if (!program) {
        const std::string fragment = "#version 330 core\n#define SAMPLES " +
                                     std::to_string(samples) +
                                     std::string(shaders::kCaptureScaleFragment);
        program =
            std::make_unique<gpu::Program>(shaders::kResolveVertex, fragment, "capture scale");
        compiled = true;
    }
    return *program;
}

/// The cut of `source` (from `origin`, `size` source pixels) drawn over the whole target
/// with a linear filter: one full-screen triangle, so the driver builds nothing of its own.
void Scale(gpu::Program& program, const SceneSource& source, const GLint origin[2],
           const GLint size[2], const gpu::StreamTarget& t, GLuint vao) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    program.Use();
    program.Set("uScene", 0);
    program.Set("uCut", Vec4{static_cast<float>(origin[0]), static_cast<float>(origin[1]),
                             static_cast<float>(size[0]) / static_cast<float>(t.width),
                             static_cast<float>(size[1]) / static_cast<float>(t.height)});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(source.samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, source.texture);
    glBindVertexArray(vao);
    for (GLuint loc = 0; loc < 8; ++loc)
        glDisableVertexAttribArray(loc);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

SceneSource FinishedScene(GLuint readFbo, const gpu::RenderTarget& scene,
                          const gpu::RenderTarget& resolved) {
    if (readFbo != 0) {
        const gpu::RenderTarget& t = readFbo == resolved.fbo ? resolved : scene;
        return {t.color, 0, t.width, t.height};
    }
    if (scene.fbo != 0)  // multisampled, resolved into the window
        return {scene.color, scene.samples, scene.width, scene.height};
    return {};
}

}  // namespace

void GpuRenderer::ServeStreams() {
    Impl& s = *_impl;
    const SceneSource scene = FinishedScene(s.sceneReadFbo, s.scene, s.resolved);
    for (CaptureStream* stream : s.renderer.Streams()) {
        gpu::StreamTarget& t = s.streamTargets[stream];
        Deliver(t, *stream);
        Read(t);
        if (!stream->WantsFrame())
            continue;
        const int width = std::max(stream->Width(), 1);
        const int height = std::max(stream->Height(), 1);
        if (t.width != width || t.height != height)
            Allocate(t, width, height);
        GLint cut[4];
        CentreCut(s.sceneWidth, s.sceneHeight, width, height, cut);
        const GLint size[2] = {cut[2] - cut[0], cut[3] - cut[1]};
        gpu::Program& program =
            CaptureScaleProgram(s.captureScale, scene.samples, s.compiledThisFrame);
        if (scene.texture) {
            Scale(program, scene, cut, size, t, s.streamVao);
        } else {
            const GLint origin[2] = {0, 0};
            Scale(program, CopyWindowCut(s.windowCut, cut), origin, size, t, s.streamVao);
        }
        t.scaled = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GpuRenderer::ForgetStream(const CaptureStream& stream) {
    Impl& s = *_impl;
    const auto found = s.streamTargets.find(&stream);
    if (found == s.streamTargets.end())
        return;
    found->second.Release();
    s.streamTargets.erase(found);
}

}  // namespace engine::render
