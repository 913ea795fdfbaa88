#pragma once

#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::game::Ui {

/// Swings its UI element from side to side without end while enabled: `Distance` canvas units
/// either side of where it was authored, one side to the other in `Seconds` (real time, eased),
/// so a hint keeps moving under slow motion too. The tutorial's steering hand is made of it.
class SwayAnimation : public engine::Component {
  public:
    float Distance = 160.0f;
    float Seconds = 0.9f;

    void Deserialize(engine::FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::tween::Tween _sway;
    float _centre = 0.0f;
};

}  // namespace vinto::game::Ui
