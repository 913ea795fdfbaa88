#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace engine {
class Engine;
class Component;
class Object;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Graphic;

/// The UI of one engine: routes the pointer and the keyboard to UI elements before the
/// frame's Update (so game code sees a click in the frame it happens) and builds the draw
/// list after LateUpdate. Get it with engine.GetSubsystem<UiSystem>(). Main thread only.
///
/// The pointer goes to the topmost raycast target under it: canvases by sorting order (higher
/// first), then inside a canvas the element drawn last. Canvas groups that do not block
/// raycasts let the pointer through; groups that are not interactable still catch it but
/// their elements do not respond.
///
/// Keys, unless a text field is being edited (it takes them then: Enter and Esc leave it):
/// Enter, Space and the gamepad's A and Start press the way-on button; Esc asks the
/// application to quit.
class UiSystem : public Subsystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    [[nodiscard]] int Order() const override { return kUiSubsystemOrder; }
    void BeginFrame() override;
    void AfterLateUpdate() override;

    /// The list of this frame's layout after LateUpdate: built on the first ask after each
    /// frame's LateUpdate, so a run that draws nothing (headless) never builds one.
    [[nodiscard]] const UiDrawList& DrawList();
    /// Rebuilds the draw list now from the current layout.
    const UiDrawList& BuildDrawList();

    /// The topmost raycast target under a window point, or nullptr.
    [[nodiscard]] Graphic* Raycast(Vec2 screenPoint);
    /// Whether the pointer was over a UI element when this frame's input was routed.
    [[nodiscard]] bool IsPointerOverUi() const { return _pointerOverUi; }
    [[nodiscard]] bool IsPointerOverUi(Vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    /// The button that leads on from what is showing: a Button with `wayOn` that is active,
    /// visible (every canvas group above it has alpha > 0, is interactable and blocks
    /// raycasts) and interactable, in the topmost canvas (by sorting order) that has such a
    /// button or would catch the pointer (holds a visible raycast target); inside that canvas
    /// the one drawn last. nullptr when there is none: a window showing without a way on, or
    /// with its way-on button not interactable yet, keeps the windows below it from being
    /// pressed, as it keeps the pointer from them.
    [[nodiscard]] Button* WayOnButton();
    /// Clicks WayOnButton(), raising its onClick as a pointer click does; false when there is
    /// none. Exceptions from the click's listeners reach the caller.
    bool PressWayOn();

    /// The element that has the keyboard (an input field being edited), or nullptr.
    [[nodiscard]] Component* Selected() const { return _selected.Get(); }
    /// Gives the keyboard to `component` (which should be a SelectHandler), or to nobody.
    void SetSelected(Component* component);
    /// True while an element wants typed text; the window layer may show an on-screen keyboard
    /// or start SDL text input accordingly.
    [[nodiscard]] bool WantsTextInput() const { return _selected.Get() != nullptr; }

    /// Clipboard hooks; the window layer installs the system clipboard. Until then the UI keeps
    /// its own in-memory clipboard.
    std::function<std::string()> getClipboard;
    std::function<void(const std::string&)> setClipboard;

    /// The player's UI size on top of the screen fit of every root canvas that follows the
    /// screen size (1 = as designed, 1.5 = half as large again). Applies from the next layout.
    [[nodiscard]] float UiScale() const { return _uiScale; }
    /// A value that is not a positive finite number is ignored.
    void SetUiScale(float scale);

    /// The part of the screen (window pixels) left to the windows: the screen less the strips
    /// beside the windows (canvases with `besideWindows`, an ad banner) that lie along its top
    /// or bottom edge.
    [[nodiscard]] Rect WindowArea() const;

    /// Pixels the held pointer must move before a drag starts.
    float dragThreshold = 10.0f;

    /// The index of a picture path in UiDrawList::images.
    std::uint32_t ImageId(const std::string& resourcePath);

    [[nodiscard]] Engine& GetEngine() const { return _engine; }

  private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    struct Candidate {
        Graphic* graphic;
        Rect clip;
        bool blocksRaycasts;
    };
    struct LayerRef {
        Canvas* canvas;
        int order;
        std::size_t sequence;
    };
    std::vector<LayerRef> SortedCanvases() const;
    template <class Visit>
    void WalkObjects(Canvas& canvas, Visit&& visit);
    template <class Visit>
    void Walk(Canvas& canvas, Visit&& visit);

    void RoutePointer();
    void RouteShortcuts();
    void UpdateHover(Object* hit, const PointerEventData& event);

    Engine& _engine;
    UiDrawList _drawList;
    bool _drawListStale = true;
    std::vector<std::pair<Canvas*, std::size_t>> _canvases;
    std::size_t _nextSequence = 0;
    std::map<std::string, std::uint32_t, std::less<>> _imageIds;
    std::string _ownClipboard;
    float _uiScale = 1.0f;

    // Pointer state between frames.
    bool _pointerOverUi = false;
    Vec2 _lastPosition{0.0f};
    Vec2 _pressPosition{0.0f};
    std::vector<Ref<Component>> _hovered;
    Ref<Component> _pressTarget;
    Ref<Component> _clickTarget;
    Ref<Component> _dragTarget;
    bool _pressActive = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    Ref<Component> _selected;
};

}  // namespace engine::ui
