/*
 * Draws a frame: the 3D scene into an offscreen target or straight into the window, then its copy
 * to the window, the UI and the overlay. DrawFrame leads: it picks the setup, uploads the render
 * queue's instances, warms at most one step of a coming setup, runs DrawScene's passes and
 * resolves or stretches the result. Caches turn geometry and textures into GL objects on demand
 * and drop them after long disuse. A changed setup is prepared over several frames in `pending`
 * while the old one is still drawn. CaptureScene reads what DrawFrame recorded as the finished
 * scene, so it needs a drawn frame first.
 */
#include "engine/render/gpu_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_shaders.hpp"
#include "engine/render/gpu_state.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/water_in_fog_range.hpp"
#include "engine/render/water_surface.hpp"
#include "engine/render/window.hpp"

namespace engine::render {
namespace {

// A 64-byte matrix, 16 bytes of colour and 16 of uv transform make 96; padding would shift the
// offsets that DrawMeshes hands to GL.
static_assert(sizeof(InstanceData) == 96, "instance attributes assume a packed layout");

constexpr int kInstanceFirstLocation = 3;  // model columns 3-6, colour 7, uv transform 8
// DrawFrame sweeps every 300th frame and an entry goes when more than 600 have passed, so it is
// dropped 601 to 900 frames after its last use.
constexpr std::uint64_t kEvictAfterFrames = 600;

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

GLuint CreateTexture2D(const Image& image, TextureFilter filter, TextureWrap wrap) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    const GLint f = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // There are no mipmaps, so the default mipmapped minification would leave the texture
    // incomplete; the filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    return id;
}

// Once the programs of a frame are linked, the compiler's built-in function library (6.6 MB of
// heap on Mesa, made at the first compile) is let go, and what comes next (the scene, the level)
// reuses its memory instead of growing the peak. A later compile makes it anew.
void ReleaseShaderCompiler() {
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

}  // namespace

// Construction -----------------------------------------------------------------------------------

GpuRenderer::Impl::Impl(Renderer& r)
    : renderer(r),
      water(shaders::kWaterVertex, shaders::kWaterFragment, "water"),
      particles(shaders::kParticleVertex, shaders::kParticleFragment, "particles"),
      text(shaders::kTextVertex, shaders::kTextFragment, "text"),
      ui(shaders::kUiVertex, shaders::kUiFragment, "ui"),
      sky(shaders::kSkyVertex, shaders::kSkyFragment, "sky") {
    ReleaseShaderCompiler();
    Image white{1, 1, {255, 255, 255, 255}};
    whiteTexture = CreateTexture2D(white, TextureFilter::Point, TextureWrap::Repeat);
    glGenBuffers(1, &instanceBuffer);
    // Shared by the passes that stream their vertices. It starts with no attributes: a user sets
    // its own pointers and disables the locations it leaves unused.
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamBuffer);
    glGenBuffers(1, &streamIndices);
}

// GL ignores the name 0 in delete calls, so entries that were never filled, such as a UI picture
// that failed to load, need no check. The programs free themselves through their own destructors,
// and a GL context must still be current for both.
GpuRenderer::Impl::~Impl() {
    for (auto* cache : {&geometries, &ownMeshes})
        for (auto& [id, g] : *cache) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
    for (auto& [id, t] : textures)
        glDeleteTextures(1, &t.id);
    for (auto& t : glyphPages)
        glDeleteTextures(1, &t.id);
    for (auto& [id, t] : uiImages)
        glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamBuffer);
    glDeleteBuffers(1, &streamIndices);
    if (captureFbo)
        glDeleteFramebuffers(1, &captureFbo);
    if (captureColor)
        glDeleteRenderbuffers(1, &captureColor);
    for (auto& [stream, target] : streamTargets)
        target.Release();
    scene.Release();
    resolved.Release();
    pending.Release();
}

GpuRenderer::GpuRenderer(Renderer& renderer) : _impl(std::make_unique<Impl>(renderer)) {}
GpuRenderer::~GpuRenderer() = default;

// Caches -----------------------------------------------------------------------------------------

gpu::GpuGeometry& GpuRenderer::Impl::GeometryFor(const MeshGeometry& g, const Mesh* own) {
    // A mesh with its own uvs is cached under the mesh's id, shared geometry under the geometry's;
    // two maps keep equal numbers of the two kinds apart.
    auto& cache = own ? ownMeshes : geometries;
    const std::uint64_t key = own ? own->Id() : g.id;
    auto [it, created] = cache.try_emplace(key);
    gpu::GpuGeometry& gpuGeometry = it->second;
    gpuGeometry.lastUsed = frame;
    // Uvs are the part whose change is tracked. Positions, normals or indices changed under a
    // cached id do not by themselves cause an upload.
    const bool stale = own && gpuGeometry.uvVersion != own->UvVersion();
    if (!created && !stale)
        return gpuGeometry;
    // Interleaved position, normal, uv.
    const std::vector<Vec2>& uvs = own ? own->UVs() : g.uvs;
    std::vector<float> vertices;
    vertices.reserve(g.positions.size() * 8);
    // Normals and uvs are read at the position's index, so both lists must be at least as long as
    // the positions.
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        const Vec3 p = g.positions[i];
        const Vec3 n = g.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uvs[i].x, uvs[i].y});
    }
    if (created) {
        glGenVertexArrays(1, &gpuGeometry.vao);
        glGenBuffers(1, &gpuGeometry.vbo);
        glGenBuffers(1, &gpuGeometry.ibo);
        glBindVertexArray(gpuGeometry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpuGeometry.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        // Enabled once here, but without pointers: DrawMeshes points them at the batch's part of
        // the instance buffer before it draws.
        for (GLuint loc = kInstanceFirstLocation; loc < kInstanceFirstLocation + 6; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        // The index buffer binding is part of the vertex array's state, so the array must be bound
        // here; drawing then needs the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpuGeometry.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)),
                     g.indices.data(), GL_STATIC_DRAW);
        gpuGeometry.indexCount = static_cast<int>(g.indices.size());
        gpuGeometry.vertexCount = static_cast<int>(g.positions.size());
    } else {
        // The vertex count must be unchanged, since the buffer keeps its size. The whole
        // interleaved list is rewritten, as uvs sit between the other values.
        glBindBuffer(GL_ARRAY_BUFFER, gpuGeometry.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data());
    }
    if (own)
        gpuGeometry.uvVersion = own->UvVersion();
    return gpuGeometry;
}

// Gives the GL texture of `t`, or the white one for null or an empty image, and marks a cached one
// as used this frame so that EvictUnused keeps it.
std::uint32_t GpuRenderer::Impl::TextureFor(const Texture* t) {
    if (!t || t->GetImage().Empty())
        return whiteTexture;
    auto [it, created] = textures.try_emplace(t->Id());
    gpu::GpuTexture& gt = it->second;
    gt.lastUsed = frame;
    if (created || gt.version != t->Version()) {
        // A new version may differ in size, filter or wrap, so the texture is made anew rather
        // than updated in place.
        if (gt.id)
            glDeleteTextures(1, &gt.id);
        gt.id = CreateTexture2D(t->GetImage(), t->Filter(), t->Wrap());
        gt.version = t->Version();
    }
    return gt.id;
}

// Frees geometry and textures that no draw has asked for lately; one needed again later is simply
// uploaded anew. Glyph pages and UI pictures are not swept here.
void GpuRenderer::Impl::EvictUnused() {
    auto evict = [this](auto& cache, auto release) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                release(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    auto releaseGeometry = [](gpu::GpuGeometry& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    };
    evict(ownMeshes, releaseGeometry);
    evict(geometries, releaseGeometry);
    evict(textures, [](gpu::GpuTexture& t) { glDeleteTextures(1, &t.id); });
}

// Targets ----------------------------------------------------------------------------------------

namespace {

// First half of making a target: the framebuffer and its colour. FinishTarget adds the depth;
// ChooseSetup runs the two in different frames, so all that the second half needs is kept in `t`.
// Old GL names in `t` are overwritten, so it must be released before.
void BeginTarget(gpu::RenderTarget& t, int width, int height, int samples, bool depthTexture) {
    t.width = width;
    t.height = height;
    t.samples = samples;
    // A multisampled target gets a renderbuffer for depth even if a depth texture is asked for:
    // with 4 samples and depthTexture true this is false.
    t.depthTexture = depthTexture && samples == 0;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 0) {
        // A texture, not a renderbuffer: the window's copy of it is our own resolve program.
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, t.color);
        // GL_TRUE asks for fixed sample locations, which GL requires of a multisampled texture
        // that shares a framebuffer with a renderbuffer, as the depth is here; otherwise the
        // framebuffer is incomplete.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height,
                                GL_TRUE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               t.color, 0);
    } else {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
}

void FinishTarget(gpu::RenderTarget& t, bool depth) {
    const int width = t.width;
    const int height = t.height;
    const int samples = t.samples;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (t.depthTexture) {
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    } else if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                             height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("renderer: the offscreen scene target is incomplete");
}

/// `depth` false makes a colour-only target (what a multisampled scene resolves into when
/// nothing samples its depth).
void CreateTarget(gpu::RenderTarget& t, int width, int height, int samples, bool depthTexture,
                  bool depth = true) {
    BeginTarget(t, width, height, samples, depthTexture);
    FinishTarget(t, depth);
}

}  // namespace

// Makes `scene` and `resolved` fit the setup drawn this frame, leaving matching ones alone. After
// ChooseSetup has moved `pending` into `scene` it matches already, so that allocation does not
// fall into this frame.
void GpuRenderer::Impl::EnsureTargets(int width, int height, int samples, bool depthTexture,
                                      bool direct) {
    if (direct) {
        scene.Release();
        resolved.Release();
        return;
    }
    // The depth flag is compared the way BeginTarget stores it. With 4 samples and a depth texture
    // wanted, the target holds false; compared with plain true it would be rebuilt every frame.
    const bool sceneMatches = scene.fbo && scene.width == width && scene.height == height &&
                              scene.samples == samples &&
                              scene.depthTexture == (depthTexture && samples == 0);
    if (!sceneMatches) {
        scene.Release();
        CreateTarget(scene, width, height, samples, depthTexture);
    }
    if (ResolvesToWindow(width, height, samples, depthTexture)) {
        resolved.Release();
    } else if (samples > 0) {
        // A multisampled scene that cannot go straight to the window needs a single-sample copy of
        // the same size first. It gets depth just when a depth texture is wanted.
        const bool resolvedMatches = resolved.fbo && resolved.width == width &&
                                     resolved.height == height &&
                                     resolved.depthTexture == depthTexture;
        if (!resolvedMatches) {
            resolved.Release();
            CreateTarget(resolved, width, height, 0, depthTexture, depthTexture);
        }
    } else {
        resolved.Release();
    }
}

// Gives the setup to draw with now, and moves a change of setup one step ahead per call. Until the
// last step the old setup is returned; the new target is created, cleared and warmed in `pending`
// meanwhile. Wanting the drawn setup again drops the unfinished one.
GpuRenderer::Impl::SceneSetup GpuRenderer::Impl::ChooseSetup(const SceneSetup& wanted) {
    warmStep = -1;
    if (!drawnSetup || *drawnSetup == wanted || (drawnSetup->direct && wanted.direct)) {
        // The first frame makes what it needs at once; an unchanged setup needs nothing, nor
        // does drawing straight into a window that has changed size.
        pending.Release();
        pendingStep = -1;
        drawnSetup = wanted;
        return wanted;
    }
    // A wish that changes midway, such as a window still being resized, starts over with a new
    // target.
    if (pendingStep < 0 || !(pendingSetup == wanted)) {
        pending.Release();
        pendingSetup = wanted;
        pendingStep = wanted.direct ? kCreateSteps : 0;  // the window needs no target
    }
    if (pendingStep == 0) {
        BeginTarget(pending, wanted.width, wanted.height, wanted.samples, wanted.depthTexture);
        ++pendingStep;
    } else if (pendingStep == 1) {
        FinishTarget(pending, true);
        ++pendingStep;
    } else if (pendingStep == 2) {
        glBindFramebuffer(GL_FRAMEBUFFER, pending.fbo);
        // glClear leaves depth alone while the depth mask is off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++pendingStep;
    } else if (pendingStep < kCreateSteps + kWarmSteps) {
        warmStep = pendingStep - kCreateSteps;  // a frame of its own, apart from the clear's
        ++pendingStep;
    } else {
        if (!wanted.direct) {
            scene.Release();
            // The GL names change owner: `pending` is reset without Release, which would delete
            // what `scene` now holds.
            scene = pending;
            pending = gpu::RenderTarget{};
        }
        pendingStep = -1;
        drawnSetup = wanted;
        return wanted;
    }
    return *drawnSetup;
}

// Draws one small part of the frame into the coming target, so that program builds and first draws
// are spread over frames. With N shadings, step 0 is the clear, 1 to N opaque meshes, N+1 and N+2
// water and sky, N+3 to 2N+2 transparent meshes, 2N+3 and 2N+4 particles and texts, and the rest
// go to WarmCopy.
void GpuRenderer::Impl::WarmStep(int step, const Camera& camera) {
    constexpr int kShadings = MeshShading::kCount;
    int pass = 0;
    warmShading = 0;
    if (step == 0) {
        pass = kPassCount;  // no pass: the first draw into the target, its clear, on its own
    } else if (--step < kShadings) {
        warmShading = step;
    } else if (step < kShadings + 2) {
        pass = step - kShadings + 1;  // water, sky
    } else if (step < 2 * kShadings + 2) {
        pass = 3;
        warmShading = step - kShadings - 2;
    } else if (step < 2 * kShadings + 4) {
        pass = step - 2 * kShadings + 2;  // particles, texts
    } else {
        WarmCopy(step - 2 * kShadings - 4);
        return;
    }
    // Warm draws are counted like real ones, so the statistics are put back afterwards.
    const FrameStats kept = stats;
    glBindFramebuffer(GL_FRAMEBUFFER, pendingSetup.direct ? 0 : pending.fbo);
    glViewport(0, 0, pendingSetup.width, pendingSetup.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);  // the frame drawn the old way covers this pixel of the window
    glDepthMask(GL_TRUE);
    // Limits DrawMeshes to batches of warmShading and to one instance per batch.
    warming = true;
    DrawScene(camera, pass);
    warming = false;
    glDisable(GL_SCISSOR_TEST);
    stats = kept;
}

// Warms the last copy to the window, in the form the coming setup will use: a blit, done in the
// final step alone, or the resolve program, built in step 0 and drawn as one pixel after it.
void GpuRenderer::Impl::WarmCopy(int step) {
    if (pendingSetup.direct)
        return;
    if (!ResolvesToWindow(pending.width, pending.height, pending.samples,
                          pendingSetup.depthTexture)) {
        if (step == kCopySteps - 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, pending.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        return;
    }
    if (step == 0)
        UseResolveProgram(pending.samples);  // compiled and linked, nothing drawn yet
    else
        ResolveToWindow(pending, true);
}

void GpuRenderer::Impl::UseResolveProgram(int samples) {
    // One program is kept, for one sample count, because the count is compiled into its source;
    // another count replaces it.
    if (!resolve || resolveSamples != samples) {
        resolve = gpu::FullScreenProgram(shaders::kResolveFragment, samples, "resolve");
        resolveSamples = samples;
        compiledThisFrame = true;
    }
    resolve->Use();
    resolve->Set("uScene", 0);
}

// An unseen frame still runs its passes but is limited to one pixel, which also holds for clears
// and blits. Passes that change or disable the scissor test make it necessary to call this again.
void GpuRenderer::Impl::ScissorIfUnseen() const {
    if (unseen) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Draws the multisampled `source` over the window at the source's own size, so it fits when the
// two are equal. Depth test, blending, culling and scissor are off afterwards.
void GpuRenderer::Impl::ResolveToWindow(const gpu::RenderTarget& source, bool onePixel) {
    UseResolveProgram(source.samples);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, source.color);
    gpu::DrawFullScreenTriangle(0, source.width, source.height, streamVao, onePixel);
}

// Frame ------------------------------------------------------------------------------------------

FrameStats GpuRenderer::DrawFrame(Window& window, bool unseen,
                                  const std::function<void()>& afterScene) {
    Impl& s = *_impl;
    ++s.frame;
    s.unseen = unseen;
    s.stats = FrameStats{};
    s.windowWidth = std::max(window.DrawableWidth(), 1);
    s.windowHeight = std::max(window.DrawableHeight(), 1);
    const Camera* camera = s.renderer.MainCamera();
    const QualityLevel& quality = s.renderer.Quality().Current();
    const bool depthTexture = camera && camera->depthTextureMode != DepthTextureMode::None;
    const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    Impl::SceneSetup wanted;
    wanted.samples = quality.msaaSamples;
    wanted.depthTexture = depthTexture;
    // The window serves as target if nothing needs an offscreen image: no scaling, no
    // multisampling and no depth to sample.
    wanted.direct = scale >= 0.999f && wanted.samples == 0 && !depthTexture;
    wanted.width = std::max(1, static_cast<int>(std::lround(s.windowWidth * scale)));
    wanted.height = std::max(1, static_cast<int>(std::lround(s.windowHeight * scale)));
    const Impl::SceneSetup setup = s.ChooseSetup(wanted);
    const int samples = setup.samples;
    const bool direct = setup.direct;
    // From the chosen setup, not the wanted one: during a change the scene keeps its old size, and
    // the final blit can stretch it to the window.
    s.sceneWidth = setup.width;
    s.sceneHeight = setup.height;
    if (camera) {
        const RenderQueue& queue = s.renderer.BuildQueue();
        s.frameQueue = &queue;
        s.stats.culled = static_cast<int>(queue.CulledCount());
        const auto& instances = queue.Instances();
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
        if (s.warmStep >= 0)
            s.WarmStep(s.warmStep, *camera);
    }
    s.EnsureTargets(s.sceneWidth, s.sceneHeight, samples, setup.depthTexture, direct);

    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : s.scene.fbo);
    glViewport(0, 0, s.sceneWidth, s.sceneHeight);
    s.ScissorIfUnseen();
    glDepthMask(GL_TRUE);
    if (camera) {
        s.DrawScene(*camera);
    } else {
        glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // 0 means the window's back buffer; CaptureScene and ServeStreams find the finished scene
    // through this value.
    s.sceneReadFbo = 0;
    if (!direct) {
        GLuint source = s.scene.fbo;
        if (s.ResolvesToWindow(s.sceneWidth, s.sceneHeight, samples, setup.depthTexture)) {
            // A multisampled scene of the window's size resolves straight into the window:
            // no second full-screen copy, and no single-sample target to keep.
            s.ResolveToWindow(s.scene, s.unseen);
            ++s.stats.drawCalls;
            s.sceneReadFbo = 0;
        } else {
            if (samples > 0) {
                // GL cannot stretch a multisampled source, so the samples are resolved at equal
                // size first and the single-sample result is scaled to the window below.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolved.fbo);
                glBlitFramebuffer(0, 0, s.sceneWidth, s.sceneHeight, 0, 0, s.sceneWidth,
                                  s.sceneHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                source = s.resolved.fbo;
            }
            s.ScissorIfUnseen();
            s.sceneReadFbo = source;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, s.sceneWidth, s.sceneHeight, 0, 0, s.windowWidth,
                              s.windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            ++s.stats.drawCalls;
        }
    } else {
        s.sceneWidth = s.windowWidth;
        s.sceneHeight = s.windowHeight;
    }
    // Runs before the UI and the overlay, so a capture made here holds the scene alone even when
    // it is read from the back buffer.
    if (afterScene)
        afterScene();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.windowWidth, s.windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    s.ScissorIfUnseen();
    s.DrawUi();
    // DrawUi can end with the scissor test off, so an unseen frame needs its limit back for the
    // overlay.
    s.ScissorIfUnseen();
    s.DrawOverlay();
    glDisable(GL_SCISSOR_TEST);
    if (s.frame % 300 == 0)
        s.EvictUnused();
    if (s.compiledThisFrame) {
        ReleaseShaderCompiler();
        s.compiledThisFrame = false;
    }
    return s.stats;
}

// Scales the last drawn scene into a renderbuffer, reads it back and returns it with the top row
// first. The whole scene is stretched to the asked size, so its aspect can change. The read waits
// for the GPU.
Image GpuRenderer::CaptureScene(int width, int height) {
    Impl& s = *_impl;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!s.captureFbo)
        glGenFramebuffers(1, &s.captureFbo);
    if (!s.captureColor)
        glGenRenderbuffers(1, &s.captureColor);
    glBindRenderbuffer(GL_RENDERBUFFER, s.captureColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.captureFbo);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              s.captureColor);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneReadFbo);
    if (s.sceneReadFbo == 0)
        glReadBuffer(GL_BACK);
    glBlitFramebuffer(0, 0, s.sceneWidth, s.sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.captureFbo);
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first. Swapping rows from both ends turns the image over: with
    // height 5, rows 0 and 4, then 1 and 3 change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                         image.rgba.begin() + (height - 1 - y) * row);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

// Scene passes -----------------------------------------------------------------------------------

void GpuRenderer::Impl::SetLightUniforms(gpu::Program& p, const Camera& camera) {
    // Without a light, the defaults below give a plain white one from above. `p` must be in use,
    // and `eye` and `viewProjection` must hold this scene's values, which DrawScene sets first.
    const DirectionalLight* light = renderer.Light();
    Vec3 direction = glm::normalize(Vec3{0.3f, -1.0f, 0.4f});
    Vec3 color{1.0f};
    Vec3 sky{0.5f, 0.55f, 0.65f};
    Vec3 ground{0.3f, 0.3f, 0.3f};
    if (light) {
        direction = glm::normalize(light->Direction());
        color = Rgb(light->color) * light->intensity;
        sky = Rgb(light->ambientSky);
        ground = Rgb(light->ambientGround);
    }
    p.Set("uEye", eye);
    p.Set("uLightDirection", direction);
    p.Set("uLightColor", color);
    p.Set("uAmbientSky", sky);
    p.Set("uAmbientGround", ground);
    p.Set("uFogColor", Rgb(camera.fogColor));
    p.Set("uFog", Vec2{camera.fogStart, camera.fogEnd});
    p.Set("uViewProjection", viewProjection);
}

// Draws the passes in order: opaque meshes, water, sky, then with blending on and depth writes off
// transparent meshes, particles and texts. A negative onlyPass draws them all; otherwise one is
// drawn, or none if the number fits no pass, though the clear is still done.
void GpuRenderer::Impl::DrawScene(const Camera& camera, int onlyPass) {
    auto wanted = [onlyPass](int pass) { return onlyPass < 0 || onlyPass == pass; };
    view = camera.ViewMatrix();
    viewProjection = camera.ProjectionMatrix() * view;
    eye = camera.GetTransform().Position();
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    const RenderQueue& queue = *frameQueue;  // built and uploaded by DrawFrame
    // A new number makes UseMeshProgram set the uniforms again, also between a warm step and the
    // real scene of one frame.
    ++scenePass;
    sceneCamera = &camera;
    if (wanted(0))
        DrawMeshes(false, queue);
    if (wanted(1))
        DrawWaters();
    if (wanted(2))
        DrawSky(camera);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque depth but do not write it, so they cannot
    // hide one another.
    glDepthMask(GL_FALSE);
    if (wanted(3))
        DrawMeshes(true, queue);
    if (wanted(4))
        DrawParticles();
    glDisable(GL_CULL_FACE);
    if (wanted(5))
        DrawTexts();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Builds the program for a combination of switches at its first use. Uniform values stay with a
// program, so the light, camera and texture unit are set once per DrawScene, not per batch.
void GpuRenderer::Impl::UseMeshProgram(MeshShading shading) {
    const auto index = static_cast<std::size_t>(shading.Index());
    std::unique_ptr<gpu::Program>& program = meshPrograms[index];
    if (!program) {
        program = std::make_unique<gpu::Program>(MeshShaderSource(shaders::kMeshVertex, shading),
                                                 MeshShaderSource(shaders::kMeshFragment, shading),
                                                 "mesh");
        compiledThisFrame = true;
    }
    program->Use();
    if (meshProgramPass[index] != scenePass) {
        SetLightUniforms(*program, *sceneCamera);
        program->Set("uTexture", 0);
        meshProgramPass[index] = scenePass;
    }
}

void GpuRenderer::Impl::DrawMeshes(bool transparent, const RenderQueue& queue) {
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : queue.Batches()) {
        if (batch.blended != transparent)
            continue;
        MeshShading shading;
        shading.flat = batch.geometry->flatShading;
        shading.texelPerVertex = batch.uniformUv;
        shading.unlit = batch.shading != Shading::Lit;
        if (warming && shading.Index() != warmShading)
            continue;
        // GeometryFor can bind another vertex array and array buffer while uploading, so the binds
        // for drawing come after it.
        gpu::GpuGeometry& g = GeometryFor(*batch.geometry, batch.ownMesh);
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        UseMeshProgram(shading);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The instance attributes are moved to the batch's first instance: for firstInstance 10
        // the base is 960 bytes, and column 2 of the matrix starts at 960 + 32 = 992.
        const std::size_t base = batch.firstInstance * sizeof(InstanceData);
        for (int column = 0; column < 4; ++column)
            glVertexAttribPointer(kInstanceFirstLocation + column, 4, GL_FLOAT, GL_FALSE,
                                  sizeof(InstanceData),
                                  reinterpret_cast<const void*>(base + column * sizeof(Vec4)));
        glVertexAttribPointer(kInstanceFirstLocation + 4, 4, GL_FLOAT, GL_FALSE,
                              sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
        glVertexAttribPointer(
            kInstanceFirstLocation + 5, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<const void*>(base + offsetof(InstanceData, uvTransform)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                warming ? 1 : static_cast<GLsizei>(batch.instanceCount));
        CountDraw(static_cast<std::size_t>(g.vertexCount) * batch.instanceCount);
        stats.instances += static_cast<int>(batch.instanceCount);
    }
}

void GpuRenderer::Impl::DrawSky(const Camera& camera) {
    if (camera.skyColor.a <= 0.0f)
        return;  // the clear colour is the whole sky
    sky.Use();
    sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky.Set("uHorizon", Rgb(camera.backgroundColor));
    const Color z = camera.skyColor;
    sky.Set("uZenith", Vec4{z.r, z.g, z.b, z.a});
    sky.Set("uEyeHeight", eye.y);
    glBindVertexArray(streamVao);
    // The three vertices come without attribute data, so arrays left on in the shared vertex array
    // are disabled.
    for (GLuint loc = 0; loc < 8; ++loc)
        glDisableVertexAttribArray(loc);
    glDepthMask(GL_FALSE);
    // Enabled for this draw alone: with it on, a program that writes no clip distance would be
    // clipped by undefined values.
    glEnable(GL_CLIP_DISTANCE0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_CLIP_DISTANCE0);
    glDepthMask(GL_TRUE);
    CountDraw(3);
}

void GpuRenderer::Impl::DrawWaters() {
    const auto& waters = renderer.Waters();
    if (waters.empty())
        return;
    const Camera* camera = renderer.MainCamera();
    const bool detail = renderer.Quality().Current().waterDetail;
    // Water beyond the fog's end is the fog colour; where that is the clear colour too, the
    // pixels are the same without it (below the horizon the sky is clipped away).
    const bool fogIsClear =
        camera->fogEnd > camera->fogStart && Rgb(camera->fogColor) == Rgb(camera->backgroundColor);
    water.Use();
    SetLightUniforms(water, *camera);
    water.Set("uTime", static_cast<float>(renderer.GetEngine().GetTime().time));
    water.Set("uDetail", detail ? 1 : 0);
    water.Set("uModel", Mat4{1.0f});  // the corners are given in the world
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    glEnableVertexAttribArray(0);
    // The pointers refer to the buffer's name, so they remain valid when glBufferData gives the
    // buffer new storage for each surface in the loop.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    for (GLuint loc = 1; loc < 8; ++loc)
        glDisableVertexAttribArray(loc);
    for (const WaterSurface* w : waters) {
        const Vec3 p = w->GetTransform().Position();
        // The fog's end is handed over as the range when fogIsClear holds, and 0 otherwise,
        // because distant water would then differ from the background and must not be cut.
        WaterInFogRange({p.x, p.z}, w->size, p.y, eye, fogIsClear ? camera->fogEnd : 0.0f,
                        waterCorners);
        if (waterCorners.empty())
            continue;
        streamVertices.clear();
        for (const Vec2 c : waterCorners)
            streamVertices.insert(streamVertices.end(), {c.x, p.y, c.y});
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamVertices.size() * sizeof(float)),
                     streamVertices.data(), GL_STREAM_DRAW);
        const WaterSurface::Look look = w->CurrentLook();
        water.Set("uDeep", Rgb(look.deep));
        water.Set("uShallow", Rgb(look.shallow));
        water.Set("uOpacity", look.opacity);
        // Blending is chosen per surface, since DrawScene reaches this pass with it off; an opaque
        // one after a transparent one has to switch it off again.
        if (look.opacity < 1.0f) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        water.Set("uWaveScale", w->waveScale);
        water.Set("uWaveSpeed", w->waveSpeed);
        const auto count = static_cast<GLsizei>(waterCorners.size());
        // A fan of n corners gives n - 2 triangles, so 4 corners make 2; it needs the corners in
        // order around a convex outline.
        glDrawArrays(GL_TRIANGLE_FAN, 0, count);
        CountDraw(static_cast<std::size_t>(count));
    }
    glDisable(GL_BLEND);
}

}  // namespace engine::render
