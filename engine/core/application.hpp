#pragma once

#include <functional>
#include <string>

#include "engine/core/event.hpp"

namespace engine {

/// Facts and requests about the running application.
struct Application {
    std::string identifier = "com.vinto.hexfall";
    std::string version = "1.0.0";
    std::string platform = "desktop";
    /// Frames per second the loop aims for; -1 leaves it unlimited (vsync only).
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool paused = false;

    /// Raised with true when the application goes to the background, false when it returns.
    Event<bool> pauseChanged;

    /// Opens an address that OpenUrl accepted and says whether it was handed over; empty uses
    /// xdg-open. Tests install their own to see what would be opened.
    std::function<bool(const std::string&)> urlLauncher;

    void Quit() { quitRequested = true; }
};

}  // namespace engine
