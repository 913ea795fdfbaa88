/*
 * Turns registered canvases into a sorted draw list and routes pointer and keys to their
 * components. Drawing and hit testing share one traversal: SortedCanvases orders the canvases, and
 * WalkObjects visits each tree with inherited clip and group state, so what is drawn last is also
 * what the pointer finds first. BeginFrame routes the pointer, then gives the keys to the selected
 * component or to the shortcuts. AfterLateUpdate only marks the list stale, and the next DrawList
 * call rebuilds it. Press, drag, hover and selection targets persist between frames as Refs, which
 * are resolved again before each use.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/text/text_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {

/// The first active, enabled component implementing H at `object` or above it.
template <class H>
Component* FindHandler(Object* object) {
    // Starts at the object itself, so the nearest handler wins: a click on a label inside a button
    // climbs to the button. A disabled handler is passed over and the search goes on upward. A
    // null object gives nullptr.
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get()))
                return c.get();
    return nullptr;
}

// Delivers one event if the target still resolves, is enabled and implements H; otherwise the
// event is dropped silently. Testing at each send matters because an earlier callback in the same
// frame may have disabled the target.
template <class H, class F>
void Send(const Ref<Component>& target, F&& call) {
    if (Component* c = target.Get())
        if (c->IsActiveAndEnabled())
            if (H* h = ComponentCast<H>(c))
                call(*h);
}

}  // namespace

const UiDrawList* FindUiDrawList(Engine& engine) {
    // Asking for the list can trigger the build, since DrawList() is lazy.
    UiSystem* system = engine.FindSubsystem<UiSystem>();
    return system ? &system->DrawList() : nullptr;
}

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    // The default hooks capture this and share _ownClipboard, so they must not be called after the
    // UiSystem is gone.
    getClipboard = [this] { return _ownClipboard; };
    setClipboard = [this](const std::string& text) { _ownClipboard = text; };
}

UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas& canvas) {
    // Registering twice keeps the first entry and its sequence number, so a canvas is never walked
    // twice.
    for (const auto& entry : _canvases)
        if (entry.first == &canvas)
            return;
    // The sequence only grows. A canvas that unregisters and registers again therefore moves in
    // front of the others with the same sorting order.
    _canvases.emplace_back(&canvas, _nextSequence++);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(_canvases, [&](const auto& entry) { return entry.first == &canvas; });
}

std::uint32_t UiSystem::ImageId(const std::string& resourcePath) {
    // Ids are positions in _drawList.images, which BuildDrawList leaves alone when it clears the
    // layers. The first path gets 0, a second one 1, and asking for the first again returns 0.
    if (auto it = _imageIds.find(resourcePath); it != _imageIds.end())
        return it->second;
    const auto id = static_cast<std::uint32_t>(_drawList.images.size());
    _drawList.images.push_back(resourcePath);
    _imageIds.emplace(resourcePath, id);
    return id;
}

std::vector<UiSystem::LayerRef> UiSystem::SortedCanvases() const {
    std::vector<LayerRef> layers;
    for (const auto& [canvas, sequence] : _canvases)
        if (canvas->IsActiveAndEnabled() && canvas->DrawsOwnLayer())
            layers.push_back(LayerRef{canvas, canvas->sortingOrder, sequence});
    // Ascending order with registration breaking ties: orders 5, 0, 5 registered in that sequence
    // come out as the second, the first, the third. Drawing reads this forwards; Raycast and
    // WayOnButton read it backwards.
    std::stable_sort(layers.begin(), layers.end(), [](const LayerRef& a, const LayerRef& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    return layers;
}

// Visits the objects of one canvas layer in draw order (pre-order: a parent before its
// children, siblings in order), skipping inactive objects and nested canvases that draw in
// their own layer. `visit(object, clip, groups)`; the clip is the object's own (its mask
// clips only its children).
template <class Visit>
void UiSystem::WalkObjects(Canvas& canvas, Visit&& visit) {
    const Screen& screen = _engine.GetScreen();
    const Rect full{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    struct Frame {
        Transform* transform;
        Rect clip;
        GroupState above;  // what the groups at and above its parent make
    };
    const Transform* parent = canvas.GetTransform().Parent();
    // A nested canvas drawn in its own layer still obeys the groups above it, so their state is
    // resolved here. Its clip starts at the full screen, so masks above it do not cut it.
    std::vector<Frame> stack{{&canvas.GetTransform(), full,
                              parent ? ResolveGroups(parent->GetGameObject()) : GroupState{}}};
    while (!stack.empty()) {
        // Copied rather than referenced, because pushing the children below may reallocate the
        // stack.
        const Frame frame = stack.back();
        stack.pop_back();
        Object& object = frame.transform->GetGameObject();
        // Leaving here also skips the whole subtree, as children are pushed only at the end of the
        // loop body.
        if (!object.ActiveInHierarchy())
            continue;
        // The test against the canvas being walked keeps the root from skipping itself. Other
        // canvases with their own layer have their own entry in SortedCanvases, so entering them
        // here would visit their objects twice.
        if (Canvas* own = object.GetComponent<Canvas>();
            own && own != &canvas && own->IsActiveAndEnabled() && own->DrawsOwnLayer())
            continue;
        Rect clip = frame.clip;
        const GroupState groups = ResolveGroupsBelow(object, frame.above);
        visit(object, clip, groups);
        // Narrowed only after the visit, so a mask's own graphic keeps the outer clip. Nested
        // masks intersect, so a child can never regain area that an ancestor cut off.
        if (RectMask* mask = object.GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled())
            if (RectTransform* rect = object.GetComponent<RectTransform>())
                clip = Intersect(clip, rect->ScreenRect());
        const auto& children = frame.transform->Children();
        // Pushed in reverse because the stack pops the last entry first: for children A and B, B
        // goes in before A, so A and everything below it is visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, clip, groups});
    }
}

// Visits the graphics of one canvas layer in draw order. `visit(graphic, clip, groups)`.
template <class Visit>
void UiSystem::Walk(Canvas& canvas, Visit&& visit) {
    WalkObjects(canvas, [&](Object& object, const Rect& clip, const GroupState& groups) {
        // By index: a graphic drawing itself may add a component to its object.
        for (std::size_t i = 0; i < object.Components().size(); ++i)
            if (auto* graphic = ComponentCast<Graphic>(object.Components()[i].get());
                graphic && graphic->IsActiveAndEnabled())
                visit(*graphic, clip, groups);
    });
}

const UiDrawList& UiSystem::BuildDrawList() {
    // Cleared before the walk, so a DrawList() call made from within an Emit returns the list
    // being filled instead of starting a nested build.
    _drawListStale = false;
    const Screen& screen = _engine.GetScreen();
    _drawList.screenWidth = screen.width;
    _drawList.screenHeight = screen.height;
    _drawList.layers.clear();
    for (const LayerRef& ref : SortedCanvases()) {
        UiLayer* layer = nullptr;
        // Comparing with the last layer is enough because the canvases arrive sorted: orders 0, 0,
        // 5 give two layers, the first holding the quads of both canvases. The layer pointer stays
        // valid during a walk, since layers are added only between canvases.
        if (!_drawList.layers.empty() && _drawList.layers.back().sortingOrder == ref.order)
            layer = &_drawList.layers.back();
        else
            layer = &_drawList.layers.emplace_back(UiLayer{ref.order, {}});
        const float scale = ref.canvas->ScaleFactor();
        Walk(*ref.canvas, [&](Graphic& graphic, const Rect& clip, const GroupState& groups) {
            if (groups.alpha <= 0.0f)
                return;
            RectTransform* rect = graphic.Rect();
            if (!rect)
                return;
            DrawContext context{*this, *layer, rect->ScreenRect(), clip, groups.alpha, scale};
            try {
                // A graphic that throws is logged with its path and the walk goes on. Quads it
                // added before throwing remain in the layer.
                graphic.Emit(context);
            } catch (const std::exception& e) {
                log::Error(std::string("UI: ") + graphic.GetGameObject().Path() + ": " + e.what());
            }
        });
    }
    // Done after all walks, when no DrawContext refers to a layer any more.
    std::erase_if(_drawList.layers, [](const UiLayer& l) { return l.quads.empty(); });
    auto* text = _engine.FindSubsystem<text::TextSystem>();
    _drawList.atlas = text ? &text->Atlas() : nullptr;
    return _drawList;
}

void UiSystem::AfterLateUpdate() {
    _drawListStale = true;
}

const UiDrawList& UiSystem::DrawList() {
    return _drawListStale ? BuildDrawList() : _drawList;
}

Graphic* UiSystem::Raycast(Vec2 point) {
    const auto layers = SortedCanvases();
    // Front to back by canvas, so the first canvas with a hit ends the search and those behind it
    // are not walked.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        Graphic* hit = nullptr;
        // The last graphic drawn under the point is the topmost one.
        Walk(*layer->canvas, [&](Graphic& graphic, const Rect& clip, const GroupState& groups) {
            if (!graphic.raycastTarget || !groups.blocksRaycasts)
                return;
            // The clip test keeps elements scrolled out of a mask from being hit, even though
            // their own rectangle contains the point.
            if (!clip.Contains(point) || !graphic.HitTest(point))
                return;
            hit = &graphic;
        });
        if (hit)
            return hit;
    }
    return nullptr;
}

Button* UiSystem::WayOnButton() {
    const auto layers = SortedCanvases();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // Strips beside the windows neither offer a way on nor block the canvases below them,
        // whatever their sorting order.
        if (layer->canvas->besideWindows)
            continue;
        Button* found = nullptr;
        bool catchesPointer = false;
        WalkObjects(*layer->canvas, [&](Object& object, const Rect&, const GroupState& groups) {
            if (groups.alpha <= 0.0f || !groups.blocksRaycasts)
                return;
            for (const auto& component : object.Components())
                if (auto* graphic = ComponentCast<Graphic>(component.get()))
                    catchesPointer |= graphic->raycastTarget && graphic->IsActiveAndEnabled();
            // Tested after the raycast targets were counted: a group that is not interactable
            // still blocks the canvases below. For example, a window at order 10 with a background
            // target and a disabled way-on button yields nullptr, even if a canvas at order 0 has
            // one ready.
            if (!groups.interactable)
                return;
            for (const auto& component : object.Components())
                if (auto* button = ComponentCast<Button>(component.get());
                    button && button->wayOn && button->interactable && button->IsActiveAndEnabled())
                    found = button;
        });
        // A canvas that would catch the pointer stands in front of those below it, whether or
        // not it has a way on: Enter must not press a button the player cannot reach.
        if (found || catchesPointer)
            return found;
    }
    return nullptr;
}

bool UiSystem::PressWayOn() {
    Button* button = WayOnButton();
    if (!button)
        return false;
    PointerEventData event;
    if (const RectTransform* rect = button->GetGameObject().GetComponent<RectTransform>()) {
        const Rect area = rect->ScreenRect();
        // The synthetic click lands at the button's centre: x 100 with width 200 gives 200.
        // Without a RectTransform the event keeps its default position.
        event.position =
            event.pressPosition = {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    }
    // Calls the click handler directly, so no pointer down or up events are sent and the press
    // state of RoutePointer is untouched.
    button->OnPointerClick(event);
    return true;
}

void UiSystem::RouteShortcuts() {
    const Input& input = _engine.GetInput();
    if (input.GetKeyDown(Key::Escape))
        _engine.GetApplication().Quit();
    // Merged into one flag so that several of these keys going down in the same frame click only
    // once.
    const bool press = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space) ||
                       input.gamepad.GetButtonDown(GamepadButton::A) ||
                       input.gamepad.GetButtonDown(GamepadButton::Start);
    if (press)
        PressWayOn();
}

Rect UiSystem::WindowArea() const {
    const Screen& screen = _engine.GetScreen();
    const auto height = static_cast<float>(screen.height);
    float bottom = 0.0f, top = height;
    for (const auto& [canvas, sequence] : _canvases) {
        if (!canvas->besideWindows || !canvas->IsActiveAndEnabled())
            continue;
        for (const Transform* child : canvas->GetTransform().Children()) {
            const Object& object = child->GetGameObject();
            const auto* rect = object.GetComponent<RectTransform>();
            if (!rect || !object.ActiveInHierarchy())
                continue;
            // A strip lies along an edge when it reaches it; it takes the screen up to its
            // other side.
            const Rect r = rect->ScreenRect();
            // The half pixel absorbs rounding in the layout. On a screen 1920 high, a strip at y 0
            // with height 150 and one at y 1820 with height 100 leave 150 to 1820, a height of
            // 1670. Of several strips on one edge, the one reaching furthest in counts.
            if (r.y <= 0.5f)
                bottom = std::max(bottom, r.y + r.height);
            else if (r.y + r.height >= height - 0.5f)
                top = std::min(top, r.y);
        }
    }
    // Overlapping strips would make the height negative, so it stops at zero.
    return Rect{0.0f, bottom, static_cast<float>(screen.width), std::max(top - bottom, 0.0f)};
}

void UiSystem::SetUiScale(float scale) {
    if (std::isfinite(scale) && scale > 0.0f)
        _uiScale = scale;
}

void UiSystem::SetSelected(Component* component) {
    Component* old = _selected.Get();
    // Selecting the current component again raises no callbacks.
    if (old == component)
        return;
    // Stored before the callbacks, so OnDeselect and OnSelect already see the new value through
    // Selected().
    _selected = component;
    if (old)
        if (auto* h = dynamic_cast<SelectHandler*>(old))
            h->OnDeselect();
    if (component)
        if (auto* h = dynamic_cast<SelectHandler*>(component))
            h->OnSelect();
}

void UiSystem::UpdateHover(Object* hit, const PointerEventData& event) {
    // Every enter/exit handler on the hit object and its ancestors counts as hovered.
    std::vector<Ref<Component>> now;
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (c->IsActiveAndEnabled() && (dynamic_cast<PointerEnterHandler*>(c.get()) ||
                                            dynamic_cast<PointerExitHandler*>(c.get())))
                now.emplace_back(c.get());
    const auto contains = [](const std::vector<Ref<Component>>& list, const Ref<Component>& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    // The new list is stored before any handler runs, and all exits precede the enters. Moving
    // from button A to button B within one panel sends an exit to A and an enter to B; the panel
    // is in both lists and hears nothing.
    const std::vector<Ref<Component>> before = std::move(_hovered);
    _hovered = now;
    for (const auto& c : before)
        if (c && !contains(now, c))
            Send<PointerExitHandler>(c, [&](auto& h) { h.OnPointerExit(event); });
    for (const auto& c : now)
        if (!contains(before, c))
            Send<PointerEnterHandler>(c, [&](auto& h) { h.OnPointerEnter(event); });
}

// Handles hover, press, drag, release and scroll in that order. Because release follows press in
// the same call, a press and release that both arrive in one frame still make a click.
void UiSystem::RoutePointer() {
    const Input& input = _engine.GetInput();
    PointerEventData event;
    event.position = input.pointerPosition;
    event.delta = input.pointerPosition - _lastPosition;
    event.pressPosition = _pressPosition;
    event.scrollDelta = input.scrollDelta;
    event.dragging = _dragging;

    // An absent pointer hits nothing, so UpdateHover then sends exits to everything that was
    // hovered.
    Graphic* hitGraphic = input.pointerPresent ? Raycast(input.pointerPosition) : nullptr;
    Object* hit = hitGraphic ? &hitGraphic->GetGameObject() : nullptr;
    _pointerOverUi = hit != nullptr;
    UpdateHover(hit, event);

    if (input.pointerPressed) {
        _pressPosition = event.pressPosition = input.pointerPosition;
        _pressActive = true;
        _dragging = false;
        _eligibleForClick = true;
        Component* down = FindHandler<PointerDownHandler>(hit);
        _clickTarget = FindHandler<PointerClickHandler>(hit);
        // The down and click handlers may sit on different objects. Without a down handler, the
        // click target takes the press so that it can still receive the matching pointer up.
        _pressTarget = down ? down : _clickTarget.Get();
        _dragTarget = FindHandler<DragHandler>(hit);
        // Pressing anywhere else lets an edited field go.
        Component* select = FindHandler<SelectHandler>(hit);
        // Pressing within the selected element finds that same handler and keeps the selection;
        // pressing elsewhere, including on no UI at all, clears it.
        if (_selected.Get() && select != _selected.Get())
            SetSelected(nullptr);
        Send<PointerDownHandler>(_pressTarget, [&](auto& h) { h.OnPointerDown(event); });
    }

    if (_pressActive && input.pointerHeld && !input.pointerPressed) {
        const Vec2 moved = input.pointerPosition - _pressPosition;
        // The distance is measured from the press position, not summed over frames: with a
        // threshold of 10, a move of (6, 8) has length 10 and starts the drag.
        if (!_dragging && _dragTarget && glm::length(moved) >= dragThreshold) {
            _dragging = event.dragging = true;
            Send<DragHandler>(_dragTarget, [&](auto& h) { h.OnBeginDrag(event); });
            // A drag taken by another element cancels the press.
            if (_pressTarget.Get() != _dragTarget.Get()) {
                // Dragging a list by one of its buttons ends here for the button: it gets its
                // pointer up now and no click later. When press and drag target are the same
                // component, it keeps both the press and the chance of a click.
                Send<PointerUpHandler>(_pressTarget, [&](auto& h) { h.OnPointerUp(event); });
                _pressTarget = nullptr;
                _eligibleForClick = false;
            }
        }
        if (_dragging && event.delta != Vec2(0.0f))
            Send<DragHandler>(_dragTarget, [&](auto& h) { h.OnDrag(event); });
    }

    // Also ends the press when the pointer is simply no longer held, so a press without a release
    // event cannot stay active.
    if (_pressActive && (input.pointerReleased || !input.pointerHeld)) {
        Send<PointerUpHandler>(_pressTarget, [&](auto& h) { h.OnPointerUp(event); });
        Component* releasedOver = FindHandler<PointerClickHandler>(hit);
        // A click needs the release to resolve to the same handler as the press. Sliding off a
        // button and letting go does nothing, while moving between two children of that button
        // still counts.
        if (_eligibleForClick && releasedOver && releasedOver == _clickTarget.Get())
            Send<PointerClickHandler>(_clickTarget, [&](auto& h) { h.OnPointerClick(event); });
        if (_dragging)
            Send<DragHandler>(_dragTarget, [&](auto& h) { h.OnEndDrag(event); });
        // Reset after the handlers, since the click and end-drag sends above still read these
        // targets.
        _pressActive = _dragging = _eligibleForClick = false;
        _pressTarget = _clickTarget = _dragTarget = nullptr;
    }

    if (input.scrollDelta != 0.0f)
        if (Component* scroll = FindHandler<ScrollHandler>(hit))
            Send<ScrollHandler>(Ref<Component>(scroll), [&](auto& h) { h.OnScroll(event); });

    // Updated last because the next frame's delta is measured from here.
    _lastPosition = input.pointerPosition;
}

void UiSystem::BeginFrame() {
    // Callbacks run game code (button clicks); one that throws must not stop the frame.
    try {
        // Runs before the selection is read, so a press outside a field deselects it first and
        // this frame's keys already go to the shortcuts.
        RoutePointer();
        // A field being edited takes the keys this frame, even the ones that make it let go.
        const bool editing = _selected.Get() && _selected.Get()->IsActiveAndEnabled();
        if (Component* selected = _selected.Get()) {
            // A selected element that was disabled loses the keyboard here. It did not count as
            // editing, so the shortcuts still run this frame.
            if (!selected->IsActiveAndEnabled())
                SetSelected(nullptr);
            else if (auto* h = dynamic_cast<SelectHandler*>(selected))
                h->OnUpdateSelected(_engine.GetInput());
        }
        if (!editing)
            RouteShortcuts();
    } catch (const std::exception& e) {
        log::Error(std::string("UI: ") + e.what());
        // The exception is handed to the engine as well as logged. The rest of this frame's
        // routing is skipped, so a throwing click handler also means no key handling until the
        // next frame.
        _engine.NoteFailure(std::current_exception());
    }
}

}  // namespace engine::ui
