#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::render {

struct WindowSettings {
    std::string title = "Hexfall";
    int width = 1280;  ///< pixels
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    bool hidden = false;  ///< offscreen tests: a window that is never shown
};

/// The system's window and its OpenGL 3.3 core context, current on the thread that opened it.
/// Opening one needs nothing of the engine: a start opens it while the game boots on another
/// thread, since loading the graphics driver is most of a start. A Window takes it over.
class SystemWindow {
  public:
    /// Throws std::runtime_error when there is no display or no OpenGL 3.3. `videoStarted`
    /// runs once SDL's video is up, before the window opens: starting video is the part that
    /// nothing may run beside (on X11 it switches the process's locale for a moment to open
    /// the input method, under any number another thread would be reading).
    explicit SystemWindow(const WindowSettings& settings,
                          const std::function<void()>& videoStarted = {});
    ~SystemWindow();
    SystemWindow(const SystemWindow&) = delete;
    SystemWindow& operator=(const SystemWindow&) = delete;

    [[nodiscard]] SDL_Window* Handle() const;
    [[nodiscard]] const WindowSettings& Settings() const { return _settings; }

  private:
    struct Impl;
    WindowSettings _settings;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
