/*
 * Runs a one-line text editor on top of a label and the UI's keyboard selection. Keys, typed text,
 * pastes and SetText calls end in Replace, which enforces the limit, stores the text, fixes the
 * caret and raises the change event. The caret is a byte index into the UTF-8 text, and
 * UpdateLabel copies text, caret and scroll to the label. Focus follows the UI system's selected
 * element; LateUpdate checks it each frame and refreshes the label so the caret can blink.
 */
#include "engine/ui/input_field.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {

constexpr double kBlinkPeriod = 1.0;

// Typed or pasted text without control characters (a one-line field takes no line breaks).
std::string Printable(std::string_view typed) {
    std::string out;
    for (std::size_t i = 0; i < typed.size();) {
        // DecodeUtf8 moves i forward, which is why the loop header has no increment. Tabs and line
        // breaks are dropped too, being below 0x20.
        const char32_t cp = text::DecodeUtf8(typed, i);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
            continue;
        text::AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    // Deserialize stores the text without applying the limit, so it is cut here, without raising
    // onValueChanged. The view may point into _text, so it is copied to a new string before the
    // assignment.
    _text = std::string(characterLimit > 0 ? text::TruncateCodepoints(
                                                 _text, static_cast<std::size_t>(characterLimit))
                                           : std::string_view(_text));
    _caret = _text.size();
    UpdateLabel();
}

void InputField::SetText(const std::string& value) {
    Replace(value, std::min(_caret, value.size()), true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    Replace(value, std::min(_caret, value.size()), false);
}

void InputField::SetCaretPosition(std::size_t byteIndex) {
    // Any index is accepted: one past the end becomes the end, and one inside a multi-byte
    // character moves back to its first byte.
    byteIndex = std::min(byteIndex, _text.size());
    // Snap back onto a character boundary.
    while (byteIndex > 0 && byteIndex < _text.size() &&
           (static_cast<unsigned char>(_text[byteIndex]) & 0xC0) == 0x80)
        --byteIndex;
    _caret = byteIndex;
    // Restarting the blink keeps the caret visible right after it moves.
    _blinkStart = GetTime().realtimeSinceStartup;
}

// The limit is applied before the comparison, so text that is cut back to what was already there
// counts as unchanged. The caret is given for the new text and is clamped again, since the cut may
// have shortened it.
void InputField::Replace(std::string value, std::size_t caret, bool notify) {
    if (characterLimit > 0)
        value =
            std::string(text::TruncateCodepoints(value, static_cast<std::size_t>(characterLimit)));
    const bool changed = value != _text;
    _text = std::move(value);
    SetCaretPosition(caret);
    UpdateLabel();
    // Raised last, so a handler already sees the new text, caret and label.
    if (changed && notify)
        onValueChanged.Invoke(_text);
}

void InputField::Insert(std::string_view typed) {
    std::string add = Printable(typed);
    // The new text is cut to the free room here; leaving it to Replace would cut the end of the
    // existing text instead. With limit 10 and 8 characters present, a paste of 5 adds its first
    // 2. The comparison also keeps the unsigned subtraction from wrapping when the text is already
    // over the limit.
    if (characterLimit > 0) {
        const std::size_t have = text::CodepointCount(_text);
        const std::size_t room =
            have >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - have;
        add = std::string(text::TruncateCodepoints(add, room));
    }
    if (add.empty())
        return;
    std::string value = _text;
    value.insert(_caret, add);
    Replace(std::move(value), _caret + add.size(), true);
}

void InputField::OnPointerClick(const PointerEventData& event) {
    if (!IsActiveAndEnabled() || !IsInteractable() || readOnly)
        return;
    auto& system = GetEngine().GetSubsystem<UiSystem>();
    // Selection comes before caret placement, because OnSelect puts the caret at the end.
    if (system.Selected() != this)
        system.SetSelected(this);
    // Put the caret where the text was clicked.
    if (Text* label = textComponent.Get(); label && label->Rect()) {
        const Rect r = label->Rect()->ScreenRect();
        const float s = label->Rect()->ScaleFactor();
        // Adding the scroll back turns the click into a position in the whole text line, in
        // pixels. With the label at x 100, scroll 20 and scale 2, a click at x 150 gives 150 -
        // (100 - 40) = 90.
        const Vec2 local = event.position - Vec2(r.x - label->Scroll() * s, r.y);
        if (const text::CaretStop* stop = label->Layout().CaretAt(local))
            SetCaretPosition(stop->sourceIndex);
    }
    UpdateLabel();
}

void InputField::OnSelect() {
    _focused = true;
    _caret = _text.size();
    _blinkStart = GetTime().realtimeSinceStartup;
    UpdateLabel();
}

void InputField::OnDeselect() {
    // The guard makes a second call harmless, so onEndEdit is raised once per edit even when
    // LateUpdate also notices the lost selection.
    if (!_focused)
        return;
    _focused = false;
    UpdateLabel();
    onEndEdit.Invoke(_text);
}

void InputField::OnUpdateSelected(const Input& input) {
    if (!IsInteractable() || readOnly)
        return;
    if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Escape)) {
        GetEngine().GetSubsystem<UiSystem>().SetSelected(nullptr);
        // Nothing else from this frame is handled, so text arriving along with Enter or Escape is
        // not inserted.
        return;
    }
    const bool ctrl = input.GetKey(Key::LeftCtrl) || input.GetKey(Key::RightCtrl);
    auto& system = GetEngine().GetSubsystem<UiSystem>();
    // The clipboard hooks are optional; without one, the shortcut does nothing.
    if (ctrl && input.GetKeyDown(Key::C) && system.setClipboard)
        system.setClipboard(_text);
    if (ctrl && input.GetKeyDown(Key::V) && system.getClipboard)
        Insert(system.getClipboard());
    if (input.GetKeyDown(Key::Backspace) && _caret > 0) {
        // Erasing from the previous boundary removes all bytes of a character: in "aé" with the
        // caret at 3, from is 1 and two bytes go.
        const std::size_t from = text::PreviousBoundary(_text, _caret);
        std::string value = _text;
        value.erase(from, _caret - from);
        Replace(std::move(value), from, true);
    }
    if (input.GetKeyDown(Key::Delete) && _caret < _text.size()) {
        const std::size_t to = text::NextBoundary(_text, _caret);
        std::string value = _text;
        value.erase(_caret, to - _caret);
        Replace(std::move(value), _caret, true);
    }
    if (input.GetKeyDown(Key::Left))
        SetCaretPosition(text::PreviousBoundary(_text, _caret));
    if (input.GetKeyDown(Key::Right))
        SetCaretPosition(text::NextBoundary(_text, _caret));
    if (input.GetKeyDown(Key::Home))
        SetCaretPosition(0);
    if (input.GetKeyDown(Key::End))
        SetCaretPosition(_text.size());
    // Text is ignored while Ctrl is held, so a shortcut's letter is not typed as well.
    if (!input.textInput.empty() && !ctrl)
        Insert(input.textInput);
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A disabled field must not keep the keyboard. The UI system may be absent at this point,
    // hence the null check.
    if (auto* system = GetEngine().FindSubsystem<UiSystem>(); system && system->Selected() == this)
        system->SetSelected(nullptr);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Catches a selection that moved away without OnDeselect having run here.
    if (_focused && GetEngine().GetSubsystem<UiSystem>().Selected() != this)
        OnDeselect();
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(_text.empty() && !_focused);
    Text* label = textComponent.Get();
    if (!label)
        return;
    label->richText = false;  // a nickname like "<b>" is shown as typed
    label->wrap = false;
    label->clipToRect = true;
    label->SetText(_text);
    // The caret shows for the first half of each period: 2.3 s after the restart the phase is 0.3
    // and it is on, at 2.7 s it is off.
    const double phase = std::fmod(GetTime().realtimeSinceStartup - _blinkStart, kBlinkPeriod);
    const bool caretOn = _focused && phase < kBlinkPeriod / 2;
    label->SetCaret(caretOn ? std::optional<std::size_t>(_caret) : std::nullopt, caretColor,
                    caretWidth);
    // Scroll so the caret stays inside the field.
    const RectTransform* rect = label->Rect();
    if (!rect)
        return;
    const float s = rect->ScaleFactor();
    const float width = rect->CanvasRect().width;
    const text::TextLayout& layout = label->Layout();
    // Layout sizes are in pixels, so they are divided by the scale to compare with the canvas-unit
    // width. Text that fits, or a field without focus, shows from its start.
    if (layout.size.x / s <= width || !_focused) {
        label->SetScroll(0.0f);
        return;
    }
    const text::CaretStop* stop = layout.CaretFor(_caret);
    if (!stop)
        return;
    const float caretX = stop->position.x / s;
    // Starts from the current scroll and changes it only when the caret would leave the view. With
    // width 200 and scroll 0, a caret at 260 scrolls to 60; moving it back to 40 then scrolls to
    // 40.
    float scroll = label->Scroll();
    if (caretX - scroll > width)
        scroll = caretX - width;
    if (caretX - scroll < 0)
        scroll = caretX;
    label->SetScroll(scroll);
}

void InputField::Deserialize(FieldReader& fields) {
    Selectable::Deserialize(fields);
    fields.ReadRef("textComponent", textComponent);
    fields.ReadRef("placeholder", placeholder);
    // Written directly, so no event is raised and the limit waits for Awake.
    fields.Read("text", _text);
    fields.Read("characterLimit", characterLimit);
    fields.Read("readOnly", readOnly);
    ReadColor(fields, "caretColor", caretColor);
    fields.Read("caretWidth", caretWidth);
}

}  // namespace engine::ui
