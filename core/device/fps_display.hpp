#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace vinto::core::Utils {

/// A debug overlay with the smoothed real frame time and rate ("16.7 ms (60 fps)"), drawn above
/// every window in dark blue from the middle of the screen's top edge, at a twentieth of the
/// screen height. Shown while the component is enabled; the overlay is a child object it makes
/// at creation and removes with itself.
class FPSDisplay : public engine::Component {
  public:
    /// Real frame time in seconds, smoothed: each frame moves it a tenth of the way.
    float deltaTime = 0.0f;

    /// What the overlay shows now.
    [[nodiscard]] std::string Line() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Object> _overlay;
    engine::Ref<engine::ui::RectTransform> _box;
    engine::Ref<engine::ui::Text> _label;
};

}  // namespace vinto::core::Utils
