#include "engine/ui/key_capture.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {
constexpr const char* kCancelKey = "Escape";
}

void KeyCapture::Begin(Done done) {
    Cancel();
    _done = std::move(done);
    GetEngine().GetSubsystem<UiSystem>().SetSelected(this);
}

void KeyCapture::Cancel() {
    if (IsCapturing())
        Finish(std::nullopt);
}

void KeyCapture::OnDeselect() {
    // Pressing the pointer elsewhere takes the keyboard away: the wait is called off.
    if (IsCapturing()) {
        Done done = std::exchange(_done, nullptr);
        done(std::nullopt);
    }
}

void KeyCapture::OnUpdateSelected(const Input& input) {
    if (!IsCapturing() || input.pressedNames.empty())
        return;
    const std::string& key = input.pressedNames.front();
    Finish(key == kCancelKey ? std::nullopt : std::optional<std::string>(key));
}

void KeyCapture::OnDisable() {
    // Going away (a window torn down, the game quitting) drops the wait without calling back:
    // whoever waited may be going away too.
    _done = nullptr;
    if (auto* system = GetEngine().FindSubsystem<UiSystem>(); system && system->Selected() == this)
        system->SetSelected(nullptr);
}

void KeyCapture::Finish(const std::optional<std::string>& key) {
    Done done = std::exchange(_done, nullptr);
    if (auto* system = GetEngine().FindSubsystem<UiSystem>(); system && system->Selected() == this)
        system->SetSelected(nullptr);
    done(key);
}

}  // namespace engine::ui
