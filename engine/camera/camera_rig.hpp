#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::camera {

class CameraBrain;
class VirtualCamera;

/// The engine service behind the camera brains: it knows every enabled virtual camera and, after
/// LateUpdate, updates every enabled brain. Its Order (-100) is below the renderer's, so a frame
/// is drawn from where the brain put the main camera in that same frame.
/// Time: virtual cameras advance once per frame on game time (damping stops in a pause); brains
/// blend on real time (slow motion does not stall a blend). A second update within one frame
/// (a brain's ManualUpdate) re-reads the targets but advances no time.
class CameraRig : public Subsystem {
  public:
    /// Called with the brain's object and the blended vertical field of view (degrees) after every
    /// brain update; the app installs one that sets the renderer's camera lens.
    using LensHook = std::function<void(Object& cameraObject, float fieldOfView)>;

    explicit CameraRig(Engine& engine) : _engine(engine) {}

    [[nodiscard]] int Order() const override { return -100; }
    void AfterLateUpdate() override;

    void SetLensHook(LensHook hook) { _lensHook = std::move(hook); }
    [[nodiscard]] const LensHook& GetLensHook() const { return _lensHook; }

    /// The live candidate: highest priority, then most recently enabled; nullptr when none.
    [[nodiscard]] VirtualCamera* HighestPriorityCamera() const;
    /// Advances every enabled virtual camera; only the first call of a frame advances time.
    void UpdateCameras();

    // Called by the components themselves.
    std::uint64_t Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

  private:
    Engine& _engine;
    std::vector<Ref<VirtualCamera>> _cameras;
    std::vector<Ref<CameraBrain>> _brains;
    std::uint64_t _lastStamp = 0;
    std::optional<std::uint64_t> _camerasFrame;
    LensHook _lensHook;
};

}  // namespace engine::camera
