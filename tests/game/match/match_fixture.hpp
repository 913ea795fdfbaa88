#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "core/analytics/analytics_manager.hpp"
#include "core/analytics/base_analytics_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "engine/core/engine.hpp"
#include "game/level/character.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

/// Writes down the publisher's events as "name key=value ..." (the keys that tell a match's
/// events apart), in the order they were sent.
class PublisherSpy : public vinto::core::Managers::Analytics::BaseAnalyticsManager {
  public:
    void SendEvent(const vinto::core::Managers::Analytics::AnalyticsEvent& event) override {
        std::string line = event.Name;
        if (event.Params)
            for (const char* key : {"ad_type", "level", "attempt", "result", "placement"})
                if (auto it = event.Params->find(key); it != event.Params->end())
                    line += std::string(" ") + key + "=" + Text(it->second);
        events.push_back(line);
    }
    /// The events whose line starts with one of `prefixes`.
    [[nodiscard]] std::vector<std::string> Only(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> kept;
        for (const auto& line : events)
            for (const auto& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }
    std::vector<std::string> events;

  private:
    template <class V>
    static std::string Text(const V& value) {
        return std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return v;
                else if constexpr (std::is_arithmetic_v<T>)
                    return std::to_string(v);
                else
                    return "?";
            },
            value);
    }
};

/// The shipped game, headless, on a fresh data directory, with the match director initialised
/// for its first scene. Matches are played by removing characters as a fall would (the dead
/// path of a character: its OnDead, then its object goes), not by long simulations.
class MatchTest : public ::testing::Test {
  protected:
    using Character = vinto::game::Level::Character;

    /// Boots and runs until the director has set the scene up. `userPlays` is applied before
    /// the director's first set-up.
    void Boot(bool userPlays = true, const std::string& ads = "always") {
        Options options = HeadlessOptions(data.Path());
        options.seed = 11;
        options.ads = ads;
        engine = BootGame(options);
        spy = vinto::game::match::Registry()
                  .GetManager<vinto::core::Managers::Analytics::AnalyticsManager>()
                  ->AddManager<PublisherSpy>();
        for (int frame = 0; frame < 10 && !Registry().HasManager<Director>(); ++frame)
            Frame();
        ASSERT_TRUE(Registry().HasManager<Director>());
        director = Registry().GetManager<Director>();
        director->UserPlays = userPlays;
        for (int frame = 0; frame < 10 && !director->IsInited(); ++frame)
            Frame();
        ASSERT_TRUE(director->IsInited());
        // The player agrees to analytics on the consent window of the first start; until then
        // nothing reaches the providers.
        Registry().GetManager<vinto::core::Managers::Privacy::PrivacyManager>()->Accept();
        Registry()
            .GetManager<vinto::core::UI::UiManager>()
            ->CloseWindow<vinto::core::UI::Windows::GDPRWindow>();
    }

    /// A new match on the record as it now stands (the scene is loaded again at once).
    void Reload() {
        engine->LoadSceneNow("SampleScene");
        Frame();
    }

    void Frame() { engine->Tick(kHeadlessFrameDelta); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kHeadlessFrameDelta)
            Frame();
    }
    /// Runs until `done` holds or `seconds` passed; false on the time-out.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += kHeadlessFrameDelta) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    /// Continue pressed, then every bot gathered and the countdown over.
    void PlayUntilStart() {
        director->StartMatch();
        ASSERT_TRUE(RunUntil(
            [this] {
                const auto bots = director->Bots();
                return static_cast<int>(bots.size()) == ExpectedBots() && bots.back()->Moveable;
            },
            30.0));
    }
    [[nodiscard]] int ExpectedBots() const {
        return director->GetBotsCount() + (director->UserPlays ? 0 : 1);
    }

    /// What a fall below the floors does to a character.
    void Fall(Character& character) {
        character.OnDead.Invoke(character);
        engine->DestroyImmediate(character.GetGameObject());
    }
    /// Every bot but the last `keep` falls, first created first.
    void BotsFallUntil(std::size_t keep) {
        while (director->Bots().size() > keep)
            Fall(*director->Bots().front());
    }

    [[nodiscard]] static vinto::core::Managers::GameManager& Registry() {
        return vinto::game::match::Registry();
    }
    [[nodiscard]] static vinto::game::GameUserData& God() { return vinto::game::match::God(); }
    [[nodiscard]] static vinto::game::TempDataContainer& Temp() {
        return vinto::game::match::Temp();
    }
    template <class W>
    [[nodiscard]] static bool Open() {
        return vinto::game::match::Windows().HasWindow<W>();
    }
    [[nodiscard]] std::vector<std::string> Places() const {
        std::vector<std::string> places;
        for (const auto& place : Temp().Places)
            places.push_back(std::to_string(place.Place) + (place.IsGod ? " player" : " bot"));
        return places;
    }

    using Director = DefaultNamespace::SampleSceneManager;

    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    Director* director = nullptr;
    PublisherSpy* spy = nullptr;
};

}  // namespace hexfall::test
