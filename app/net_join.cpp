/*
 * Builds the object that carries a room session and its display, and opens the connection when
 * there is a room to join. MakeSession does the wiring for both uses: JoinRoom then introduces the
 * player and opens the session, while WatchRoom leaves it unopened for a recording.
 */
#include "app/net_join.hpp"

#include "app/room_screen.hpp"
#include "app/room_view.hpp"

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/match/replay_file.hpp"

namespace hexfall {

vinto::game::net::ClientSession& JoinRoom(engine::Engine& engine,
                                          const vinto::game::net::JoinTarget& target) {
    // Default settings mean the person's own controls and no trace file.
    return JoinRoom(engine, target, RoomViewSettings{});
}

namespace {

vinto::game::net::ClientSession& MakeSession(engine::Engine& engine, const RoomViewSettings& view) {
    engine::Object& object = engine.CreateObject("RoomSession");
    // Without this, reloading the match scene would destroy the session along with the scene's
    // objects.
    engine.DontDestroyOnLoad(object);
    auto* session = object.AddComponent<vinto::game::net::ClientSession>();
    auto* shown = object.AddComponent<RoomView>();
    // The view and the screen hold plain pointers to components of this same object, so the three
    // belong together and the returned reference is good while the object lives.
    shown->Session = session;
    shown->Autoplay = view.autoplay;
    shown->TraceFile = view.traceFile;
    auto* screen = object.AddComponent<RoomScreen>();
    screen->Session = session;
    screen->View = shown;
    return *session;
}

}  // namespace

vinto::game::net::ClientSession& WatchRoom(engine::Engine& engine) {
    return MakeSession(engine, RoomViewSettings{});
}

vinto::game::net::ClientSession& JoinRoom(engine::Engine& engine,
                                          const vinto::game::net::JoinTarget& target,
                                          const RoomViewSettings& view) {
    vinto::game::net::Hello hello;
    hello.build = vinto::game::match::kReplayBuild;
    // A missing registry or player container is tolerated: nickname and skin then keep the
    // defaults of Hello.
    if (auto* registry = vinto::core::Managers::GameManager::instance();
        registry && registry->HasManager<vinto::game::GameDynamicDataContainer>()) {
        const auto& god = registry->GetManager<vinto::game::GameDynamicDataContainer>()->God();
        hello.nickname = god.Name();
        // A player without a skin identifier sends an empty text.
        hello.skin = god.SkinResourceIdent().value_or("");
    }
    vinto::game::net::ClientSession& session = MakeSession(engine, view);
    std::string why;
    (void)session.Open(target, std::move(hello), why);
    return session;
}

}  // namespace hexfall
