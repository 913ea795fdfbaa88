#include "game/ui/text_sequence.hpp"

#include "core/ui/ui_texts.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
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
    if (!Texts.empty())
        InvokeRepeating(&TextSequence::ShowNext, Delay, Interval);
}

void TextSequence::OnDisable() {
    CancelInvoke(&TextSequence::ShowNext);
}

void TextSequence::ShowNext() {
    if (_next >= Texts.size()) {
        if (!Loop) {
            CancelInvoke(&TextSequence::ShowNext);
            return;
        }
        _next = 0;
    }
    // A text already showing (the template's own first one, say) stays without a pop.
    bool changed = true;
    if (auto* label = GetGameObject().GetComponent<engine::ui::Text>()) {
        const std::string text = core::UI::Tr(Texts[_next]);
        changed = label->GetText() != text;
        label->SetText(text);
    }
    ++_next;
    if (Pop && changed) {
        GetTransform().SetLocalScale(engine::Vec3{kPopScale});
        engine::tween::ScaleTo(GetTransform(), engine::Vec3{1.0f}, kPopSeconds)
            .SetEase(engine::tween::Ease::OutQuad);
    }
}

}  // namespace vinto::game::Ui
