#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/capture_stream.hpp"
#include "engine/render/image.hpp"
#include "engine/render/occlusion_fade.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/render_queue.hpp"

namespace engine {
class Engine;
}

namespace engine::render {

class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleSystem;
class RenderAssets;
class TextMesh;
class WaterSurface;
class GpuRenderer;
class Window;

/// Counts of the last drawn frame.
struct FrameStats {
    int drawCalls = 0;
    int instances = 0;         ///< mesh instances drawn
    std::size_t vertices = 0;  ///< vertices submitted (instances × vertices per mesh, ...)
    int culled = 0;            ///< mesh renderers outside the main camera's view
    /// For a frame drawn after TimeNextFrame: seconds from the start of drawing until the GPU
    /// had finished the frame (the display's wait excluded); negative for every other frame.
    float drawSeconds = -1.0f;
};

/// The scene's renderer: knows every enabled camera, light, mesh renderer, water surface,
/// effect and 3D text (they register themselves while enabled), answers visibility questions
/// at any time (also headless), and, when the engine has a Window, draws the main camera's
/// view, then the UI's draw list, then the scene fader's overlay, in AfterLateUpdate. Order()
/// is high so the camera rig and the UI have finished their frame first.
class Renderer : public Subsystem {
  public:
    static constexpr int kOrder = 1000;

    explicit Renderer(Engine& engine);
    ~Renderer() override;

    [[nodiscard]] int Order() const override { return kOrder; }
    void AfterLateUpdate() override;

    [[nodiscard]] QualitySettings& Quality() { return _quality; }
    [[nodiscard]] const QualitySettings& Quality() const { return _quality; }
    [[nodiscard]] RenderAssets& Assets() { return *_assets; }

    /// The first enabled camera marked main or tagged "MainCamera" (else the first enabled
    /// camera), or nullptr.
    [[nodiscard]] Camera* MainCamera() const;
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
    [[nodiscard]] DirectionalLight* Light() const;
    [[nodiscard]] bool IsVisibleToAnyCamera(const Bounds& worldBounds) const;

    /// Objects between the main camera and `fade.target` are drawn see-through from the next
    /// queue on; the caller sets it again whenever the target moves (every frame, typically).
    void SetOcclusionFade(const OcclusionFade& fade) { _occlusionFade = fade; }
    void ClearOcclusionFade() { _occlusionFade.reset(); }
    [[nodiscard]] const std::optional<OcclusionFade>& GetOcclusionFade() const {
        return _occlusionFade;
    }

    /// Culls and groups what the main camera sees now; drawing uses the same queue.
    const RenderQueue& BuildQueue();
    [[nodiscard]] const FrameStats& LastFrameStats() const { return _stats; }
    /// The next drawn frame waits for the GPU to finish it and reports how long drawing took
    /// in its FrameStats::drawSeconds. The wait costs the overlap of that one frame's work with
    /// the next, so a caller asks for a sample now and then, not every frame.
    void TimeNextFrame() { _timeNextFrame = true; }
    /// Frames drawn while the window is not shown yet (the boot's) build everything drawing
    /// needs, programs, textures and the driver's code for each state, but fill one pixel
    /// only, unless a capture or a recording stream waits for their picture: the rasteriser
    /// filling a whole window nobody sees is what the start would wait for.
    void SetFramesUnseen(bool unseen) { _framesUnseen = unseen; }

    /// Asks for the 3D image (without UI) of the next drawn frame, scaled to width × height;
    /// `done` runs on the main thread right after that frame is drawn. Headless runs draw
    /// nothing, so there it is never called.
    void RequestCapture(int width, int height, std::function<void(Image)> done);

    /// Feeds `stream` from the next drawn frame on until RemoveStream; a pending read for it is
    /// dropped on removal.
    void AddStream(CaptureStream& stream);
    void RemoveStream(CaptureStream& stream);
    [[nodiscard]] const std::vector<CaptureStream*>& Streams() const { return _streams; }

    // Registration, called by the components when they are enabled and disabled.
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(DirectionalLight& l);
    void Remove(DirectionalLight& l);
    void Add(WaterSurface& w);
    void Remove(WaterSurface& w);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);

    [[nodiscard]] const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshes; }
    [[nodiscard]] const std::vector<WaterSurface*>& Waters() const { return _waters; }
    [[nodiscard]] const std::vector<ParticleSystem*>& ParticleSystems() const { return _particles; }
    [[nodiscard]] const std::vector<TextMesh*>& TextMeshes() const { return _texts; }
    [[nodiscard]] Engine& GetEngine() const { return _engine; }

  private:
    friend class GpuRenderer;
    struct Capture {
        int width = 0;
        int height = 0;
        std::function<void(Image)> done;
    };

    Engine& _engine;
    QualitySettings _quality;
    std::unique_ptr<RenderAssets> _assets;
    std::vector<Camera*> _cameras;
    std::vector<MeshRenderer*> _meshes;
    std::vector<DirectionalLight*> _lights;
    std::vector<WaterSurface*> _waters;
    std::vector<ParticleSystem*> _particles;
    std::vector<TextMesh*> _texts;
    std::vector<Capture> _captures;
    std::vector<CaptureStream*> _streams;
    RenderQueue _queue;
    std::optional<OcclusionFade> _occlusionFade;
    FrameStats _stats;
    bool _timeNextFrame = false;
    bool _framesUnseen = false;
    std::unique_ptr<GpuRenderer> _gpu;
    Window* _gpuWindow = nullptr;  // whose context _gpu lives in
    SubscriptionId _closingSubscription = 0;
};

}  // namespace engine::render
