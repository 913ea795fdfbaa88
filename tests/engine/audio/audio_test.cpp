/*
 * Checks how the audio subsystem picks an output, loads sounds by name, plays them and keeps its
 * volumes, with no sound card needed. A test that needs sounds first writes small WAV files into a
 * temporary asset folder, then builds an engine over that folder and asks it for its Audio. The
 * output is steered by the SDL_AUDIODRIVER variable or turned off in the engine's config, so both
 * must be settled before the engine is made. Results are read from return values, the soundPlayed
 * event and the captured log.
 */
#include "engine/audio/audio.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::audio::Audio;
using engine::audio::Output;

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string before the change, because setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            _old = old;
        // A null `value` removes the variable for the length of the test.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed again, not left behind as an empty one.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* _name;
    std::optional<std::string> _old;
};

/// A mono 16-bit PCM WAV of `samples` samples of a square wave.
void WriteWav(const std::filesystem::path& file, int samples) {
    // Also makes subfolders, as "Voices/Hello.wav" needs.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes in memory order, which is the order WAV expects on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t rate = 22050;
    const auto bytes = static_cast<std::uint32_t>(samples * 2);
    out << "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus the data. 2000
    // samples are 4000 bytes, so 4036 is written.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, 44100 bytes per
    // second, 2 bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    // The sign flips every 25 samples, so a full wave takes 50, which at 22050 samples per second
    // is a 441 Hz tone.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i / 25) % 2 ? 8000 : -8000));
}

class AudioTest : public ::testing::Test {
  public:
    // Builds the engine over the temporary folder. A second call would replace the engine and end
    // the earlier reference, along with any Audio taken from it.
    engine::Engine& MakeEngine(bool audioOutput = true) {
        engine::EngineConfig config;
        config.assetDir = assets.Path();
        config.audioOutput = audioOutput;
        game = std::make_unique<engine::Engine>(config);
        return *game;
    }
    std::filesystem::path SoundFile(const std::string& name) {
        return assets.Path() / "Resources" / "Sounds" / name;
    }

    // The engine is declared last and so destroyed first, before its asset folder is removed and
    // the log capture ends.
    LogCapture logs;
    TempDir assets;
    std::unique_ptr<engine::Engine> game;
};

// No audio hardware here or on CI: the default choice must end on a working output, and
// quietly: ALSA prints straight to stderr when it is asked for a card that does not exist.
TEST_F(AudioTest, WithoutAChosenDriverItFindsAnOutputWithoutNoise) {
    // A driver chosen in the surrounding environment would otherwise decide the result.
    ScopedEnv unset("SDL_AUDIODRIVER", nullptr);
    // The capture has to surround the engine's creation, since the noise would come while an
    // output is being opened.
    testing::internal::CaptureStderr();
    auto& audio = Audio::Of(MakeEngine());
    const std::string noise = testing::internal::GetCapturedStderr();
    EXPECT_NE(audio.GetOutput(), Output::Silent);
    EXPECT_FALSE(audio.DriverName().empty());
    EXPECT_EQ(noise, "");
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning) + logs.Count(engine::LogLevel::Error), 0);
}

TEST_F(AudioTest, ADriverThatCannotOpenFallsBackToTheDummyDriver) {
    ScopedEnv bad("SDL_AUDIODRIVER", "no-such-driver");
    auto& audio = Audio::Of(MakeEngine());
    EXPECT_EQ(audio.GetOutput(), Output::Dummy);
    EXPECT_EQ(audio.DriverName(), "dummy");
    // Only errors are ruled out here; the fallback may still log a warning.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

// A headless game opens no audio at all, yet the game sees the same sounds played and the same
// music on.
TEST_F(AudioTest, WithOutputOffNothingOpensButSoundsAndMusicAreStillReported) {
    WriteWav(SoundFile("Pop.wav"), 2000);
    WriteWav(SoundFile("Theme.wav"), 2000);
    auto& audio = Audio::Of(MakeEngine(false));
    std::vector<std::string> played;
    audio.soundPlayed.Subscribe([&](const std::string& name) { played.push_back(name); });

    EXPECT_EQ(audio.GetOutput(), Output::Silent);
    EXPECT_EQ(audio.DriverName(), "");
    // Asks SDL itself, so this does not rest on what Audio says about its own state.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(audio.PlaySound("Pop"));
    EXPECT_FALSE(audio.PlaySound("Nothing"));
    ASSERT_TRUE(audio.PlayMusic("Theme"));
    EXPECT_EQ(audio.CurrentMusic(), "Theme");
    EXPECT_EQ(played, (std::vector<std::string>{"Pop"}));
    EXPECT_TRUE(logs.Contains("'Nothing'"));
}

TEST_F(AudioTest, LoadsNamedSoundsAndReportsMissingOrBrokenOnesOnce) {
    WriteWav(SoundFile("Pop.wav"), 2000);
    std::filesystem::create_directories(SoundFile("").parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // engine is made.
    std::ofstream(SoundFile("Broken.wav")) << "not a sound";
    auto& audio = Audio::Of(MakeEngine());

    EXPECT_TRUE(audio.Load("Pop"));
    EXPECT_TRUE(audio.IsLoaded("Pop"));
    EXPECT_FALSE(audio.Load("Nothing"));
    EXPECT_FALSE(audio.PlaySound("Nothing"));
    EXPECT_FALSE(audio.Load("Broken"));
    EXPECT_FALSE(audio.IsLoaded("Broken"));
    // Three calls fail but only two warnings are logged: the second request for 'Nothing' adds
    // none.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(logs.Contains("'Nothing'"));
    EXPECT_TRUE(logs.Contains("'Broken'"));
}

TEST_F(AudioTest, PlaysOneShotsUnlessMuted) {
    WriteWav(SoundFile("Win.wav"), 4000);
    WriteWav(SoundFile("Voices/Hello.wav"), 4000);
    auto& audio = Audio::Of(MakeEngine());
    std::vector<std::string> played;
    audio.soundPlayed.Subscribe([&](const std::string& name) { played.push_back(name); });

    EXPECT_TRUE(audio.PlaySound("Win"));  // loaded on first use
    EXPECT_TRUE(audio.PlaySound("Voices/Hello", true));
    audio.SetSoundsMuted(true);
    // A muted sound is refused and not announced either, so `played` ends with three names for
    // four calls.
    EXPECT_FALSE(audio.PlaySound("Win"));
    audio.SetSoundsMuted(false);
    EXPECT_TRUE(audio.PlaySound("Win"));
    EXPECT_EQ(played, (std::vector<std::string>{"Win", "Voices/Hello", "Win"}));
}

TEST_F(AudioTest, VolumesAreClampedAndKeptThroughMute) {
    auto& audio = Audio::Of(MakeEngine());
    audio.SetSoundVolume(1.5f);
    audio.SetMusicVolume(-1.0f);
    // Muting must not touch the stored volume: the getters go on reporting it, and the 0.4 set
    // while muted is still there after unmuting.
    audio.SetMusicMuted(true);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    audio.SetMusicVolume(0.4f);
    audio.SetMusicMuted(false);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);
}

TEST_F(AudioTest, MusicPlaysFadesAndStops) {
    WriteWav(SoundFile("Theme.wav"), 22050);
    auto& audio = Audio::Of(MakeEngine());
    // A theme that cannot be found leaves no current music behind.
    EXPECT_FALSE(audio.PlayMusic("NoTheme"));
    EXPECT_EQ(audio.CurrentMusic(), "");
    ASSERT_TRUE(audio.PlayMusic("Theme", 0.5f));
    EXPECT_EQ(audio.CurrentMusic(), "Theme");
    audio.SetMusicMuted(true);  // keeps playing, silently
    EXPECT_EQ(audio.CurrentMusic(), "Theme");
    audio.StopMusic();
    EXPECT_EQ(audio.CurrentMusic(), "");
}

}  // namespace
}  // namespace hexfall::test
