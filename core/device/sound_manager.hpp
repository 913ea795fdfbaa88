#pragma once

#include <string_view>

#include "core/device/sound_constants.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"

namespace engine {
class PrefsStore;
}
namespace engine::audio {
class Audio;
}

namespace vinto::core::Sound {

/// The game's sound player: plays named sounds (Resources/Sounds/<name>) once, and keeps the
/// player's four sound settings in the device store. The settings are read in Awake and each
/// setter stores its value (written to disk at once) and applies it immediately. Muted sounds
/// are not started at all. Whether a sound is due (on screen, the followed character...) is
/// the caller's test; this class only knows mute and volume.
class SoundManager : public engine::Component, public Managers::IBaseManager {
  public:
    static constexpr std::string_view MUSIC_VOLUME_KEY = "SM_MusicVolume";
    static constexpr std::string_view SOUND_VOLUME_KEY = "SM_SoundVolume";
    static constexpr std::string_view MUSIC_MUTE_KEY = "SM_MusicMute";
    static constexpr std::string_view SOUND_MUTE_KEY = "SM_SoundMute";

    void Awake() override;

    /// Plays `name` once as an interface sound, which pausing the game's sounds leaves alone.
    void PlaySoundUI(std::string_view name);
    /// The general form: `pausable` sounds stop while the game's sounds are paused; a
    /// non-empty `bundle` is a subfolder of the sounds to look in.
    void PlaySoundInternal(std::string_view soundName, bool pausable, std::string_view bundle);
    /// Pauses or resumes the pausable sounds.
    void PauseSounds(bool paused);

    /// Starts a music track with a fade-in; an empty name (MusicType::Main) fades the music out.
    void PlayMusic(std::string_view name, float fadeSeconds = 1.0f);

    [[nodiscard]] bool GetSoundMuted() const { return _soundMuted; }
    void SetSoundMuted(bool muted);
    [[nodiscard]] bool GetMusicMuted() const { return _musicMuted; }
    void SetMusicMuted(bool muted);
    /// Volumes are 0...1; values outside are clamped before they are stored.
    [[nodiscard]] float GetSoundVolume() const { return _soundVolume; }
    void SetSoundVolume(float volume);
    [[nodiscard]] float GetMusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);

  private:
    [[nodiscard]] engine::audio::Audio& Output() const;
    [[nodiscard]] engine::PrefsStore& Prefs() const;

    float _musicVolume = 1.0f;
    float _soundVolume = 1.0f;
    bool _musicMuted = false;
    bool _soundMuted = false;
};

}  // namespace vinto::core::Sound
