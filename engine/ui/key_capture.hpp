#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine::ui {

/// Catches the next key pressed, by name (Input::pressedNames), for a key-binding button.
/// Begin() gives it the UI's keyboard, so the UI's own keys (Enter, Space, Esc) do nothing
/// while it waits. The wait ends once: with the key's name, or with none when Esc is pressed,
/// the pointer is pressed elsewhere or Cancel() is called. A press on its object or below it
/// does not count as elsewhere: give it an object of its own. Disabling it drops the wait
/// without calling back.
class KeyCapture : public Component, public SelectHandler {
  public:
    /// Called once per Begin(): the key's name, or none when the wait was called off.
    using Done = std::function<void(const std::optional<std::string>& key)>;

    /// Starts waiting; a wait already running is called off first.
    void Begin(Done done);
    void Cancel();
    [[nodiscard]] bool IsCapturing() const { return static_cast<bool>(_done); }

    void OnSelect() override {}
    void OnDeselect() override;
    void OnUpdateSelected(const Input& input) override;
    void OnDisable() override;

  private:
    void Finish(const std::optional<std::string>& key);

    Done _done;
};

}  // namespace engine::ui
