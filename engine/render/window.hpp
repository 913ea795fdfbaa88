#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/render/image.hpp"
#include "engine/render/system_window.hpp"

namespace engine {
class Engine;
}

namespace engine::render {

/// The game's window with an OpenGL 3.3 core context. In BeginFrame it polls the system's
/// events into engine::Input (pointer in pixels, origin bottom-left; keys; typed text; scroll;
/// gamepads, opened as they are plugged in and closed as they are pulled out) and
/// engine::Screen (size, safe area = the whole window), toggles full screen on F11, asks
/// the application to quit when closed and pauses it while the window has lost focus. Its
/// Order() is the lowest so input is ready before anything else reads it. Main thread only.
class Window : public Subsystem {
  public:
    static constexpr int kOrder = -1000;

    /// Opens the window; throws std::runtime_error when there is no display or no OpenGL 3.3.
    explicit Window(Engine& engine, const WindowSettings& settings = {});
    /// Takes over a window opened beforehand, on this thread.
    Window(Engine& engine, std::unique_ptr<SystemWindow> opened);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] int Order() const override { return kOrder; }
    void BeginFrame() override;

    /// Shows the drawn frame (swaps buffers; waits for vertical sync when it is on).
    void Present();
    /// Maps a window made `hidden` (one whose first frames are drawn unseen).
    void Show();
    /// The frame drawn so far (call before Present), rows top first.
    [[nodiscard]] Image ReadPixels() const;

    [[nodiscard]] int DrawableWidth() const { return _width; }
    [[nodiscard]] int DrawableHeight() const { return _height; }
    void SetFullScreen(bool fullScreen);
    [[nodiscard]] bool FullScreen() const { return _fullScreen; }
    void SetVsync(bool vsync);

    /// Raised while the OpenGL context is still current, just before the window closes: the
    /// last moment to free GPU objects.
    Event<> closing;

    /// True when a window could be opened here (a display is reachable).
    [[nodiscard]] static bool DisplayAvailable();
    /// The system clipboard's text (empty when there is none); needs an open window.
    [[nodiscard]] static std::string ClipboardText();
    static void SetClipboardText(const std::string& text);

  private:
    struct Impl;
    void RefreshSize();

    Engine& _engine;
    std::unique_ptr<Impl> _impl;
    int _width = 0;
    int _height = 0;
    bool _fullScreen = false;
};

}  // namespace engine::render
