/*
 * Connects the engine to the desktop through SDL: input events, window size, cursor, clipboard,
 * vsync and reading back the drawn picture. BeginFrame drains SDL's event queue into the engine's
 * Input, Screen and Application, and Present later swaps the buffers. The size kept by RefreshSize
 * is in drawable pixels and is shared by pointer mapping and ReadPixels. On destruction the
 * closing event runs first, while the GL context still exists, and the members of Impl then go in
 * reverse order of declaration.
 */
#include "engine/render/window.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/cursor.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image.hpp"

namespace engine::render {
namespace {

// Return and keypad Enter both become Key::Enter. A key without an entry gives nullopt, and
// BeginFrame then reports it by name only.
std::optional<Key> MapKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_s:
            return Key::S;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_F11:
            return Key::F11;
        case SDLK_v:
            return Key::V;
        case SDLK_c:
            return Key::C;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadButton> MapButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        default:
            return std::nullopt;
    }
}

/// The game controllers plugged in while the window is open. Pads come and go at any time
/// (SDL reports the ones present at start as added too); without the subsystem (no joystick
/// support on this system) the game simply has no gamepad.
class Gamepads {
  public:
    // A failed start is logged and remembered, so that the destructor stops the subsystem only if
    // this object started it.
    Gamepads() {
        _available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!_available)
            log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    }
    ~Gamepads() {
        for (auto& [id, pad] : _open)
            SDL_GameControllerClose(pad);
        if (_available)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// A pad at `deviceIndex` was plugged in.
    void Add(int deviceIndex) {
        // `deviceIndex` is only a position in SDL's current device list. The instance id read from
        // the opened pad stays with it while it is plugged in and is what the removal event
        // carries, hence the map's key.
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            log::Warning(std::string("cannot open gamepad: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (!_open.emplace(id, pad).second) {
            SDL_GameControllerClose(pad);  // already open: drop the extra reference
            return;
        }
        const char* name = SDL_GameControllerName(pad);
        log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    }
    /// The pad with instance `id` was unplugged.
    void Remove(SDL_JoystickID id) {
        const auto it = _open.find(id);
        if (it == _open.end())
            return;
        SDL_GameControllerClose(it->second);
        _open.erase(it);
        log::Info("gamepad disconnected");
    }
    [[nodiscard]] int Count() const { return static_cast<int>(_open.size()); }

  private:
    bool _available = false;
    std::map<SDL_JoystickID, SDL_GameController*> _open;
};

/// The system mouse cursor. Each picture is loaded once and kept until the window closes; a
/// picture that cannot be loaded shows the default arrow (with one warning).
class SystemCursor final : public CursorBackend {
  public:
    explicit SystemCursor(Resources& resources) : _resources(resources) {}
    ~SystemCursor() override {
        for (auto& [key, cursor] : _cursors)
            if (cursor)
                SDL_FreeCursor(cursor);
    }
    SystemCursor(const SystemCursor&) = delete;
    SystemCursor& operator=(const SystemCursor&) = delete;

    void Show(const CursorShape& shape) override {
        // An empty sprite name and a failed load both end at the default arrow, which belongs to
        // SDL and is not kept in _cursors.
        SDL_Cursor* cursor = shape.sprite.empty() ? nullptr : Load(shape);
        SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
    }

  private:
    SDL_Cursor* Load(const CursorShape& shape) {
        // The hot spot is part of the key because SDL fixes it when the cursor is created: one
        // picture with two hot spots makes two cursors.
        const std::string key = shape.sprite + "@" + std::to_string(shape.hotSpot.x) + "," +
                                std::to_string(shape.hotSpot.y);
        if (auto it = _cursors.find(key); it != _cursors.end())
            return it->second;
        SDL_Cursor* cursor = nullptr;
        try {
            Image image = LoadPng(_resources.ResourceFile(shape.sprite, ".png"));
            // The surface points into `image.rgba` without copying, so `image` has to outlive it.
            // A row is width × 4 bytes: 128 for a picture 32 pixels wide.
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                   image.width * 4, SDL_PIXELFORMAT_RGBA32);
            // The hot spot is clamped into the picture: at a width of 32, an x of 40 becomes 31
            // and -3 becomes 0.
            if (surface) {
                // The cursor keeps its own copy of the pixels.
                cursor = SDL_CreateColorCursor(
                    surface, std::clamp(static_cast<int>(shape.hotSpot.x), 0, image.width - 1),
                    std::clamp(static_cast<int>(shape.hotSpot.y), 0, image.height - 1));
                SDL_FreeSurface(surface);
            }
            if (!cursor)
                log::Warning("cursor \"" + shape.sprite + "\": " + SDL_GetError());
        } catch (const std::runtime_error& e) {
            log::Warning(std::string("cursor: ") + e.what());
        }
        // A null is stored too, so a picture that failed is neither read nor warned about again
        // under this key.
        _cursors.emplace(key, cursor);
        return cursor;
    }

    Resources& _resources;
    std::map<std::string, SDL_Cursor*> _cursors;
};

}  // namespace

struct Window::Impl {
    std::unique_ptr<SystemWindow> system;  // closed last: the video subsystem stops with it
    SDL_Window* window = nullptr;
    Gamepads gamepads;                     // closed before the video subsystem stops
    std::shared_ptr<SystemCursor> cursor;  // freed before the video subsystem stops

    explicit Impl(std::unique_ptr<SystemWindow> opened)
        : system(std::move(opened)), window(system->Handle()) {}
};

// Looks only at the environment: an X11 or Wayland display must be named by a non-empty value.
// Nothing is connected, so opening a window can still fail.
bool Window::DisplayAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

std::string Window::ClipboardText() {
    // SDL hands over an allocated string that the caller must release with SDL_free; a null
    // becomes an empty result.
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void Window::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

Window::Window(Engine& engine, const WindowSettings& settings)
    : Window(engine, std::make_unique<SystemWindow>(settings)) {}

// The context must already be current on the calling thread, because the swap interval and
// glGetString act on the current one. _fullScreen is read through _impl, so _impl has to be
// initialised before it.
Window::Window(Engine& engine, std::unique_ptr<SystemWindow> opened)
    : _engine(engine),
      _impl(std::make_unique<Impl>(std::move(opened))),
      _fullScreen(_impl->system->Settings().fullScreen) {
    SetVsync(_impl->system->Settings().vsync);
    SDL_StartTextInput();
    RefreshSize();
    _impl->cursor = std::make_shared<SystemCursor>(engine.GetResources());
    engine.GetSubsystem<Cursor>().SetBackend(_impl->cursor);
    log::Info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Window::~Window() {
    // Subscribers such as Renderer drop their GPU side here; _impl, which holds the context, is
    // destroyed only after this body ends.
    closing.Invoke();
    SDL_StopTextInput();
}

void Window::SetVsync(bool vsync) {
    // Adaptive sync first (tears instead of stalling when late), then plain sync.
    if (!vsync || SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void Window::SetFullScreen(bool fullScreen) {
    // The flag changes only if SDL made the switch, so a refused one leaves the old mode reported.
    // The size is refreshed either way.
    if (SDL_SetWindowFullscreen(_impl->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _fullScreen = fullScreen;
    RefreshSize();
}

void Window::RefreshSize() {
    // On a high-DPI display the drawable can have more pixels than the window has coordinates;
    // rendering and pointer positions use the drawable's.
    SDL_GL_GetDrawableSize(_impl->window, &_width, &_height);
    Screen& screen = _engine.GetScreen();
    screen.width = _width;
    screen.height = _height;
    screen.safeArea = Rect{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    screen.fullScreen = _fullScreen;
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_impl->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        screen.dpi = ddpi;
}

void Window::BeginFrame() {
    // The engine clears last frame's edges (presses, releases, text) at the end of each frame.
    Input& input = _engine.GetInput();
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(_impl->window, &windowW, &windowH);
    // Window coordinates to drawable pixels, y flipped to grow upwards.
    auto toPixels = [&](int x, int y) {
        // In a 1280×720 window with a 2560×1440 drawable both scales are 2, so a click at (100,
        // 50) becomes (200, 1440 - 100 = 1340). The max keeps a zero-sized window from dividing by
        // zero.
        const float sx = static_cast<float>(_width) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(_height) / static_cast<float>(std::max(windowH, 1));
        return Vec2{static_cast<float>(x) * sx,
                    static_cast<float>(_height) - static_cast<float>(y) * sy};
    };
    SDL_Event e;
    // The queue is emptied on each call, so several events of one kind in a frame must combine:
    // edges stay set, wheel and text add up, positions keep the latest.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _engine.GetApplication().Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _engine.SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _engine.SetApplicationPaused(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        _engine.GetApplication().Quit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                input.pointerPosition = toPixels(e.motion.x, e.motion.y);
                input.pointerPresent = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.pointerPosition = toPixels(e.button.x, e.button.y);
                    input.pointerPresent = true;
                    // Pressed and released are edges, held is the state. A click that starts and
                    // ends within one frame leaves both edges set and held false, so it is not
                    // lost.
                    input.pointerPressed = true;
                    input.pointerHeld = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.pointerPosition = toPixels(e.button.x, e.button.y);
                    input.pointerReleased = true;
                    input.pointerHeld = false;
                }
                break;
            case SDL_MOUSEWHEEL:
                input.scrollDelta += e.wheel.preciseY;
                break;
            case SDL_TEXTINPUT:
                input.textInput += e.text.text;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                _impl->gamepads.Add(e.cdevice.which);
                input.gamepad.connected = _impl->gamepads.Count();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // A pad pulled out mid-turn must not keep steering or holding a button.
                _impl->gamepads.Remove(e.cdevice.which);
                input.gamepad.ReleaseAll();
                input.gamepad.connected = _impl->gamepads.Count();
                break;
            case SDL_CONTROLLERAXISMOTION:
                // The connected pads share one gamepad state, so the latest event wins. SDL's axis
                // runs from -32768 to 32767; the lowest value divides to just below -1 and the
                // clamp brings it back.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    input.gamepad.leftStickX =
                        std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto button = MapButton(e.cbutton.button))
                    input.gamepad.SetButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The name is recorded even for keys that MapKey does not know, so this runs
                // before the lookup can leave the case.
                if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
                    input.SetNamedKey(name, e.type == SDL_KEYDOWN);
                const auto key = MapKey(e.key.keysym.sym);
                if (!key)
                    break;
                const int k = static_cast<int>(*key);
                if (e.type == SDL_KEYDOWN) {
                    // Auto-repeat sends further key-downs while a key is held; they keep `held`
                    // true but must not count as new presses, nor flip full screen again below.
                    if (!e.key.repeat)
                        input.pressed[k] = true;
                    input.held[k] = true;
                    if (*key == Key::F11 && !e.key.repeat)
                        SetFullScreen(!_fullScreen);
                } else {
                    input.released[k] = true;
                    input.held[k] = false;
                }
                break;
            }
            default:
                break;
        }
    }
}

void Window::Present() {
    // With vsync on this may wait for the display. The back buffer's contents are undefined
    // afterwards, so ReadPixels belongs before it.
    SDL_GL_SwapWindow(_impl->window);
}

void Window::Show() {
    SDL_ShowWindow(_impl->window);
}

Image Window::ReadPixels() const {
    Image image;
    image.width = _width;
    image.height = _height;
    image.rgba.resize(static_cast<std::size_t>(_width) * _height * 4);
    // Reads the window's own back buffer. The read framebuffer, read buffer and pack alignment
    // stay as set here, so later GL code has to choose its own.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    // Rows swap in pairs from the outside in. With a height of 5, rows 0 and 4, then 1 and 3,
    // change places, and row 2 stays.
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                         image.rgba.begin() + (_height - 1 - y) * row);
    // Alpha is the fourth byte of a pixel, at index 3, 7, 11 and so on. Setting it to 255 makes
    // the picture opaque whatever the framebuffer held there.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine::render
