/*
 * Boots the game with its window templates so that tests can open windows, read labels, press
 * buttons and sit through rewarded videos. The constructor starts nothing: it shapes the catalogue
 * document and stores two hooks, one for the new engine and one for the registry once the core
 * managers are in. Window helpers take a path below the window and share one lookup, while the
 * video helpers drive the ad network or the waiting window and then run frames so that the
 * managers can react.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/device/sound_manager.hpp"
#include "core/managers/scenes_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/match/result_manager.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/rewarded_window.hpp"
#include "tests/game/economy/economy_services_fixture.hpp"

namespace hexfall::test {

/// 21 places, each with its own reward chest of (21 - place) x 10 Gold: place 0 earns 210.
inline nlohmann::json WindowsCatalogue() {
    nlohmann::json document = EconomyCatalogue();
    nlohmann::json rewards = nlohmann::json::array();
    // Place 20, the last, still earns (21 - 20) x 10 = 10 Gold. Equal minimum and maximum leave no
    // room for a random amount.
    for (int place = 0; place < 21; ++place) {
        const std::string ident = "Place_" + std::to_string(place);
        document["ChestsStatic"].push_back({{"Ident", ident},
                                            {"Type", "PlaceReward"},
                                            {"Items",
                                             {{{"Ident", "Gold"},
                                               {"MinAmount", (21 - place) * 10},
                                               {"MaxAmount", (21 - place) * 10}}}}});
        // Pushed in loop order, so the index in RatingRewards is the place: entry 3 is "Place_3",
        // worth 180 Gold.
        rewards.push_back(ident);
    }
    // Bound by reference, so these writes land in the document and the other game parameters of
    // EconomyCatalogue stay as they are.
    auto& params = document["GameParams"];
    params["RatingRewards"] = rewards;
    params["ProgressStepsCount"] = 5;
    params["MinAttemptsCountToStartShowPunchBooster"] = 3;
    params["MinAttemptsCountToStartShowJumpBooster"] = 4;
    return document;
}

/// The game's managers around the shipped window templates: the scene loader, sounds, both
/// scene managers (the scene itself is not loaded), the economy and the results. Rewarded videos
/// are always ready; WatchVideo plays the one on screen to its end.
class WindowsTest : public EconomyServicesTest {
  protected:
    WindowsTest() {
        document = WindowsCatalogue();
        // The pointers assigned in here stay null until the hook runs, so tests can use `director`
        // and `results` only after the boot.
        afterCoreManagers = [this](vinto::core::Managers::GameManager& r) {
            r.AddManager<vinto::core::Managers::ScenesManager>();
            r.AddManager<vinto::core::Sound::SoundManager>();
            r.AddManager<vinto::game::SampleSceneCameraManager>();
            director = r.AddManager<DefaultNamespace::SampleSceneManager>();
            r.AddManager<vinto::core::Managers::Integrations::ExtendedPelagoIntegrationManager>();
            skins = r.AddManager<vinto::game::SkinManager>();
            freeMoney = r.AddManager<vinto::game::FreeMoneyManager>();
            rewarded = r.AddManager<vinto::game::RewardedManager>();
            results = r.AddManager<vinto::game::ResultManager>();
        };
        // Subscribing before the managers exist means that sounds played while they start are
        // recorded too.
        beforeManagers = [this](engine::Engine& e) {
            e.GetSubsystem<engine::services::AdNetwork>().SetFill({fill});
            engine::audio::Audio::Of(e).soundPlayed.Subscribe(
                [this](const std::string& name) { sounds.push_back(name); });
        };
    }

    vinto::game::TempDataContainer& Temp() { return container->Temp; }

    /// Records `count` places of a `players`-player match, the player's at `godPlace` (0-based)
    /// when it is among them; names are "Bot<place>" and "Me".
    void RecordPlaces(int players, int count, int godPlace) {
        // The place comes from the number already recorded, so the worst is recorded first and a
        // later call carries on. With 4 players and an empty list, a count of 2 records places 3
        // and 2, and the next call starts at 1. Keep `count` within the places left, or the place
        // drops below 0.
        Temp().PlacesCount = players;
        for (int i = 0; i < count; ++i) {
            const int place = players - static_cast<int>(Temp().Places.size()) - 1;
            vinto::game::Data::PlaceData data;
            data.IsGod = place == godPlace;
            data.Name = data.IsGod ? "Me" : "Bot" + std::to_string(place);
            Temp().AddPlace(data);
        }
    }

    template <class W>
    engine::Object& Open(int index = -1) {
        engine::Object* window = ui->OpenWindow<W>(index);
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The path starts below the window's own transform. Callers take null to mean that there is no
    // such element.
    static engine::Transform* Find(engine::Object& window, const std::string& path) {
        return vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
            &window.GetTransform(), path);
    }
    /// Whether the element exists and is active itself (parents aside).
    static bool Shown(engine::Object& window, const std::string& path) {
        // False covers a missing element as well as a hidden one; use Find where the difference
        // matters.
        engine::Transform* found = Find(window, path);
        return found && found->GetGameObject().ActiveSelf();
    }
    // A missing element or label yields a marker with the path, such as "<no label Title>", so a
    // failed comparison shows what was looked for.
    static std::string TextOf(engine::Object& window, const std::string& path) {
        engine::Transform* found = Find(window, path);
        auto* label = found ? found->GetGameObject().GetComponent<engine::ui::Text>() : nullptr;
        return label ? label->GetText() : "<no label " + path + ">";
    }
    // Invokes the handler directly, without a pointer event. The element at the path must carry
    // the Button itself, not a child of it.
    static void Click(engine::Object& window, const std::string& path) {
        engine::Transform* found = Find(window, path);
        ASSERT_NE(found, nullptr) << path;
        found->GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    }

    void WatchVideo() {
        auto& network = engine->GetSubsystem<engine::services::AdNetwork>();
        ASSERT_EQ(network.ShowingAd(), engine::services::AdTypes::REWARDED_VIDEO);
        // The extra 0.1 s is five more frames, so rounding to 20 ms steps cannot leave the video
        // short of its end before Close.
        Run(network.GetSettings().rewardedLength + 0.1);
        ASSERT_TRUE(network.Close());
        Frames(1);
    }
    /// Gives up the waiting window of a video that never comes: the request fails.
    void GiveUpWaiting() {
        // The click waits until the loop is over, so a handler that changes the window list cannot
        // disturb the iteration.
        engine::Object* waiting = nullptr;
        for (engine::Object* window : ui->Windows())
            if (window->GetComponent<vinto::game::Ui::RewardedWindow>())
                waiting = window;
        ASSERT_NE(waiting, nullptr) << "the waiting window is open";
        Click(*waiting, "CancelButton");
        Run(0.2);  // the manager looks every 0.1 s
    }

    // Read when the engine hook runs; a later change does not reach the ad network.
    engine::services::AdFill fill = engine::services::AdFill::Always;
    DefaultNamespace::SampleSceneManager* director = nullptr;
    vinto::game::ResultManager* results = nullptr;
    // Names in the order played, repeats included.
    std::vector<std::string> sounds;
};

}  // namespace hexfall::test
