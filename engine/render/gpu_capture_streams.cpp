#include <algorithm>
#include <memory>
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
};

using ScalePrograms = std::unordered_map<int, std::unique_ptr<gpu::Program>>;

gpu::Program& CaptureScaleProgram(ScalePrograms& programs, int samples, bool& compiled) {
    std::unique_ptr<gpu::Program>& program = programs[samples];
    if (!program) {
        program = gpu::FullScreenProgram(shaders::kCaptureScaleFragment, samples, "capture scale");
        compiled = true;
    }
    return *program;
}

/// The cut of `source` (from `origin`, `size` source pixels) drawn over the whole target
/// with a linear filter: one full-screen triangle, so the driver builds nothing of its own.
/// `onePixel` draws only the target's first pixel.
void Scale(gpu::Program& program, const SceneSource& source, const GLint origin[2],
           const GLint size[2], const gpu::StreamTarget& t, GLuint vao, bool onePixel = false) {
    program.Use();
    program.Set("uScene", 0);
    program.Set("uCut", Vec4{static_cast<float>(origin[0]), static_cast<float>(origin[1]),
                             static_cast<float>(size[0]) / static_cast<float>(t.width),
                             static_cast<float>(size[1]) / static_cast<float>(t.height)});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(source.samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, source.texture);
    gpu::DrawFullScreenTriangle(t.fbo, t.width, t.height, vao, onePixel);
}

/// The window cannot be sampled, and a copy of it into a texture is a blit in the driver too.
void BlitFromWindow(const GLint cut[4], const gpu::StreamTarget& t, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(cut[0], cut[1], cut[2], cut[3], 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
}

SceneSource FinishedScene(GLuint readFbo, const gpu::RenderTarget& scene,
                          const gpu::RenderTarget& resolved) {
    if (readFbo != 0) {
        const gpu::RenderTarget& t = readFbo == resolved.fbo ? resolved : scene;
        return {t.color, 0};
    }
    if (scene.fbo != 0)  // multisampled, resolved into the window
        return {scene.color, scene.samples};
    return {};
}

/// The first scaling of a process costs its frame what the driver builds for it: a blit's
/// shader, which the driver's disk cache never keeps (25–40 ms on llvmpipe), or our program's
/// link and first draw (several ms). Done ahead in two steps, a frame each, while streams are
/// served but none records yet (the menu, before a match starts recording): the program's
/// link, then one pixel scaled from the scene as it is drawn now. Not in the first frames a
/// stream is served: those are a process's boot, unseen but what its start waits for.
constexpr int kWarmAfterFrames = 120;

void WarmStep(int& step, ScalePrograms& programs, bool& compiled, const SceneSource& scene,
              const gpu::StreamTarget& t, GLuint vao) {
    if (step == 0) {
        CaptureScaleProgram(programs, 0, compiled);
    } else if (scene.texture) {
        const GLint origin[2] = {0, 0};
        const GLint size[2] = {t.width, t.height};
        Scale(CaptureScaleProgram(programs, scene.samples, compiled), scene, origin, size, t, vao,
              true);
    } else {
        const GLint cut[4] = {0, 0, 2, 2};  // scaled, as a capture is, into one pixel
        BlitFromWindow(cut, t, 1, 1);
    }
    ++step;
}

}  // namespace

void GpuRenderer::ServeStreams() {
    Impl& s = *_impl;
    const SceneSource scene = FinishedScene(s.sceneReadFbo, s.scene, s.resolved);
    for (CaptureStream* stream : s.renderer.Streams()) {
        gpu::StreamTarget& t = s.streamTargets[stream];
        Deliver(t, *stream);
        Read(t);
        const bool wanted = stream->WantsFrame();
        if (!wanted && (s.captureWarmStep >= 2 || ++s.captureWaitedFrames <= kWarmAfterFrames))
            continue;
        const int width = std::max(stream->Width(), 1);
        const int height = std::max(stream->Height(), 1);
        if (t.width != width || t.height != height)
            Allocate(t, width, height);
        if (!wanted) {
            WarmStep(s.captureWarmStep, s.captureScale, s.compiledThisFrame, scene, t, s.streamVao);
            continue;
        }
        GLint cut[4];
        CentreCut(s.sceneWidth, s.sceneHeight, width, height, cut);
        const GLint size[2] = {cut[2] - cut[0], cut[3] - cut[1]};
        if (scene.texture) {
            Scale(CaptureScaleProgram(s.captureScale, scene.samples, s.compiledThisFrame), scene,
                  cut, size, t, s.streamVao);
        } else {
            BlitFromWindow(cut, t, width, height);
        }
        t.scaled = true;
        s.captureWarmStep = 2;  // built by the capture itself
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
