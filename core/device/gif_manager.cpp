/*
 * Drives a replay export from button press to opened folder. Start attaches the recorder and
 * subscribes to its two outcome events; SaveAndShareGif then asks it for a file and enters the
 * returned id in `_pendingSaves`. Whichever of OnGifSaved, OnGifFailed or the Update timeout
 * erases that id first decides how the export ends. Success passes through a delayed
 * ShareLastSavedGif to RevealLastSavedGif, while failures meet in EndWaitWithWarning.
 */
#include "core/device/gif_manager.hpp"

#include "core/analytics/analytics_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/ui_texts.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/core/open_url.hpp"
#include "engine/gif/gif_recorder.hpp"

namespace vinto::core::Managers {
namespace {

using UI::Windows::BlockWindow;

constexpr const char* kWaitKey = "VintoCore.Gif.Share.Wait";

GameManager& Registry() {
    return *GameManager::instance();
}

UI::UiManager& Ui() {
    return *Registry().GetManager<UI::UiManager>();
}

void Send(const char* name) {
    Registry().GetManager<Analytics::AnalyticsManager>()->SendEvent({name, std::nullopt});
}

}  // namespace

// An empty data directory yields an empty path rather than a relative "gifs", which would land in
// the working directory. SaveAndShareGif relies on this to refuse the export.
std::filesystem::path GifManager::GifFolder(const engine::Engine& engine) {
    const std::filesystem::path& data = engine.Config().dataDir;
    return data.empty() ? std::filesystem::path{} : data / "gifs";
}

void GifManager::Deserialize(engine::FieldReader& fields) {
    fields.Read("AutoAspect", AutoAspect);
    fields.Read("GifWidth", GifWidth);
    fields.Read("GifHeight", GifHeight);
    fields.Read("RecordOnStart", RecordOnStart);
    fields.Read("SaveTimeout", SaveTimeout);
}

void GifManager::Start() {
    auto* recorder = GetGameObject().AddComponent<engine::gif::GifRecorder>();
    _currentRecorder = engine::Ref<engine::gif::GifRecorder>(recorder);
    // Once for the manager's life, not once per export: each export then shares exactly once.
    _savedSubscription = recorder->OnFileSaved.Subscribe(
        [this](int id, const std::string& file) { OnGifSaved(id, file); });
    _failedSubscription = recorder->OnSaveFailed.Subscribe(
        [this](int id, const std::string& reason) { OnGifFailed(id, reason); });
    _shareSubscription = OnGifSavedAndShared.Subscribe([this] { RevealLastSavedGif(); });
    // Comes after `_currentRecorder` is set; otherwise StartGif would find no recorder and only
    // set the flag again.
    if (RecordOnStart)
        StartGif();
}

void GifManager::OnDestroy() {
    // The recorder's handlers capture `this`, so they must go before the manager does. The
    // reference is empty if Start never ran.
    if (auto* recorder = _currentRecorder.Get()) {
        recorder->OnFileSaved.Unsubscribe(_savedSubscription);
        recorder->OnSaveFailed.Unsubscribe(_failedSubscription);
    }
    OnGifSavedAndShared.Unsubscribe(_shareSubscription);
}

void GifManager::StartGif() {
    auto* recorder = _currentRecorder.Get();
    if (!recorder) {
        RecordOnStart = true;  // asked before the first frame: the recorder starts there
        return;
    }
    // Filled anew on each call, so changed size fields take effect at the next StartGif. At 12
    // frames per second, 5 seconds come to 60 frames.
    engine::gif::GifRecorderSettings settings;
    settings.width = GifWidth;
    settings.height = GifHeight;
    settings.autoAspect = AutoAspect;
    settings.framesPerSecond = kFramesPerSecond;
    settings.bufferSeconds = kBufferSeconds;
    settings.repeat = 0;
    recorder->Setup(settings);
    recorder->Record();
}

void GifManager::StopGif() {
    if (auto* recorder = _currentRecorder.Get())
        recorder->Pause();
}

std::optional<std::vector<std::shared_ptr<engine::render::Texture>>> GifManager::LastGifFrames()
    const {
    if (auto* recorder = _currentRecorder.Get())
        return recorder->Frames();
    return std::nullopt;
}

void GifManager::SaveAndShareGif() {
    // Sent before the checks below, so refused exports count as started too; only
    // ShareLastSavedGif sends the completed event.
    Send("share:replay:started");
    auto* recorder = _currentRecorder.Get();
    const std::filesystem::path folder = GifFolder(GetEngine());
    if (!recorder || folder.empty()) {
        // With both the recorder and the folder missing, the recorder's reason wins.
        EndWaitWithWarning(recorder ? "Gif.Reason.NoDataFolder" : "Gif.Reason.NothingRecorded");
        return;
    }
    const int id = recorder->Save(folder);
    // An export requested at 100.0 with a timeout of 15 gets the deadline 115.0, and Update gives
    // up on the first frame at or past it.
    _pendingSaves[id] = GetTime().realtimeSinceStartup + SaveTimeout;
    if (engine::Object* window = Ui().OpenWindow<BlockWindow>(-1)) {
        const std::string wait =
            Registry().GetManager<LocalizationManager>()->GetTranslation(kWaitKey);
        window->GetComponent<BlockWindow>()->SetDescriptionText(wait);
    }
}

void GifManager::Update() {
    const double now = GetTime().realtimeSinceStartup;
    for (auto it = _pendingSaves.begin(); it != _pendingSaves.end();) {
        if (now < it->second) {
            ++it;
            continue;
        }
        // Erased before the warning, so a late result finds no entry and is dropped. Listeners of
        // OnGifShareFailed may start a new export here, as inserting into a map leaves `it` valid.
        it = _pendingSaves.erase(it);
        EndWaitWithWarning("Gif.Reason.TooLong");
    }
}

void GifManager::OnGifSaved(int id, const std::string& fileName) {
    if (_pendingSaves.erase(id) == 0) {
        engine::log::Info("GifManager: " + fileName + " arrived after the wait was given up");
        return;
    }
    // Set before the delayed call, because RevealLastSavedGif reads the name from this field.
    _lastSavedGifName = fileName;
    Invoke(&GifManager::ShareLastSavedGif, 0.1);
}

void GifManager::OnGifFailed(int id, const std::string& reason) {
    if (_pendingSaves.erase(id) == 0)
        return;  // already given up on
    EndWaitWithWarning(reason);
}

void GifManager::ShareLastSavedGif() {
    // Runs RevealLastSavedGif through the subscription made in Start, so its message opens before
    // the wait window closes.
    OnGifSavedAndShared.Invoke();
    Ui().CloseWindow<BlockWindow>();
    Send("share:replay:completed");
}

void GifManager::RevealLastSavedGif() {
    // The event is public and can be raised before any export has succeeded.
    if (!_lastSavedGifName)
        return;
    const std::filesystem::path file = *_lastSavedGifName;
    // The saved file is named either way; a folder that cannot be shown is said so too.
    if (engine::OpenUrl(GetEngine(), engine::FolderUrl(file.parent_path())))
        Ui().OpenWarningWindow(UI::Tr("Gif.Saved", {{"file", file.string()}}));
    else
        Ui().OpenWarningWindow(
            UI::Tr("Gif.SavedFolderNotOpened",
                   {{"file", file.string()}, {"folder", file.parent_path().string()}}));
}

void GifManager::EndWaitWithWarning(const std::string& reason) {
    // `reason` is a key of ours, or the encoder's own words, shown as they are.
    const std::string message = UI::Tr("Gif.Failed", {{"reason", UI::Tr(reason)}});
    // The wait window goes first, so the warning is opened after it has been closed. Refusals in
    // SaveAndShareGif arrive here before that export has opened one.
    Ui().CloseWindow<BlockWindow>();
    Ui().OpenWarningWindow(message);
    OnGifShareFailed.Invoke(message);
}

}  // namespace vinto::core::Managers
