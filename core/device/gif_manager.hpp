#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/texture.hpp"

namespace engine::gif {
class GifRecorder;
}

namespace vinto::core::Managers {

/// Records the last seconds of the game view and exports them as a GIF for sharing. At its
/// first frame it attaches a recorder to its own object (and starts it when RecordOnStart).
/// An export shows the wait window until the file is written, then raises
/// OnGifSavedAndShared, whose bound share action opens the GIF's folder on the desktop and says
/// where the file is. Every export ends the wait exactly once: with the share step, or with a
/// warning when the save fails or reports nothing within SaveTimeout real seconds. GIFs go to
/// the "gifs" folder of the data directory. A run without a window records nothing, so an
/// export there fails with a message. Not registered in the registry: the scene carries it, so
/// the buffer (about 19 MB at 400×400) lives only as long as the scene that recorded it.
class GifManager : public engine::Component, public IBaseManager {
  public:
    static constexpr int kFramesPerSecond = 12;
    static constexpr float kBufferSeconds = 5.0f;

    /// Raised when an exported GIF is ready to be shared.
    engine::Event<> OnGifSavedAndShared;
    /// Raised with the message shown to the player when an export fails or times out.
    engine::Event<std::string> OnGifShareFailed;

    bool AutoAspect = false;
    int GifWidth = 400;
    int GifHeight = 400;
    /// Start recording at the first frame, so the end of every match is in the buffer.
    bool RecordOnStart = true;
    /// Real seconds an export may take before the wait window gives up.
    float SaveTimeout = 15.0f;

    /// Starts recording into a fresh buffer (before the first frame: at the first frame).
    void StartGif();
    /// Pauses recording; the buffer keeps its frames.
    void StopGif();
    void SaveAndShareGif();

    /// The recorder's frames, oldest first, or none before the first frame (no recorder yet).
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<engine::render::Texture>>>
    LastGifFrames() const;
    [[nodiscard]] const std::optional<std::string>& LastSavedGifName() const {
        return _lastSavedGifName;
    }
    [[nodiscard]] engine::gif::GifRecorder* Recorder() const { return _currentRecorder.Get(); }
    /// Where GIFs are written: "gifs" in the data directory.
    [[nodiscard]] static std::filesystem::path GifFolder(const engine::Engine& engine);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    void OnGifSaved(int id, const std::string& fileName);
    void OnGifFailed(int id, const std::string& reason);
    void ShareLastSavedGif();
    void RevealLastSavedGif();
    void EndWaitWithWarning(const std::string& reason);

    engine::Ref<engine::gif::GifRecorder> _currentRecorder;
    std::optional<std::string> _lastSavedGifName;
    /// Exports still waiting for their file: id → real-time deadline.
    std::map<int, double> _pendingSaves;
    engine::SubscriptionId _savedSubscription = 0;
    engine::SubscriptionId _failedSubscription = 0;
    engine::SubscriptionId _shareSubscription = 0;
};

}  // namespace vinto::core::Managers
