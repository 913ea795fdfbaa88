#include <algorithm>

#include <epoxy/gl.h>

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

}  // namespace

void GpuRenderer::ServeStreams() {
    Impl& s = *_impl;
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
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneReadFbo);
        if (s.sceneReadFbo == 0)
            glReadBuffer(GL_BACK);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        glBlitFramebuffer(cut[0], cut[1], cut[2], cut[3], 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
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
