#pragma once

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class ToggleGroup;

/// An on/off switch. Clicking flips it; in a group, turning one on turns the others off, and
/// unless the group allows it the last one on cannot be clicked off. `graphic` (a check mark)
/// is drawn only while on. onValueChanged fires on every change, with the new value.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    [[nodiscard]] bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    [[nodiscard]] ToggleGroup* Group() const { return _group.Get(); }
    /// Moves the toggle to another group (or none).
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& event) override;
    void Deserialize(FieldReader& fields) override;

  private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

/// Makes its toggles exclusive. With allowSwitchOff false one of them is always on once the
/// group has started (the first one, if none was).
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    [[nodiscard]] bool AnyTogglesOn() const;
    [[nodiscard]] Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    [[nodiscard]] const std::vector<Ref<Toggle>>& Toggles() const { return _toggles; }

    void Start() override;
    void Deserialize(FieldReader& fields) override;

  private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnedOn(Toggle& toggle);

    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine::ui
