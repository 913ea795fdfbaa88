#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/gif/frame_ring.hpp"
#include "engine/render/capture_stream.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {
class Renderer;
}

namespace engine::gif {

struct GifRecorderSettings {
    int width = 400;
    int height = 400;
    /// Derive the height from the view's aspect (width stays) instead of cutting its centre.
    bool autoAspect = false;
    int framesPerSecond = 12;
    /// Seconds of the newest frames kept: framesPerSecond × bufferSeconds frames at most.
    float bufferSeconds = 5.0f;
    /// How often the GIF plays again: 0 loops forever.
    int repeat = 0;
};

/// Records the 3D view into a ring of the newest frames and writes them as a GIF on a worker
/// thread. Frames come from the renderer's capture streams (scaled on the GPU, read back a
/// frame later), paced by real time; a run without a window draws nothing, so the ring stays
/// empty and a save fails with "no frames were recorded" (in the next Update, without a worker).
/// Once set up, recording allocates nothing per frame. The save's outcome is raised on the main
/// thread, in Update. A save still running when the recorder goes is finished (joined) first.
class GifRecorder : public Component, public render::CaptureStream {
  public:
    GifRecorder();
    ~GifRecorder() override;

    /// Raised with the save's id and the written file.
    Event<int, std::string> OnFileSaved;
    /// Raised with the save's id and what went wrong (no frames, unwritable folder, full disk).
    Event<int, std::string> OnSaveFailed;

    /// Sizes the ring (allocating it) and forgets the frames; recording is paused.
    void Setup(const GifRecorderSettings& settings);
    void Record() { _recording = true; }
    /// Stops taking frames; the ring keeps what it has.
    void Pause() { _recording = false; }
    /// Starts writing the ring's frames (shared, not copied) into `folder` (made when missing)
    /// under a name with the UTC time ("hexfall-20260314-153000.gif"); recording may go on
    /// meanwhile. Returns the save's id (from 1), which its OnFileSaved or OnSaveFailed carries.
    int Save(const std::filesystem::path& folder);
    /// Waits for every save still being written (the process is about to end); their outcomes
    /// are not raised.
    void FinishSaves() { FinishJobs(true); }

    [[nodiscard]] bool IsRecording() const { return _recording; }
    [[nodiscard]] const GifRecorderSettings& Settings() const { return _settings; }
    [[nodiscard]] const FrameRing& Buffer() const { return _ring; }
    /// The buffered frames as textures, oldest first (made on each call).
    [[nodiscard]] std::vector<std::shared_ptr<render::Texture>> Frames() const;

    // CaptureStream: the renderer's side.
    [[nodiscard]] int Width() const override { return _ring.Width(); }
    [[nodiscard]] int Height() const override { return _ring.Height(); }
    /// True while recording when the next frame of the frame rate is due (real time).
    bool WantsFrame() override;
    [[nodiscard]] bool MayWantFrames() const override { return _recording; }
    void Deliver(const std::uint8_t* rgba, int width, int height) override;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Job;

    void ConnectRenderer();
    [[nodiscard]] std::filesystem::path FileName(const std::filesystem::path& folder) const;
    void FinishJobs(bool wait);

    GifRecorderSettings _settings;
    FrameRing _ring;
    bool _recording = false;
    double _nextFrameTime = 0.0;
    int _lastId = 0;
    render::Renderer* _renderer = nullptr;
    std::vector<std::unique_ptr<Job>> _jobs;
};

}  // namespace engine::gif
