/*
 * Plays a list of texts through one label by way of a repeating call in game time. Enabling starts
 * the call and disabling cancels it; each tick hands one index to Show and moves _next on.
 * SkipAhead works out from the enable time how many texts are due, shows the newest and restarts
 * the call on the same schedule.
 */
#include "game/ui/text_sequence.hpp"

#include <algorithm>
#include <cmath>

#include "core/ui/ui_texts.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/ui/text.hpp"

namespace vinto::game::Ui {
namespace {

constexpr float kPopScale = 1.5f;
constexpr float kPopSeconds = 0.3f;

}  // namespace

void TextSequence::Deserialize(engine::FieldReader& fields) {
    fields.Read("Texts", Texts);
    fields.Read("Delay", Delay);
    fields.Read("Interval", Interval);
    fields.Read("Loop", Loop);
    fields.Read("Pop", Pop);
}

void TextSequence::OnEnable() {
    _next = 0;
    _enabledAt = GetTime().time;
    if (!Texts.empty())
        InvokeRepeating(&TextSequence::ShowNext, Delay, Interval);
}

void TextSequence::OnDisable() {
    CancelInvoke(&TextSequence::ShowNext);
}

void TextSequence::SkipAhead(double seconds) {
    if (seconds <= 0.0 || Texts.empty() || !IsInvoking(&TextSequence::ShowNext))
        return;
    CancelInvoke(&TextSequence::ShowNext);
    const double at = GetTime().time - _enabledAt + seconds;
    // At least 1 ms, so an Interval of zero cannot make the division below divide by zero.
    const double step = std::max(static_cast<double>(Interval), 1e-3);
    // Texts shown by `at`: the first at Delay, one more every Interval.
    const auto due =
        at < Delay ? std::size_t{0} : static_cast<std::size_t>(std::floor((at - Delay) / step)) + 1;
    if (!Loop && due >= Texts.size()) {
        _next = Texts.size();
        Show(Texts.size() - 1, false);
        return;
    }
    // With Delay 0, Interval 1 and four texts, at = 2.5 gives due = 3: index 2 shows, _next
    // becomes 3 and the next call comes in 0.5 s. When due equals _next, nothing new has fallen
    // due and the label stays.
    if (due > _next)
        Show((due - 1) % Texts.size(), false);
    _next = due % Texts.size();
    const double nextAt = Delay + static_cast<double>(due) * step;
    InvokeRepeating(&TextSequence::ShowNext, nextAt - at, Interval);
}

void TextSequence::ShowNext() {
    // Without Loop the call cancels itself one tick after the last text, so IsInvoking holds until
    // then.
    if (_next >= Texts.size()) {
        if (!Loop) {
            CancelInvoke(&TextSequence::ShowNext);
            return;
        }
        _next = 0;
    }
    Show(_next, Pop);
    ++_next;
}

void TextSequence::Show(std::size_t index, bool pop) {
    // A text already showing (the template's own first one, say) stays without a pop.
    bool changed = true;
    if (auto* label = GetGameObject().GetComponent<engine::ui::Text>()) {
        const std::string text = core::UI::Tr(Texts[index]);
        changed = label->GetText() != text;
        label->SetText(text);
    }
    // Without a Text component `changed` stays true, so the pop still plays.
    if (pop && changed) {
        GetTransform().SetLocalScale(engine::Vec3{kPopScale});
        engine::tween::ScaleTo(GetTransform(), engine::Vec3{1.0f}, kPopSeconds)
            .SetEase(engine::tween::Ease::OutQuad);
    }
}

}  // namespace vinto::game::Ui
