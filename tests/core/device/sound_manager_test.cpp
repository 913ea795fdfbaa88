/*
 * Checks that the sound manager plays the game's sounds by name and that its volume and mute
 * settings are applied, stored and read back. Start() makes a run of the game with a fresh engine
 * on a data folder shared by the runs of one test, so calling it twice is a restart. What is heard
 * is observed through the audio subsystem's soundPlayed event, which fills played.
 */
#include "core/device/sound_manager.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Sound::SoundManager;

/// Every sound the game plays by name.
const std::vector<std::string> kGameSounds = {"ButtonClick", "Win",      "WinVoice", "LoseVoice",
                                              "Pop",         "Teleport", "Drop"};

/// A run of the game: an engine on the repository's assets and a data folder that outlives it,
/// so a second run sees what the first one stored.
class SoundManagerTest : public ::testing::Test {
  public:
    // The old engine is destroyed before the new one opens the same data folder, and references
    // from an earlier Start() dangle from then on. The listener is attached before the manager
    // exists, so sounds from its first moment on are noted. The list of played names is not
    // cleared between runs.
    SoundManager& Start() {
        manager = nullptr;
        game.reset();
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        config.dataDir = data.Path();
        game = std::make_unique<engine::Engine>(config);
        engine::audio::Audio::Of(*game).soundPlayed.Subscribe(
            [this](const std::string& name) { played.push_back(name); });
        manager = game->CreateObject("GM").AddComponent<SoundManager>();
        return *manager;
    }
    engine::PrefsStore& Prefs() { return game->GetPrefs(); }
    engine::audio::Audio& Audio() { return engine::audio::Audio::Of(*game); }

    LogCapture logs;
    // Declared before the engine, so the folder outlives it when the fixture is destroyed.
    TempDir data;
    std::unique_ptr<engine::Engine> game;
    SoundManager* manager = nullptr;
    std::vector<std::string> played;
};

TEST_F(SoundManagerTest, EverySoundTheGameNamesShipsAndPlays) {
    auto& sound = Start();
    for (const auto& name : kGameSounds)
        sound.PlaySoundUI(name);
    // Compares the order as well as the names, so a missing or doubled sound fails too.
    EXPECT_EQ(played, kGameSounds);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SoundManagerTest, MutedSoundsAreNotHeardAndTheMuteSurvivesARestart) {
    Start().SetSoundMuted(true);
    EXPECT_EQ(Prefs().GetString(SoundManager::SOUND_MUTE_KEY), "1");

    auto& sound = Start();
    EXPECT_TRUE(sound.GetSoundMuted());
    EXPECT_TRUE(Audio().SoundsMuted());
    for (const auto& name : kGameSounds)
        sound.PlaySoundInternal(name, false, {});
    EXPECT_TRUE(played.empty());

    sound.SetSoundMuted(!sound.GetSoundMuted());  // what the settings window's button does
    sound.PlaySoundUI(vinto::core::Constants::SoundType::ButtonClick);
    // Just the click is in the list: sounds requested while muted are dropped, not kept for later.
    EXPECT_EQ(played, (std::vector<std::string>{"ButtonClick"}));
    EXPECT_FALSE(sound.GetMusicMuted());  // music has its own switch
}

TEST_F(SoundManagerTest, DefaultsWithNothingStored) {
    auto& sound = Start();
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound.GetSoundVolume(), 1.0f);
    EXPECT_FALSE(sound.GetMusicMuted());
    EXPECT_FALSE(sound.GetSoundMuted());
    EXPECT_TRUE(Prefs().Values().empty());  // reading writes nothing
}

TEST_F(SoundManagerTest, AllFourSettingsAreStoredAndReadBack) {
    auto& first = Start();
    first.SetMusicVolume(0.5f);
    first.SetSoundVolume(1.75f);  // clamped before it is stored
    first.SetMusicMuted(true);
    EXPECT_EQ(Prefs().GetString(SoundManager::MUSIC_VOLUME_KEY), "0.5");
    // 1.75 is limited to 1, and the store holds the limited value, so the next run has nothing to
    // correct.
    EXPECT_EQ(Prefs().GetString(SoundManager::SOUND_VOLUME_KEY), "1");
    EXPECT_EQ(Prefs().GetString(SoundManager::MUSIC_MUTE_KEY), "1");

    // From here on first refers to a destroyed manager and must not be used.
    auto& second = Start();
    EXPECT_FLOAT_EQ(second.GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(second.GetSoundVolume(), 1.0f);
    EXPECT_TRUE(second.GetMusicMuted());
    EXPECT_FALSE(second.GetSoundMuted());
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.5f);
    EXPECT_TRUE(Audio().MusicMuted());
}

TEST_F(SoundManagerTest, OddStoredValuesAreClampedOrFallBack) {
    // This run is needed merely to reach the preference store; the odd values are written behind
    // the manager's back.
    Start();
    Prefs().SetString(SoundManager::SOUND_VOLUME_KEY, "7");
    Prefs().SetString(SoundManager::MUSIC_VOLUME_KEY, "loud");
    // Puts the values into the data folder, where the next run looks for them.
    Prefs().Flush();
    auto& sound = Start();
    // The two values end at 1 by different ways: 7 is a number above the range and is clamped,
    // while a word is no number and gives the default.
    EXPECT_FLOAT_EQ(sound.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 1.0f);
}

}  // namespace
}  // namespace hexfall::test
