/*
 * Runs an endless back-and-forth tween on the element's horizontal anchored position, from enable
 * to disable.
 */
#include "game/ui/sway_animation.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"

namespace vinto::game::Ui {

void SwayAnimation::Deserialize(engine::FieldReader& fields) {
    fields.Read("Distance", Distance);
    fields.Read("Seconds", Seconds);
}

void SwayAnimation::OnEnable() {
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect)
        return;
    // Read afresh on every enable, which holds only because OnDisable puts the element back here.
    // With a centre of 100 and a Distance of 160 the swing runs from -60 to 260.
    _centre = rect->anchoredPosition.x;
    rect->anchoredPosition.x = _centre - Distance;
    _sway = engine::tween::Tweens::Of(GetEngine())
                .Float(_centre - Distance, _centre + Distance, Seconds,
                       [rect](float x) { rect->anchoredPosition.x = x; })
                .SetTarget(*rect)
                .SetEase(engine::tween::Ease::OutSine)
                .SetLoops(-1, engine::tween::LoopType::Yoyo)
                .SetUpdate(engine::tween::Clock::Real);
}

void SwayAnimation::OnDisable() {
    // Killed before the position is restored, so that no later step of the tween can overwrite it.
    _sway.Kill();
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition.x = _centre;
}

}  // namespace vinto::game::Ui
