/*
 * Plays one-shot sounds and one music track through SDL_mixer, and still answers calls sensibly
 * when nothing can be mixed. The constructor settles the output once: a real device, SDL's dummy
 * driver, or silent, and later calls branch on that choice. Sounds are loaded on first use and
 * kept by name until destruction, while music is loaded anew for each play and only one track is
 * held. Volume, mute and pause are stored as settings first and pushed to the mixer only when one
 * is open, so they can be set and read back in silent mode too.
 */
#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine::audio {

namespace {

constexpr int kChannels = 16;
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
// The dummy driver's thread sleeps one chunk's duration between callbacks, and closing the
// device waits for it to wake: with nothing heard, small chunks keep quitting quick.
constexpr int kDummyChunkSize = 128;

int MixerVolume(float volume) {
    // Adding 0.5 makes the cast round to nearest: 0.7 gives 89.6 of 128 and becomes 90, where
    // plain truncation would give 89.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

/// Whether an audio output could be here at all. Asking ALSA for a card that does not exist
/// prints a screen of errors from inside the library, so without any sign of a sound server or
/// a sound device we go straight to the dummy driver.
bool OutputMayExist() {
    namespace fs = std::filesystem;
    // With an error code the filesystem checks do not throw; a path that cannot be examined counts
    // as absent.
    std::error_code ignored;
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER"))
        return true;  // somebody chose: let SDL try it
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const fs::path dir(runtime);
        if (fs::exists(dir / "pulse" / "native", ignored) ||
            fs::exists(dir / "pipewire-0", ignored))
            return true;
    }
    return fs::exists("/dev/snd", ignored) || fs::exists("/dev/dsp", ignored);
}

/// Opens SDL audio and the mixer, with `driver` forced when given. False leaves both closed.
bool Open(const char* driver) {
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The forced driver applies to this one initialisation; left in place, the hint would also
    // steer later ones.
    if (driver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened)
        return false;
    const char* current = SDL_GetCurrentAudioDriver();
    const bool dummy = current && std::string_view(current) == "dummy";
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, dummy ? kDummyChunkSize : kChunkSize) !=
        0) {
        // Undoes the successful initialisation above, so a failed open leaves nothing for the
        // caller to close.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

struct Audio::Impl {
    Engine& engine;
    Output output = Output::Silent;
    std::string driver;
    // Owned here and freed in the destructor. The transparent comparator allows lookup by
    // string_view without building a string.
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;
    std::set<std::string, std::less<>> silentSounds;  // known to exist when nothing is mixed
    std::set<std::string, std::less<>> missing;       // warned about once
    // Indexed by mixer channel, so its size must match the number of channels allocated in the
    // constructor.
    std::vector<bool> pausableChannel = std::vector<bool>(kChannels, false);
    Mix_Music* music = nullptr;
    std::string musicName;
    // Stands in for the mixer's own playing state when nothing is mixed.
    bool silentMusicPlaying = false;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    bool soundsMuted = false;
    bool musicMuted = false;
    bool paused = false;

    explicit Impl(Engine& e) : engine(e) {}

    [[nodiscard]] bool Mixing() const { return output != Output::Silent; }

    /// The file of a sound or track, or an empty path when neither extension exists.
    [[nodiscard]] std::filesystem::path FileOf(std::string_view name) const {
        // When both files exist, .wav wins because it is tried first.
        const std::string path = "Sounds/" + std::string(name);
        for (const char* extension : {".wav", ".ogg"}) {
            auto file = engine.GetResources().ResourceFile(path, extension);
            std::error_code ignored;
            if (std::filesystem::is_regular_file(file, ignored))
                return file;
        }
        return {};
    }

    void Missing(std::string_view name, std::string_view why) {
        if (missing.emplace(name).second)
            log::Warning("Audio: cannot load sound '" + std::string(name) +
                         "': " + std::string(why));
    }

    bool Load(std::string_view name) {
        if (chunks.contains(name) || silentSounds.contains(name))
            return true;
        // A name that failed once is refused from then on without touching the disk, since nothing
        // removes it from the set.
        if (missing.contains(name))
            return false;
        const auto file = FileOf(name);
        if (file.empty()) {
            Missing(name, "no .wav or .ogg file in Sounds/");
            return false;
        }
        // Without a mixer the file's existence is enough; its contents are not decoded.
        if (!Mixing()) {
            silentSounds.emplace(name);
            return true;
        }
        // The stream is closed here rather than by the mixer: some of its failure paths
        // forget to.
        SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream)
            SDL_RWclose(stream);
        if (!chunk) {
            Missing(name, Mix_GetError());
            return false;
        }
        chunks.emplace(std::string(name), chunk);
        return true;
    }

    void ApplySoundVolume() const {
        // Channel -1 addresses all channels. Muting sends 0 but leaves the stored volume alone, so
        // unmuting brings the earlier level back.
        if (Mixing())
            Mix_Volume(-1, soundsMuted ? 0 : MixerVolume(soundVolume));
    }

    void ApplyMusicVolume() const {
        if (Mixing())
            Mix_VolumeMusic(musicMuted ? 0 : MixerVolume(musicVolume));
    }

    void FreeMusic() {
        if (music) {
            // Halting first ends a running fade-out at once; Mix_FreeMusic on its own would block
            // until the fade had finished.
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
    }
};

Audio::Audio(Engine& engine) : _impl(std::make_unique<Impl>(engine)) {
    auto& impl = *_impl;
    if (!engine.Config().audioOutput)
        return;
    if (OutputMayExist() && Open(nullptr)) {
        impl.output = Output::Device;
    } else if (Open("dummy")) {
        impl.output = Output::Dummy;
    } else {
        log::Info("Audio: no output, not even the dummy driver; sounds are not mixed");
        return;
    }
    impl.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    // The normal open can also end up on the dummy driver, for instance when SDL_AUDIODRIVER names
    // it, so the output is corrected from the driver actually in use.
    if (impl.driver == "dummy")
        impl.output = Output::Dummy;
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    // Must follow the channel allocation, because newly added channels start at the mixer's full
    // volume.
    impl.ApplySoundVolume();
    impl.ApplyMusicVolume();
}

Audio::~Audio() {
    auto& impl = *_impl;
    if (!impl.Mixing())
        return;
    // Playback stops before the chunks are freed, and both happen while the mixer is still open.
    Mix_HaltChannel(-1);
    impl.FreeMusic();
    for (auto& [name, chunk] : impl.chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();  // the decoders Mix_Init loaded stay for the process: it may open again
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Audio& Audio::Of(Engine& engine) {
    return engine.GetSubsystem<Audio>();
}

Output Audio::GetOutput() const {
    return _impl->output;
}

const std::string& Audio::DriverName() const {
    return _impl->driver;
}

bool Audio::Load(std::string_view name) {
    return _impl->Load(name);
}

bool Audio::IsLoaded(std::string_view name) const {
    return _impl->chunks.contains(name) || _impl->silentSounds.contains(name);
}

// Sounds ---------------------------------------------------------------------------------------

bool Audio::PlaySound(std::string_view name, bool pausable) {
    auto& impl = *_impl;
    // While muted, a sound is neither loaded nor started, and soundPlayed is not raised.
    if (impl.soundsMuted || !impl.Load(name))
        return false;
    if (impl.Mixing()) {
        const int channel = Mix_PlayChannel(-1, impl.chunks.find(name)->second, 0);
        if (channel < 0)
            return false;  // every channel busy: a one-shot is not worth cutting another
        // Channels are reused, so the flag is rewritten on each play; otherwise a sound would
        // inherit the setting of the previous one.
        impl.pausableChannel[static_cast<std::size_t>(channel)] = pausable;
        // A pausable sound started during a pause is held at its beginning until
        // PauseSounds(false) resumes it.
        if (pausable && impl.paused)
            Mix_Pause(channel);
    }
    // Also raised in silent mode, where a sound whose file exists counts as played.
    soundPlayed.Invoke(std::string(name));
    return true;
}

void Audio::PauseSounds(bool paused) {
    auto& impl = *_impl;
    impl.paused = paused;
    if (!impl.Mixing())
        return;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!impl.pausableChannel[static_cast<std::size_t>(channel)])
            continue;
        if (paused)
            Mix_Pause(channel);
        else
            Mix_Resume(channel);
    }
}

void Audio::StopSounds() {
    if (_impl->Mixing())
        Mix_HaltChannel(-1);
}

void Audio::SetSoundVolume(float volume) {
    _impl->soundVolume = std::clamp(volume, 0.0f, 1.0f);
    _impl->ApplySoundVolume();
}

float Audio::SoundVolume() const {
    return _impl->soundVolume;
}

void Audio::SetSoundsMuted(bool muted) {
    _impl->soundsMuted = muted;
    _impl->ApplySoundVolume();
}

bool Audio::SoundsMuted() const {
    return _impl->soundsMuted;
}

// Music ----------------------------------------------------------------------------------------

bool Audio::PlayMusic(std::string_view name, float fadeSeconds, bool loop) {
    auto& impl = *_impl;
    const auto file = impl.FileOf(name);
    if (file.empty()) {
        impl.Missing(name, "no .wav or .ogg file in Sounds/");
        return false;
    }
    if (!impl.Mixing()) {
        impl.musicName = std::string(name);
        impl.silentMusicPlaying = true;
        return true;
    }
    // The old track goes before the new one is loaded, so a failed load leaves no music and
    // CurrentMusic returns an empty string.
    impl.FreeMusic();
    impl.music = Mix_LoadMUS(file.string().c_str());
    if (!impl.music) {
        impl.Missing(name, Mix_GetError());
        return false;
    }
    impl.musicName = std::string(name);
    impl.ApplyMusicVolume();
    // Negative fades count as 0, and 1.5 seconds becomes 1500 ms.
    const int fadeMs = static_cast<int>(std::max(fadeSeconds, 0.0f) * 1000.0f);
    if (Mix_FadeInMusic(impl.music, loop ? -1 : 1, fadeMs) != 0) {
        log::Warning("Audio: cannot play music '" + impl.musicName + "': " + Mix_GetError());
        impl.FreeMusic();
        return false;
    }
    return true;
}

void Audio::StopMusic(float fadeSeconds) {
    auto& impl = *_impl;
    impl.silentMusicPlaying = false;
    if (!impl.Mixing() || !impl.music)
        return;
    const int fadeMs = static_cast<int>(std::max(fadeSeconds, 0.0f) * 1000.0f);
    // A result of 0 means no fade was started because nothing was playing, so the track can be
    // freed right away.
    if (fadeMs == 0 || Mix_FadeOutMusic(fadeMs) == 0)
        impl.FreeMusic();  // the track is freed when the next one starts otherwise
}

std::string Audio::CurrentMusic() const {
    const auto& impl = *_impl;
    // A track that is fading out still counts as playing, so its name is reported until the fade
    // ends.
    const bool playing = impl.Mixing() ? impl.music && Mix_PlayingMusic() : impl.silentMusicPlaying;
    return playing ? impl.musicName : std::string();
}

void Audio::SetMusicVolume(float volume) {
    _impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    _impl->ApplyMusicVolume();
}

float Audio::MusicVolume() const {
    return _impl->musicVolume;
}

void Audio::SetMusicMuted(bool muted) {
    _impl->musicMuted = muted;
    _impl->ApplyMusicVolume();
}

bool Audio::MusicMuted() const {
    return _impl->musicMuted;
}

}  // namespace engine::audio
