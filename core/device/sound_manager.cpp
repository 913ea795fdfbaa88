/*
 * Sits between game code and the engine's audio output, holding a copy of the two volumes and two
 * mute flags so that the getters need no store access. Awake carries the stored values to the
 * output, and each setter updates the field, the output and the store in that order. Playback
 * calls go straight to the output without consulting those fields.
 */
#include "core/device/sound_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::Sound {

void SoundManager::Awake() {
    const auto& prefs = Prefs();
    // A missing key means full volume and not muted. Stored volumes are clamped like those passed
    // to the setters, so an out-of-range value in the store reaches neither the field nor the
    // output.
    _musicVolume = std::clamp(prefs.GetFloat(MUSIC_VOLUME_KEY, 1.0f), 0.0f, 1.0f);
    _soundVolume = std::clamp(prefs.GetFloat(SOUND_VOLUME_KEY, 1.0f), 0.0f, 1.0f);
    _musicMuted = prefs.GetInt(MUSIC_MUTE_KEY, 0) != 0;
    _soundMuted = prefs.GetInt(SOUND_MUTE_KEY, 0) != 0;
    auto& audio = Output();
    audio.SetMusicVolume(_musicVolume);
    audio.SetSoundVolume(_soundVolume);
    audio.SetMusicMuted(_musicMuted);
    audio.SetSoundsMuted(_soundMuted);
}

void SoundManager::PlaySoundUI(std::string_view name) {
    PlaySoundInternal(name, false, {});
}

void SoundManager::PlaySoundInternal(std::string_view soundName, bool pausable,
                                     std::string_view bundle) {
    // The bundle becomes a path prefix: bundle "Menu" with sound "ButtonClick" asks for
    // "Menu/ButtonClick".
    if (bundle.empty())
        Output().PlaySound(soundName, pausable);
    else
        Output().PlaySound(std::string(bundle) + "/" + std::string(soundName), pausable);
}

void SoundManager::PauseSounds(bool paused) {
    Output().PauseSounds(paused);
}

void SoundManager::PlayMusic(std::string_view name, float fadeSeconds) {
    if (name.empty())
        Output().StopMusic(fadeSeconds);
    else
        Output().PlayMusic(name, fadeSeconds);
}

// Settings change rarely, so each setter writes the store to disk at once: a change must
// survive the app being killed right after it.

void SoundManager::SetSoundMuted(bool muted) {
    _soundMuted = muted;
    Output().SetSoundsMuted(muted);
    Prefs().SetInt(SOUND_MUTE_KEY, muted ? 1 : 0);
    Prefs().Flush();
}

void SoundManager::SetMusicMuted(bool muted) {
    _musicMuted = muted;
    Output().SetMusicMuted(muted);
    Prefs().SetInt(MUSIC_MUTE_KEY, muted ? 1 : 0);
    Prefs().Flush();
}

void SoundManager::SetSoundVolume(float volume) {
    // The clamped field, not the argument, goes to the output and the store, so all three agree:
    // 1.4 is applied and saved as 1.
    _soundVolume = std::clamp(volume, 0.0f, 1.0f);
    Output().SetSoundVolume(_soundVolume);
    Prefs().SetFloat(SOUND_VOLUME_KEY, _soundVolume);
    Prefs().Flush();
}

void SoundManager::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Output().SetMusicVolume(_musicVolume);
    Prefs().SetFloat(MUSIC_VOLUME_KEY, _musicVolume);
    Prefs().Flush();
}

engine::audio::Audio& SoundManager::Output() const {
    return engine::audio::Audio::Of(GetEngine());
}

engine::PrefsStore& SoundManager::Prefs() const {
    return GetEngine().GetPrefs();
}

}  // namespace vinto::core::Sound
