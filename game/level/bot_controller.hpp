#pragma once

#include <array>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/layers.hpp"
#include "engine/vehicle/drive_source.hpp"
#include "game/level/bot_difficult.hpp"

namespace engine {
class Random;
}
namespace engine::physics {
class Collider;
}
namespace vinto::game::Level {

class Character;

/// Drives a bot character from one floor tile to the next: at the wheel of its VehicleMotor, it
/// steers towards the chosen tile every physics step (full lock beyond the motor's maximum
/// angle) and gives full throttle while the character may move. A new tile is searched for, at most
/// every 0.25 s of real time, whenever there is none; Normal and Hard bots take one of the nearest
/// tiles (growing the search radius 1, 2, 3 ... up to their seek radius), Easy bots any of the
/// first nine within theirs. Easy bots keep their last input while airborne. Set `Difficult` before
/// the bot's object is activated. Field in files: "Difficult" (0 Easy, 1 Normal, 2 Hard).
class BotController : public engine::vehicle::DriveSource {
  public:
    /// World units a bot of each difficulty searches for tiles within.
    static constexpr std::array<float, 3> SeekRadius{15.0f, 15.0f, 30.0f};
    static constexpr double SEARCH_INTERVAL = 0.25;
    static constexpr float REACHED_DISTANCE = 0.5f;

    BotDifficult Difficult = BotDifficult::Easy;
    /// Where its picks come from when set (it must outlive the controller); the shared generator
    /// otherwise. A controller that stands in for the player's hands has its own, so that the
    /// shared draws, and with them the bots' match, are the same whoever steers the player.
    engine::Random* OwnRandom = nullptr;

    /// The tile being steered to (none before the first search, after reaching or losing it).
    [[nodiscard]] engine::Object* TargetTile() const { return _targetTile.Get(); }
    /// Where that tile was when it was chosen.
    [[nodiscard]] engine::Vec3 NextTarget() const { return _nextTarget; }

    void OnEnable() override;
    void Deserialize(engine::FieldReader& fields) override;
    [[nodiscard]] engine::vehicle::DriveInput Drive(
        const engine::vehicle::VehicleMotor& motor) override;

  private:
    /// A tile to steer to, or none (too soon since the last search, or nothing in range).
    [[nodiscard]] engine::Object* SearchTile();
    [[nodiscard]] int Overlap(float radius);

    engine::Ref<engine::Object> _targetTile;
    engine::Vec3 _nextTarget{0.0f};
    double _targetLastTimeUpdate = 0.0;
    float _maxSeekRadius = SeekRadius[0];
    engine::physics::LayerMask _groundMask = 0;
    std::array<engine::physics::Collider*, 9> _tempRaycastHits{};
    engine::Ref<Character> _character;
    engine::vehicle::DriveInput _last;
};

}  // namespace vinto::game::Level
