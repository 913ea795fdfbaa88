#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
}

namespace engine::audio {

/// Where the mix goes: a real device, SDL's dummy driver (mixed and discarded, used when the
/// machine has no audio output), or nowhere at all (not even the dummy driver opened; sounds
/// are still looked up and reported).
enum class Output { Device, Dummy, Silent };

/// Named sounds and music of one Engine, over SDL_mixer. Sounds live in
/// Resources/Sounds/<name>.wav or .ogg and are loaded once, on first use or by Load. The output
/// opens when the subsystem is created, unless the engine's config turns audio output off
/// (Silent); with no audio device it falls back to the dummy driver without trying (and making
/// noise on) a device that is not there. The mixer is one per
/// process: engines alive at the same time share its channels. Main thread only.
class Audio final : public Subsystem {
  public:
    explicit Audio(Engine& engine);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The engine's audio, created (and the output opened) on first use.
    static Audio& Of(Engine& engine);

    [[nodiscard]] Output GetOutput() const;
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy"...), empty when silent.
    [[nodiscard]] const std::string& DriverName() const;

    /// Loads a sound ahead of use. False (with one warning per name) when there is no such file
    /// or it cannot be decoded.
    bool Load(std::string_view name);
    [[nodiscard]] bool IsLoaded(std::string_view name) const;

    // Sounds -----------------------------------------------------------------------------------
    /// Plays a sound once. False when sounds are muted, the sound cannot be loaded or every
    /// channel is busy. Pausable sounds stop and go on with PauseSounds; others never pause.
    bool PlaySound(std::string_view name, bool pausable = false);
    /// Pauses or resumes the pausable sounds (those started while paused start paused).
    void PauseSounds(bool paused);
    void StopSounds();
    /// Volume of all sounds, 0...1 (clamped).
    void SetSoundVolume(float volume);
    [[nodiscard]] float SoundVolume() const;
    /// Muted sounds do not start, and those playing fall silent; the volume is kept.
    void SetSoundsMuted(bool muted);
    [[nodiscard]] bool SoundsMuted() const;
    /// Raised with the name of each sound that PlaySound starts.
    Event<const std::string&> soundPlayed;

    // Music ------------------------------------------------------------------------------------
    /// Replaces the music with the named track (from the same folder), fading it in over
    /// `fadeSeconds`; it loops unless `loop` is false. False when it cannot be loaded.
    bool PlayMusic(std::string_view name, float fadeSeconds = 0.0f, bool loop = true);
    /// Fades the music out over `fadeSeconds` (0: stops at once).
    void StopMusic(float fadeSeconds = 0.0f);
    /// The track playing (or fading), empty when none.
    [[nodiscard]] std::string CurrentMusic() const;
    void SetMusicVolume(float volume);
    [[nodiscard]] float MusicVolume() const;
    /// Muted music keeps playing silently, so unmuting resumes it where it is.
    void SetMusicMuted(bool muted);
    [[nodiscard]] bool MusicMuted() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::audio
