/*
 * Tracks the scene's enabled components and, when there is a Window, draws them once per
 * AfterLateUpdate. Components enter and leave plain pointer lists through Add and Remove; the
 * lists own nothing, so an object has to be removed before it is destroyed. The GPU side is
 * created on the first frame that finds a Window and dropped when that window announces closing.
 * BuildQueue culls the mesh list for the main camera, while captures and streams are served from a
 * callback passed into the drawing of the frame.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include <epoxy/gl.h>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gpu_renderer.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/water_surface.hpp"
#include "engine/render/window.hpp"
#include "engine/text/text_system.hpp"

namespace engine::render {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // Adding twice leaves a single entry. New items go to the end, and MainCamera and Light rely
    // on that order to pick the first.
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

}  // namespace

Renderer::Renderer(Engine& engine)
    : _engine(engine), _assets(std::make_unique<RenderAssets>(engine.GetResources())) {
    // Made here, outside the frame loop's hooks, so drawing 3D text never has to add it.
    engine.GetSubsystem<text::TextSystem>();
}

Renderer::~Renderer() {
    // A non-null _gpuWindow means the window has not announced closing yet; its subscription
    // captures `this`, so it must be cancelled here.
    if (_gpuWindow)
        _gpuWindow->closing.Unsubscribe(_closingSubscription);
}

Camera* Renderer::MainCamera() const {
    Camera* fallback = nullptr;
    for (Camera* c : _cameras) {
        if (c->main || c->GetGameObject().tag == "MainCamera")
            return c;
        if (!fallback)
            fallback = c;
    }
    return fallback;
}

DirectionalLight* Renderer::Light() const {
    return _lights.empty() ? nullptr : _lights.front();
}

bool Renderer::IsVisibleToAnyCamera(const Bounds& worldBounds) const {
    for (const Camera* c : _cameras)
        if (c->GetFrustum().Intersects(worldBounds))
            return true;
    return false;
}

const RenderQueue& Renderer::BuildQueue() {
    const Camera* camera = MainCamera();
    if (_occlusionFade && _occlusionFade->findHierarchies)
        _occlusionFade->hierarchies = _occlusionFade->findHierarchies();
    if (camera)
        _queue.Build(_meshes, &camera->GetFrustum(), camera->GetTransform().Position(),
                     _occlusionFade ? &*_occlusionFade : nullptr);
    else
        _queue.Build({}, nullptr, Vec3{0.0f});
    return _queue;
}

void Renderer::RequestCapture(int width, int height, std::function<void(Image)> done) {
    _captures.push_back(Capture{width, height, std::move(done)});
}

void Renderer::AddStream(CaptureStream& stream) {
    AddOnce(_streams, stream);
}

void Renderer::RemoveStream(CaptureStream& stream) {
    RemoveItem(_streams, stream);
    if (_gpu)
        _gpu->ForgetStream(stream);
}

void Renderer::AfterLateUpdate() {
    Window* window = _engine.FindSubsystem<Window>();
    if (!window)
        return;  // headless: visibility is answered on demand, nothing is drawn
    if (!_gpu) {
        _gpu = std::make_unique<GpuRenderer>(*this);
        _gpuWindow = window;
        _closingSubscription = window->closing.Subscribe([this] {
            _gpu.reset();
            _gpuWindow = nullptr;
        });
    }
    // Taking the list out first means a `done` that requests another capture queues it for the
    // next frame instead of growing the vector being walked.
    std::vector<Capture> captures;
    captures.swap(_captures);
    const bool timed = std::exchange(_timeNextFrame, false);
    // A pending capture or a stream that may want frames forces a full picture even while frames
    // are marked unseen.
    const bool unseen = _framesUnseen && captures.empty() &&
                        std::none_of(_streams.begin(), _streams.end(),
                                     [](const CaptureStream* s) { return s->MayWantFrames(); });
    const auto start = std::chrono::steady_clock::now();
    _stats = _gpu->DrawFrame(*window, unseen, [&] {
        for (Capture& c : captures)
            c.done(_gpu->CaptureScene(c.width, c.height));
        _gpu->ServeStreams();
    });
    if (timed) {
        // Without glFinish the clock could stop before the GPU is done. The time is stored after
        // DrawFrame, whose result replaces the whole of _stats.
        glFinish();
        _stats.drawSeconds =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    }
}

void Renderer::Add(Camera& c) {
    AddOnce(_cameras, c);
}
void Renderer::Remove(Camera& c) {
    RemoveItem(_cameras, c);
}
void Renderer::Add(DirectionalLight& l) {
    AddOnce(_lights, l);
}
void Renderer::Remove(DirectionalLight& l) {
    RemoveItem(_lights, l);
}
void Renderer::Add(WaterSurface& w) {
    AddOnce(_waters, w);
}
void Renderer::Remove(WaterSurface& w) {
    RemoveItem(_waters, w);
}
void Renderer::Add(ParticleSystem& p) {
    AddOnce(_particles, p);
}
void Renderer::Remove(ParticleSystem& p) {
    RemoveItem(_particles, p);
}
void Renderer::Add(TextMesh& t) {
    AddOnce(_texts, t);
}
void Renderer::Remove(TextMesh& t) {
    RemoveItem(_texts, t);
}

void Renderer::Add(MeshRenderer& r) {
    // _slot may be left over from an earlier registration, so it counts only if it is in range and
    // that entry points back to `r`.
    if (r._slot < _meshes.size() && _meshes[r._slot] == &r)
        return;
    r._slot = _meshes.size();
    _meshes.push_back(&r);
}

void Renderer::Remove(MeshRenderer& r) {
    if (r._slot >= _meshes.size() || _meshes[r._slot] != &r)
        return;
    // Swap with the last one: removal stays O(1) while floors crumble tile by tile.
    MeshRenderer* last = _meshes.back();
    // With five meshes, removing slot 1 moves the mesh from slot 4 there, sets its _slot to 1 and
    // leaves four. Removing the last one assigns it to itself before the pop.
    _meshes[r._slot] = last;
    last->_slot = r._slot;
    _meshes.pop_back();
}

}  // namespace engine::render
