/*
 * Opens, orders, fades and closes windows. Two records are kept in step: a map from window class
 * to its open window, and a list in draw order. Opening writes both and closing removes from both
 * before the fade-out starts, and each then calls UpdateDepth to renumber what is on the stack.
 * The shade's running fade is held in one shared handle, so that opening a window can cancel a
 * shade that is on its way out.
 */
#include "core/ui/ui_manager.hpp"

#include <algorithm>

#include "core/ui/windows/base_info_window.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "core/utils/type_name.hpp"
#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/core/template.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"

namespace vinto::core::UI {

using Utils::SceneObjectUtils;
using Windows::BaseWindow;

namespace {

BaseWindow* WindowOf(engine::Object& window) {
    return window.GetComponent<BaseWindow>();
}

// typeid of a reference to a polymorphic class yields the object's actual class, so a window held
// as a BaseWindow is still filed under its own class.
std::type_index ClassOf(const BaseWindow& window) {
    return std::type_index(typeid(window));
}

}  // namespace

void UiManager::Awake() {
    _windowsHash.clear();
    _windows.clear();
    // Without a shade template the manager simply runs without a shade.
    if (engine::TemplatePtr source = Windows::WindowsShield::GetTemplate(GetEngine())) {
        engine::Object& shield = GetEngine().Instantiate(*source, &GetTransform());
        shield.SetActive(false);
        _shield = &shield;
    }
}

void UiManager::Deserialize(engine::FieldReader& fields) {
    fields.Read("_depthToStartFrom", _depthToStartFrom);
    fields.Read("_depthDelta", _depthDelta);
}

engine::Object* UiManager::Instantiate(const engine::TemplatePtr& source,
                                       const std::type_info& windowClass) {
    if (!source) {
        engine::log::Error(std::string("UiManager: no window template for ") + windowClass.name());
        return nullptr;
    }
    // Creating the instance runs the window's creation step (Init) before it is opened.
    engine::Object& window = GetEngine().Instantiate(*source, &GetTransform());
    // A template without its window (an emptied or mistaken file) would open a window nobody
    // can leave: the game could only wait for ever. It is a broken asset like a file that does
    // not parse.
    const BaseWindow* component = WindowOf(window);
    // The class must match exactly, not merely derive from windowClass: OpenWindow files the
    // window under its actual class while HasWindow looks under the requested one, so a mismatch
    // would let a second copy open.
    if (!component || typeid(*component) != windowClass) {
        GetEngine().Destroy(window);
        throw engine::AssetError(source->file, "", "",
                                 std::string("a window template needs its window component (") +
                                     Utils::FullTypeName(windowClass) + "), and this one has " +
                                     (component ? "another" : "none"));
    }
    return &window;
}

bool UiManager::AsksForShield(engine::Object& window) const {
    BaseWindow* w = WindowOf(window);
    return w && w->GetNeedUpdateShield();
}

engine::Object* UiManager::OpenWindow(engine::Object& window, int index) {
    BaseWindow* component = WindowOf(window);
    if (!component) {
        engine::log::Error("UiManager: OpenWindow of \"" + window.name +
                           "\", which has no window component");
        return nullptr;
    }
    // A window that asks for the shade waits ANIMATE_TIME so the shade fades in first; with no
    // shade object it starts at once.
    float delay = 0.0f;
    if (component->GetNeedUpdateShield()) {
        _shieldTweener.Kill(false);  // its completion would hide the shade
        _shieldTweener = {};
        if (engine::Object* shield = _shield.Get()) {
            shield->SetActive(true);
            _shieldTweener = Animate(*shield, 0.0f, 1.0f, 0.0f, {});
            delay = ANIMATE_TIME;
        }
    }
    Animate(window, 0.0f, 1.0f, delay, {});

    const std::type_index windowClass = ClassOf(*component);
    _windowsHash[windowClass] = &window;
    // Dead entries go first so that they don't count towards the index. With three windows left, 1
    // inserts between the first and the second, while 3 or -1 goes on top.
    std::erase_if(_windows, [](const engine::Ref<engine::Object>& w) { return !w; });
    if (index == -1 || index < 0 || index >= static_cast<int>(_windows.size()))
        _windows.emplace_back(&window);
    else
        _windows.insert(_windows.begin() + index, engine::Ref<engine::Object>(&window));
    UpdateDepth();
    engine::log::Debug("UiManager: OpenWindow " + Utils::FullTypeName(typeid(*component)));
    return &window;
}

void UiManager::CloseWindow(std::type_index windowClass) {
    auto it = _windowsHash.find(windowClass);
    if (it == _windowsHash.end())
        return;
    CloseWindow(it->second.Get(), true);
}

void UiManager::CloseWindow(engine::Object* window, bool destroyOnComplete) {
    if (!window)
        return;
    BaseWindow* component = WindowOf(*window);
    if (!component)
        return;
    const std::type_index windowClass = ClassOf(*component);
    auto it = _windowsHash.find(windowClass);
    // Only the open window of the class closes: an older instance still fading out is not it.
    if (it == _windowsHash.end() || it->second.Get() != window)
        return;
    engine::log::Debug("UiManager: CloseWindow " + Utils::FullTypeName(typeid(*component)));
    // Leaving both records before the fade lets a new window of this class open while this one is
    // still fading out.
    _windowsHash.erase(it);
    std::erase_if(_windows, [window](const engine::Ref<engine::Object>& w) {
        return !w || w.Get() == window;
    });

    // Held as a Ref because the window may be gone before the fade ends, and then there is nothing
    // left to destroy.
    engine::Ref<engine::Object> closing(window);
    Animate(*window, 1.0f, 0.0f, 0.0f, [closing, destroyOnComplete] {
        // Deferred to the end of the frame: the close may come from the window's own button.
        if (destroyOnComplete)
            if (engine::Object* w = closing.Get())
                w->GetEngine().Destroy(*w);
    });
    // The windows above move down one step. The closing one is off the stack, so it keeps its
    // sorting order while it fades.
    UpdateDepth();

    engine::Object* shield = _shield.Get();
    if (!shield)
        return;
    for (const auto& open : _windows)
        if (open && AsksForShield(*open))
            return;  // a remaining window keeps the shade
    engine::Ref<engine::Object> shade(shield);
    // The delay lets the window fade out first, so the shade is hidden about 0.3 seconds after the
    // call. If a window that asks for the shade opens meanwhile, OpenWindow kills this tween and
    // the hiding step does not run.
    _shieldTweener = Animate(*shield, 1.0f, 0.0f, ANIMATE_TIME, [this, shade] {
        if (engine::Object* s = shade.Get())
            s->SetActive(false);
        _shieldTweener = {};
    });
}

bool UiManager::HasWindow(std::type_index windowClass) const {
    auto it = _windowsHash.find(windowClass);
    // An entry can outlive its object, so the reference is tested too; otherwise OpenWindow would
    // hand back null instead of creating a new window.
    return it != _windowsHash.end() && it->second;
}

engine::tween::Tween UiManager::Animate(engine::Object& window, float startAlpha, float endAlpha,
                                        float delay, std::function<void()> onComplete) {
    engine::Transform* canvas =
        SceneObjectUtils::FindDescendentTransform(&window.GetTransform(), "Canvas");
    auto* group =
        canvas ? canvas->GetGameObject().GetComponent<engine::ui::CanvasGroup>() : nullptr;
    if (!group) {
        if (onComplete)
            onComplete();
        return {};
    }
    // Set before the delay begins, so a window waiting for the shade stays invisible until its own
    // fade starts.
    group->alpha = startAlpha;
    if (endAlpha == 0.0f)
        group->interactable = false;  // no fade makes it interactive again
    auto* fading = window.GetComponentInChildren<engine::ui::CanvasGroup>(true);
    // The callbacks go through a Ref, so once the group is gone they read 0 and write nothing.
    engine::Ref<engine::ui::CanvasGroup> target(fading);
    auto tween = engine::tween::Tweens::Of(window.GetEngine())
                     .Fade([target] { return target ? target->alpha : 0.0f; },
                           [target](float a) {
                               if (auto* g = target.Get())
                                   g->alpha = a;
                           },
                           endAlpha, ANIMATE_TIME);
    tween.SetDelay(delay).SetUpdate(engine::tween::Clock::Real).SetTarget(*fading);
    if (onComplete)
        tween.OnComplete(std::move(onComplete));
    return tween;
}

// Takes the topmost window that asks for the shade, since later matches overwrite earlier ones.
// With the default depths and three windows of which the lower two ask for it, the windows get
// 500, 600 and 700 and the shade 599, covering only the bottom one.
void UiManager::UpdateDepth() {
    std::erase_if(_windows, [](const engine::Ref<engine::Object>& w) { return !w; });
    int shieldPosition = -1;
    for (std::size_t i = 0; i < _windows.size(); ++i) {
        engine::Object& window = *_windows[i];
        SetDepth(window, static_cast<int>(i), 0);
        if (_shield && AsksForShield(window))
            shieldPosition = static_cast<int>(i);
    }
    if (shieldPosition >= 0)
        SetDepth(*_shield, shieldPosition, -1);
}

void UiManager::SetDepth(engine::Object& window, int index, int depthOffset) {
    engine::Transform* canvas =
        SceneObjectUtils::FindDescendentTransformByPath(&window.GetTransform(), "Canvas");
    if (auto* c = canvas ? canvas->GetGameObject().GetComponent<engine::ui::Canvas>() : nullptr)
        c->sortingOrder = depthOffset + _depthToStartFrom + index * _depthDelta;
}

void UiManager::OpenWarningWindow(const std::string& description) {
    // The message also goes to the log, so headless runs show what the player would read.
    engine::log::Debug("UiManager: WarningWindow " + description);
    // A warning that is already open is returned as it is, so a second message goes to that same
    // window. Without the template the message reaches only the log.
    if (engine::Object* window = OpenWindow<Windows::WarningWindow>(-1))
        window->GetComponent<Windows::WarningWindow>()->SetDescriptionText(description);
}

std::vector<engine::Object*> UiManager::Windows() const {
    std::vector<engine::Object*> open;
    for (const auto& w : _windows)
        if (w)
            open.push_back(w.Get());
    return open;
}

}  // namespace vinto::core::UI
