#include "engine/gif/gif_recorder.hpp"

#include <atomic>
#include <cmath>
#include <ctime>
#include <exception>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/gif/gif_writer.hpp"
#include "engine/render/renderer.hpp"

namespace engine::gif {

/// One save on its worker. The worker writes `error` and then sets `done`; the main thread
/// reads them only after seeing `done`, so no lock is needed.
struct GifRecorder::Job {
    int id = 0;
    std::filesystem::path file;
    std::string error;
    std::atomic<bool> done = false;
    std::thread worker;
};

GifRecorder::GifRecorder() = default;

GifRecorder::~GifRecorder() {
    // A std::thread destroyed while still joinable ends the program, so running saves are waited
    // for here.
    FinishJobs(true);
}

void GifRecorder::Awake() {
    Setup(_settings);
}

void GifRecorder::Setup(const GifRecorderSettings& settings) {
    _settings = settings;
    _settings.framesPerSecond = std::max(settings.framesPerSecond, 1);
    // The default settings give 12 * 5 = 60 frames; a buffer length of zero or less still leaves
    // one.
    const int capacity =
        std::max(1, static_cast<int>(std::lround(_settings.framesPerSecond *
                                                 std::max(_settings.bufferSeconds, 0.0f))));
    int height = _settings.height;
    const Screen& screen = GetEngine().GetScreen();
    // Width 400 on a 1920 × 1080 screen gives height 225. While the screen size is unknown, the
    // configured height is used.
    if (_settings.autoAspect && screen.width > 0 && screen.height > 0)
        height = std::max(1, static_cast<int>(std::lround(static_cast<double>(_settings.width) *
                                                          screen.height / screen.width)));
    _ring.Reset(capacity, _settings.width, height);
    _recording = false;
    // Zero makes the first request after Record() due at once; the beat runs from there.
    _nextFrameTime = 0.0;
}

bool GifRecorder::WantsFrame() {
    if (!_recording)
        return false;
    const double now = GetTime().realtimeSinceStartup;
    if (now + 1e-9 < _nextFrameTime)
        return false;
    // At 10 frames per second with a frame due at 2.0, a request at 2.03 sets the next to 2.1, and
    // one at 2.5 sets it to 2.6.
    const double period = 1.0 / _settings.framesPerSecond;
    // Keep the beat; after a long hitch start it again from now rather than catching up.
    _nextFrameTime = now - _nextFrameTime > period ? now + period : _nextFrameTime + period;
    return true;
}

void GifRecorder::Deliver(const std::uint8_t* rgba, int width, int height) {
    // Frames arrive later than they were requested, so one of the old size may come in after
    // Setup. It is dropped, because the ring copies exactly its own width and height.
    if (width == _ring.Width() && height == _ring.Height())
        _ring.PushBottomUp(rgba);
}

std::vector<std::shared_ptr<render::Texture>> GifRecorder::Frames() const {
    std::vector<std::shared_ptr<render::Texture>> textures;
    for (const auto& frame : _ring.Snapshot())
        textures.push_back(std::make_shared<render::Texture>(
            frame->ToImage(), render::TextureFilter::Linear, render::TextureWrap::Clamp));
    return textures;
}

int GifRecorder::Save(const std::filesystem::path& folder) {
    auto job = std::make_unique<Job>();
    job->id = ++_lastId;
    // The ring's own buffers, shared: pressing Share costs no copy of a pixel, and recording
    // on meanwhile gives the slots it overwrites fresh buffers.
    FrameList frames = _ring.Snapshot();
    const GifOptions options{_settings.framesPerSecond, _settings.repeat};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        job->error = "cannot make the folder " + folder.string() + ": " + error.message();
        job->done = true;
    } else if (frames.empty()) {
        // Decided here, not by a worker: a run without a window records nothing, and when its
        // outcome arrives must not depend on how soon a thread gets the processor.
        job->error = "GIF " + FileName(folder).string() + ": no frames were recorded";
        job->done = true;
    } else {
        job->file = FileName(folder);
        Job* raw = job.get();
        job->worker = std::thread([raw, frames = std::move(frames), options]() mutable {
            // Below the frame loop and the rasteriser's threads: the encode may take longer,
            // a frame may not.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
            try {
                WriteGif(raw->file, frames, options);
            } catch (const std::exception& e) {
                raw->error = e.what();
            }
            frames.clear();  // the ring may reuse these buffers from now on
            raw->done = true;
        });
    }
    _jobs.push_back(std::move(job));
    return _lastId;
}

std::filesystem::path GifRecorder::FileName(const std::filesystem::path& folder) const {
    const std::time_t seconds = static_cast<std::time_t>(GetTime().UtcNowSeconds());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "hexfall-%Y%m%d-%H%M%S", &utc);
    std::filesystem::path file = folder / (std::string(stamp) + ".gif");
    // The stamp is only exact to the second, so a name already on disk gets a suffix, starting
    // with "-2".
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string(stamp) + "-" + std::to_string(n) + ".gif");
    return file;
}

void GifRecorder::Update() {
    ConnectRenderer();
    FinishJobs(false);
}

void GifRecorder::OnDisable() {
    if (_renderer)
        _renderer->RemoveStream(*this);
    // Cleared so that a later Update looks the renderer up and registers again.
    _renderer = nullptr;
}

void GifRecorder::ConnectRenderer() {
    if (_renderer)
        return;
    _renderer = GetEngine().FindSubsystem<render::Renderer>();
    if (_renderer)
        _renderer->AddStream(*this);
}

void GifRecorder::FinishJobs(bool wait) {
    // Taken out first: a listener may start the next save while the outcome is raised.
    std::vector<std::unique_ptr<Job>> finished;
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        // Without `wait`, only jobs whose worker has set `done` are taken, so the join below
        // hardly blocks the frame.
        if (wait || (*it)->done) {
            finished.push_back(std::move(*it));
            it = _jobs.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& job : finished) {
        if (job->worker.joinable())
            job->worker.join();
        if (wait)
            continue;  // going away: nobody is left to tell
        if (job->error.empty()) {
            log::Info("GifRecorder: saved " + job->file.string());
            OnFileSaved.Invoke(job->id, job->file.string());
        } else {
            log::Warning("GifRecorder: " + job->error);
            OnSaveFailed.Invoke(job->id, job->error);
        }
    }
}

}  // namespace engine::gif
