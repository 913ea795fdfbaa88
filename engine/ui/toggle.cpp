/*
 * Holds an on/off state and, through a group, keeps at most one enabled member on. A toggle joins
 * its group when enabled and leaves when disabled, so the group's list holds only toggles that
 * take part. Turning one on makes it call the group, which switches the others off through their
 * own setters; those calls pass false and never call the group back, so the exchange ends there.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/core/field_reader.hpp"

namespace engine::ui {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // Setting the same state again does nothing, so listeners hear only real changes.
    if (_isOn == value)
        return;
    _isOn = value;
    UpdateGraphic();
    // The others go off before this toggle's own event fires, so its listeners see the group
    // settled. They go off with notification even when this one was set without it.
    if (value)
        if (ToggleGroup* group = _group.Get(); group && IsActiveAndEnabled())
            group->TurnedOn(*this);
    if (notify)
        onValueChanged.Invoke(value);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get())
        old->Remove(*this);
    _group = group;
    // An inactive toggle only remembers the group here; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->Add(*this);
        if (_isOn)
            group->TurnedOn(*this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* group = _group.Get()) {
        group->Add(*this);
        if (_isOn)
            group->TurnedOn(*this);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = _group.Get())
        group->Remove(*this);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    UpdateGraphic();
}

// The keep-one-on rule is checked for clicks only; SetIsOn(false) from code is not refused.
void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    // The last toggle on in a group that must keep one on stays on.
    if (_isOn)
        if (ToggleGroup* group = _group.Get(); group && !group->allowSwitchOff)
            return;
    SetIsOn(!_isOn);
}

void Toggle::Deserialize(FieldReader& fields) {
    Selectable::Deserialize(fields);
    fields.Read("isOn", _isOn);
    fields.ReadRef("graphic", graphic);
    fields.ReadRef("group", _group);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& t : _toggles)
        if (t && t->IsOn())
            return t.Get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    // Loops over a copy because listeners run inside SetIsOn and may add or remove toggles, which
    // would invalidate iterators into the list.
    for (const auto& t : std::vector<Ref<Toggle>>(_toggles))
        if (t)
            t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Add(Toggle& toggle) {
    // Registering twice is harmless, so SetGroup and OnEnable need not know of each other.
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end())
        _toggles.emplace_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Also drops references whose toggle no longer exists.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    for (const auto& t : std::vector<Ref<Toggle>>(_toggles))
        if (t && t.Get() != &toggle && t->IsOn())
            t->SetIsOn(false);
}

void ToggleGroup::Start() {
    // Picks from toggles already registered by OnEnable, and the one chosen raises its change
    // event.
    if (!allowSwitchOff && !AnyTogglesOn() && !_toggles.empty())
        _toggles.front()->SetIsOn(true);
}

void ToggleGroup::Deserialize(FieldReader& fields) {
    fields.Read("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
