/*
 * Steers a bot's vehicle from floor tile to floor tile. OnEnable caches the seek radius, the
 * character and the tile layer mask. Drive then searches for a tile when none is held, compares
 * the vehicle's heading with the saved target position and returns the input. Reaching the target,
 * or finding it out of range, drops the tile so that a later call searches again.
 */
#include "game/level/bot_controller.hpp"

#include <algorithm>
#include <cmath>

#include "core/utils/vector3_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/character.hpp"

namespace vinto::game::Level {
namespace {

// A negative value turns huge as size_t, so one comparison sends every out-of-range difficulty to
// the Easy radius.
float SeekRadiusOf(BotDifficult difficult) {
    const auto index = static_cast<std::size_t>(difficult);
    return index < BotController::SeekRadius.size() ? BotController::SeekRadius[index]
                                                    : BotController::SeekRadius[0];
}

}  // namespace

void BotController::Deserialize(engine::FieldReader& fields) {
    fields.Read("Difficult", Difficult);
}

void BotController::OnEnable() {
    // Read once here: changing Difficult afterwards alters the search style but keeps the old
    // radius.
    _maxSeekRadius = SeekRadiusOf(Difficult);
    _character = GetGameObject().GetComponent<Character>();
    _groundMask = engine::physics::LayerBit(engine::physics::Layers::CELL);
}

int BotController::Overlap(float radius) {
    return GetEngine().GetSubsystem<engine::physics::PhysicsWorld>().OverlapSphereNonAlloc(
        GetTransform().Position(), radius, _tempRaycastHits, _groundMask,
        engine::physics::QueryTriggers::Ignore);
}

engine::Object* BotController::SearchTile() {
    const double now = GetTime().realtimeSinceStartup;
    if (now - _targetLastTimeUpdate < SEARCH_INTERVAL)
        return nullptr;
    // Stamped before the query, so a search that finds nothing also waits out SEARCH_INTERVAL.
    _targetLastTimeUpdate = now;
    int found = 0;
    if (Difficult == BotDifficult::Easy) {
        found = Overlap(_maxSeekRadius);
    } else {
        // Stops at the smallest radius that touches a tile: if the first is met at 3 units, it
        // queries 1, 2 and 3, then picks among the hits of the last query.
        for (int radius = 1; found == 0 && static_cast<float>(radius) <= _maxSeekRadius; ++radius)
            found = Overlap(static_cast<float>(radius));
    }
    if (found == 0)
        return nullptr;
    engine::Random& random = OwnRandom ? *OwnRandom : GetEngine().GetRandom();
    const int pick = random.Range(0, found);
    return &_tempRaycastHits[static_cast<std::size_t>(pick)]->GetGameObject();
}

engine::vehicle::DriveInput BotController::Drive(const engine::vehicle::VehicleMotor& motor) {
    Character* character = _character.Get();
    if (!character)
        return {};
    if (Difficult == BotDifficult::Easy && !character->IsGrounded())
        return _last;
    if (!_targetTile) {
        if (engine::Object* tile = SearchTile()) {
            _targetTile = tile;
            _nextTarget = tile->GetTransform().Position();
        }
    }
    const engine::Transform& own = GetTransform();
    engine::Vec3 v = _nextTarget - own.Position();
    v.y = 0.0f;
    const float distance = glm::length(v);
    // The lower bound also keeps the division below away from zero.
    if (distance > REACHED_DISTANCE && distance < _maxSeekRadius) {
        v /= distance;
    } else {
        _nextTarget = engine::Vec3(0.0f);
        _targetTile = nullptr;
        v = engine::Vec3(0.0f);
    }
    const float angle = core::Utils::Vector3Utils::AngleSigned(own.Forward(), v, own.Up());
    const float maxAngle = motor.maxSteeringAngle;
    // With maxAngle 30, an angle of -15 gives -0.5 and one of 45 gives full lock, 1.
    _last.steering = maxAngle > 0.0f ? (angle >= 0.0f ? 1.0f : -1.0f) *
                                           std::min(maxAngle, std::abs(angle)) / maxAngle
                                     : 0.0f;
    _last.throttle = character->Moveable ? 1.0f : 0.0f;
    return _last;
}

}  // namespace vinto::game::Level
