#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {

class Engine;

/// How a cursor picture is shown. On the desktop both are the system cursor (the system
/// composes colour cursors itself where its hardware cannot).
enum class CursorMode : std::uint8_t { Auto, ForceSoftware };

/// A cursor picture: a PNG by resource path ("Cursors/Hand" is
/// assets/Resources/Cursors/Hand.png) and its hot spot in pixels from the picture's top-left
/// corner. An empty path is the system's default arrow.
struct CursorShape {
    std::string sprite;
    Vec2 hotSpot{0.0f};
    CursorMode mode = CursorMode::Auto;
    bool operator==(const CursorShape&) const = default;
};

/// Shows a CursorShape; the window installs the platform's one.
class CursorBackend {
  public:
    virtual ~CursorBackend() = default;
    virtual void Show(const CursorShape& shape) = 0;
};

/// The mouse cursor of one engine (engine.GetSubsystem<Cursor>()). Components ask for a
/// picture; the backend of the window, when there is one, shows it. Without a window
/// (headless runs, tests) the request is only remembered. Main thread only.
class Cursor : public Subsystem {
  public:
    explicit Cursor(Engine& /*engine*/) {}

    /// Shows this shape; asking for the shape already shown does nothing.
    void SetCursor(const CursorShape& shape);
    /// Back to the system's default arrow.
    void ResetCursor() { SetCursor({}); }
    [[nodiscard]] const CursorShape& Current() const { return _current; }

    /// Installs the backend (held weakly: it goes away with its window) and shows the current
    /// shape through it.
    void SetBackend(std::weak_ptr<CursorBackend> backend);

  private:
    CursorShape _current;
    std::weak_ptr<CursorBackend> _backend;
};

}  // namespace engine
