#pragma once

// Internal to the renderer's OpenGL side: the state shared by its passes. GL object names are
// plain unsigned integers here so no GL header leaks beyond the .cpp files.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/gpu_renderer.hpp"
#include "engine/render/label_layout.hpp"
#include "engine/render/mesh_shading.hpp"

namespace engine::render {

class Texture;
class TextMesh;
struct MeshGeometry;
class Mesh;

namespace gpu {

/// A linked program and the uniform locations looked up by name on demand.
class Program {
  public:
    Program() = default;
    Program(std::string_view vertex, std::string_view fragment, std::string_view name);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;

    void Use() const;
    [[nodiscard]] int Uniform(const char* name);
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, Vec2 value);
    void Set(const char* name, Vec3 value);
    void Set(const char* name, Vec4 value);
    void Set(const char* name, const Mat4& value);

  private:
    std::uint32_t _id = 0;
    std::unordered_map<std::string_view, int> _uniforms;
};

struct GpuGeometry {
    std::uint32_t vao = 0;
    std::uint32_t vbo = 0;
    std::uint32_t ibo = 0;
    int indexCount = 0;
    int vertexCount = 0;
    std::uint64_t uvVersion = 0;  // own meshes: coordinates uploaded
    std::uint64_t lastUsed = 0;
};

struct GpuTexture {
    std::uint32_t id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

/// A colour (and depth) target of a given size, optionally multisampled.
struct RenderTarget {
    std::uint32_t fbo = 0;
    std::uint32_t color = 0;  // texture (a multisampled one when `samples` > 0)
    std::uint32_t depth = 0;  // texture when `depthTexture`, else renderbuffer
    int width = 0;
    int height = 0;
    int samples = 0;
    bool depthTexture = false;
    void Release();
};

/// What one capture stream keeps on the GPU: a small colour target the view is scaled into and
/// a pixel buffer it is read into. A capture takes three frames, so the main thread never
/// waits for the GPU to finish what it was just given: scale (frame N), read into the buffer
/// (N + 1, the scaling long done), map and deliver (N + 2, the read long done).
struct StreamTarget {
    std::uint32_t fbo = 0;
    std::uint32_t color = 0;
    std::uint32_t pixelBuffer = 0;
    int width = 0;
    int height = 0;
    bool scaled = false;  // the colour target holds a frame not yet read
    bool read = false;    // the pixel buffer holds a frame not yet delivered
    void Release();
};

/// A program for DrawFullScreenTriangle: `fragment` (one of the shaders written for a given
/// `SAMPLES`) compiled for `samples`.
std::unique_ptr<Program> FullScreenProgram(std::string_view fragment, int samples,
                                           std::string_view name);

/// One full-screen triangle with the bound program and textures, into framebuffer `fbo` of
/// width × height, without depth test, blending or culling: every pixel or, with `onePixel`,
/// only the first. `vao` is an array whose attributes it turns off (the corners come from the
/// vertex index).
void DrawFullScreenTriangle(std::uint32_t fbo, int width, int height, std::uint32_t vao,
                            bool onePixel);

}  // namespace gpu

struct GpuRenderer::Impl {
    explicit Impl(Renderer& r);
    ~Impl();

    Renderer& renderer;
    /// The mesh program of each shading, compiled when a batch first needs it, and the scene
    /// pass whose camera and light its uniforms were last given.
    std::array<std::unique_ptr<gpu::Program>, MeshShading::kCount> meshPrograms;
    std::array<std::uint64_t, MeshShading::kCount> meshProgramPass{};
    /// A mesh program was compiled in this frame: the compiler is let go at its end.
    bool compiledThisFrame = false;
    std::uint64_t scenePass = 0;
    const class Camera* sceneCamera = nullptr;
    gpu::Program water;
    gpu::Program particles;
    gpu::Program text;
    gpu::Program ui;
    gpu::Program sky;
    /// Averages a multisampled scene of `resolveSamples` into the window; made when such a
    /// setup is first prepared.
    std::unique_ptr<gpu::Program> resolve;
    int resolveSamples = 0;
    std::unordered_map<std::uint64_t, gpu::GpuGeometry> geometries;  // by geometry id
    std::unordered_map<std::uint64_t, gpu::GpuGeometry> ownMeshes;   // by mesh id
    std::unordered_map<std::uint64_t, gpu::GpuTexture> textures;     // by texture id
    std::vector<gpu::GpuTexture> glyphPages;                         // by atlas page
    std::unordered_map<std::uint32_t, gpu::GpuTexture> uiImages;     // by draw-list index
    std::uint32_t whiteTexture = 0;
    std::uint32_t instanceBuffer = 0;
    std::uint32_t streamVao = 0;  // particles, text and UI: attributes from streamBuffer
    std::uint32_t streamBuffer = 0;
    std::uint32_t streamIndices = 0;
    std::vector<Vec2> waterCorners;  // the water drawn this frame, (x, z)
    std::unordered_map<const CaptureStream*, gpu::StreamTarget> streamTargets;
    /// Scales the 3D view into a stream's target, by the scene's sample count (0: a single-sample
    /// texture); each made when a stream is first served from such a scene.
    std::unordered_map<int, std::unique_ptr<gpu::Program>> captureScale;
    /// How far the first capture's work has been done ahead, while streams are served before
    /// any wants a frame: 0 nothing, 1 the scaling program linked, 2 a pixel scaled as the
    /// scene is drawn then (the driver's code for it built), or a frame captured.
    int captureWarmStep = 0;
    int captureWaitedFrames = 0;  // frames a stream was served before the work done ahead
    std::uint32_t captureFbo = 0;
    std::uint32_t captureColor = 0;
    gpu::RenderTarget scene;         // what the 3D view is drawn into (when not the window)
    gpu::RenderTarget resolved;      // single-sample copy of a multisampled scene
    std::uint32_t sceneReadFbo = 0;  // where the finished 3D image can be read from
    int sceneWidth = 0;
    int sceneHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    std::uint64_t frame = 0;
    FrameStats stats;
    bool unseen = false;  // this frame is drawn over the first pixel only
    /// While `unseen`, turns the scissor on around the first pixel, else off.
    void ScissorIfUnseen() const;

    /// 3D text laid out once per text and reused while it stays the same.
    struct TextGlyph {
        Vec4 rect;  // x, y, width, height in raster pixels, y up
        Vec4 uv;    // u0, v0 (top-left), u1, v1 (bottom-right)
        int page = 0;
    };
    struct TextLayoutCache {
        std::string text;
        std::vector<TextGlyph> glyphs;
        Vec2 center{0.0f};
        Vec2 extent{0.0f};  // ink width and line height, raster pixels
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<const void*, TextLayoutCache> textLayouts;  // by TextMesh
    /// One text of the frame being drawn, placed in the world.
    struct TextInstance {
        const TextMesh* mesh = nullptr;
        const TextLayoutCache* layout = nullptr;
        Vec3 origin{0.0f};
        Vec3 right{0.0f};    // world step of one raster pixel across
        Vec3 up{0.0f};       // and upwards
        float liftUnit = 0;  // world length of one screen pixel at the text, upwards
        float alpha = 1.0f;  // below 1 when its object is faded out of the followed one's way
    };
    std::vector<TextInstance> textInstances;
    std::vector<LabelBox> labelBoxes;
    std::vector<std::uint32_t> labelTexts;  // index into textInstances of each label box
    std::vector<LabelPlacement> labelPlacements;
    LabelLayout labelLayout;
    std::vector<float> streamVertices;
    std::vector<std::uint32_t> streamIndexData;

    // Camera values of the frame being drawn.
    Mat4 viewProjection{1.0f};
    Mat4 view{1.0f};
    Vec3 eye{0.0f};

    /// How a frame draws its 3D view: the size and multisampling of its target, or the window.
    struct SceneSetup {
        int width = 0;
        int height = 0;
        int samples = 0;
        bool depthTexture = false;
        bool direct = true;
        bool operator==(const SceneSetup&) const = default;
    };
    /// A quality change is made ready over a few frames while they are still drawn the old way,
    /// so that no single frame pays for it: the new target's colour, then its depth, then a
    /// clear of it, then one warm step a frame drawn into one pixel of it: a first draw that
    /// only clears (the rasteriser's first use of the target costs a few milliseconds of its
    /// own), the opaque meshes of one shading at a time, the water, the sky, the transparent
    /// meshes one shading at a time, the particles, the texts, the resolve program's link and
    /// its copy of one pixel to the window. The software rasteriser builds its shader variants
    /// for a target's sample count on first use, a few milliseconds each even from its disk
    /// cache, so one variant a frame is as thin as it can be sliced.
    static constexpr int kCreateSteps = 3;
    static constexpr int kPassCount = 7;  // opaque, water, sky, transparent, particles, texts,
                                          // the copy to the window
    static constexpr int kCopySteps = 2;  // the resolve program linked, then drawn in a pixel
    // The clear, a step per shading for the opaque and transparent meshes, one per other pass.
    static constexpr int kWarmSteps = 1 + 2 * MeshShading::kCount + 4 + kCopySteps;
    std::optional<SceneSetup> drawnSetup;
    SceneSetup pendingSetup;
    gpu::RenderTarget pending;
    int pendingStep = -1;  // -1: nothing being prepared
    int warmStep = -1;     // the warm step this frame draws into the pending setup, or -1
    /// Drawing a warm step: one instance a batch builds the same shader variants as all of
    /// them, without shading every vertex of the scene a second time; meshes of other
    /// shadings than `warmShading` wait for their own step.
    bool warming = false;
    int warmShading = 0;
    const RenderQueue* frameQueue = nullptr;
    /// The setup to draw this frame with, advancing the preparation of `wanted`.
    SceneSetup ChooseSetup(const SceneSetup& wanted);
    /// Draws one warm step of the scene into one pixel of the setup being prepared.
    void WarmStep(int step, const class Camera& camera);
    /// One of the `kCopySteps` that prepare the pending setup's copy to the window.
    void WarmCopy(int step);
    /// Binds the resolve program for `samples`, compiling it when the count is new.
    void UseResolveProgram(int samples);
    /// Averages the samples of `source` (as big as the window) into the window's pixels, all
    /// of them or, with `onePixel`, only the first.
    void ResolveToWindow(const gpu::RenderTarget& source, bool onePixel);

    // Passes. `onlyPass` (0 … kPassCount - 1) draws that one alone, kPassCount none (the clear
    // alone); -1 draws them all.
    void DrawScene(const class Camera& camera, int onlyPass = -1);
    void DrawMeshes(bool transparent, const RenderQueue& queue);
    void DrawWaters();
    void DrawSky(const class Camera& camera);
    void DrawParticles();
    void DrawTexts();
    void DrawUi();
    void DrawOverlay();

    // Helpers.
    gpu::GpuGeometry& GeometryFor(const MeshGeometry& g, const Mesh* own);
    std::uint32_t TextureFor(const Texture* t);
    void SetLightUniforms(gpu::Program& p, const class Camera& camera);
    /// Binds the mesh program of `shading`, compiling it on first use and giving it this scene
    /// pass's uniforms once.
    void UseMeshProgram(MeshShading shading);
    void EnsureTargets(int width, int height, int samples, bool depthTexture, bool direct);
    /// A multisampled scene as big as the window whose depth nothing samples.
    [[nodiscard]] bool ResolvesToWindow(int width, int height, int samples,
                                        bool depthTexture) const {
        return samples > 0 && !depthTexture && width == windowWidth && height == windowHeight;
    }
    void CountDraw(std::size_t vertices) {
        ++stats.drawCalls;
        stats.vertices += vertices;
    }
    void EvictUnused();
    /// Uploads changed glyph pages; returns the texture of a page (white when it is missing).
    std::uint32_t GlyphPageTexture(const void* atlas, int page);
    /// Draws screen-space quads (UiQuad layout: rect, colour, uv, shape, border colour).
    void DrawUiInstances(const std::vector<Vec4>& instances, int kind, std::uint32_t texture);
};

}  // namespace engine::render
