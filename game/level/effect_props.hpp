#pragma once

#include "engine/core/component.hpp"

namespace vinto::game::Level {

/// A one-shot effect object: at its first frame it plays the ParticleSystem on its object and
/// removes the object once the burst's longest lifetime has passed (game time). Without a
/// particle system the object is removed at once.
class EffectController : public engine::Component {
  public:
    void Start() override;

  private:
    void DestroySelf();
};

/// Removes its object `Delay` seconds of game time after its first frame. Field: "Delay" (1).
class DestroyOnDelay : public engine::Component {
  public:
    float Delay = 1.0f;

    void Start() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    void DestroySelf();
};

/// Removes its object when the pointer goes down over one of the object's colliders, as seen
/// through the main camera.
class DestroyOnClick : public engine::Component {
  public:
    void Update() override;
};

}  // namespace vinto::game::Level
