#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/server_process.hpp"
#include "engine/core/event.hpp"
#include "game/net/client_session.hpp"
#include "game/net/join_target.hpp"
#include "game/ui/friends_room.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// The game's rooms with friends: hosting runs this game's own program as a room server (a
/// child of the game, with a fresh host's secret in its environment), names this machine's
/// addresses and joins the room on loopback with the secret; joining parses the typed address
/// and joins it. The server ends when the room does, when the game quits and, through the
/// kernel, when the game dies.
class FriendsRoomService : public vinto::game::Ui::FriendsRoom {
  public:
    /// `program` is the game's own executable; `serverArguments` follow its --server ones
    /// (where the assets are, say).
    FriendsRoomService(engine::Engine& engine, std::filesystem::path program,
                       std::vector<std::string> serverArguments);
    ~FriendsRoomService() override;

    /// Follows a room joined elsewhere (--join at start-up), as if joined from the menu.
    void Adopt(vinto::game::net::ClientSession& session);

    void Host() override;
    void Join(const std::string& address) override;
    [[nodiscard]] const HostedRoom* Hosted() const override;
    [[nodiscard]] bool InRoom() const override;
    [[nodiscard]] bool Waiting() const override;
    [[nodiscard]] bool IsHost() const override;
    [[nodiscard]] std::vector<std::string> People() const override;
    [[nodiscard]] int Bots() const override;
    void RequestStart() override;
    void Leave() override;

    /// Tells of a change of the room's state, empties the server's output into the log, then
    /// does what the base class does.
    void EndFrame() override;

  private:
    void OnSessionEnded(const std::string& message);
    /// Ends the hosted server, if there is one.
    void StopServer();

    engine::Engine& _engine;
    std::filesystem::path _program;
    std::vector<std::string> _serverArguments;
    std::unique_ptr<ServerProcess> _server;
    std::optional<HostedRoom> _hosted;
    vinto::game::net::ClientSession* _session = nullptr;
    /// The session's state the windows were last told of.
    std::optional<vinto::game::net::ClientSession::State> _shownState;
    engine::SubscriptionId _rosterSubscription = 0;
    engine::SubscriptionId _endedSubscription = 0;
};

struct Options;

/// Gives a windowed game its rooms with friends: served by this very program, with the game's
/// assets, the server keeping whatever it stores apart from the player's own record.
FriendsRoomService& InstallFriendsRoom(engine::Engine& engine, const Options& options);

}  // namespace hexfall
