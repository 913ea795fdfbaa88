/*
 * Works out how UI canvases scale, sort and fade by climbing the transform hierarchy at the time
 * of the call; no result is cached here. Size questions go from CanvasSize through ScaleFactor to
 * the topmost canvas, whose settings decide for the canvases below it. Enabling a canvas registers
 * it with the UiSystem and disabling takes it out again. Group state is gathered either by a full
 * climb from one object or one level at a time from the parent's result, and both ways must
 * combine groups by the same rules.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/ui/ui_fields.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

float CanvasScale(Vec2 screen, Vec2 reference, float match) {
    // Keeps the divisions and logarithms below defined; a zero-sized screen gives scale 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // With reference 1080 × 1920, screen 2160 × 1920 and match 0.5, the logs are 1 and 0, so the
    // result is 2^0.5, about 1.41.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(match)));
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Climbs on past the first canvas found, since the last one met is the topmost.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>())
            root = c;
    return *root;
}

Canvas& Canvas::SortingCanvas() {
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->DrawsOwnLayer())
            return *c;
    return RootCanvas();
}

float Canvas::ScaleFactor() {
    Canvas& root = RootCanvas();
    // A zero or negative factor counts as 1, so it cannot make CanvasSize divide by zero.
    const float fit = root.fitScale > 0 ? root.fitScale : 1.0f;
    if (root.scaleMode == CanvasScaleMode::ConstantPixelSize)
        return (root.scaleFactor > 0 ? root.scaleFactor : 1.0f) * fit;
    const Screen& screen = GetEngine().GetScreen();
    // May be null, in which case the player's UI size counts as 1.
    const auto* ui = GetEngine().FindSubsystem<UiSystem>();
    return CanvasScale(Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)),
                       root.referenceResolution, root.matchWidthOrHeight) *
           (ui && root.followsUiScale ? ui->UiScale() : 1.0f) * fit;
}

Vec2 Canvas::CanvasSize() {
    const Screen& screen = GetEngine().GetScreen();
    return Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) /
           ScaleFactor();
}

void Canvas::OnEnable() {
    GetEngine().GetSubsystem<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    // Looks the system up without requiring it, unlike OnEnable, and skips unregistering when
    // there is none.
    if (auto* system = GetEngine().FindSubsystem<UiSystem>())
        system->Unregister(*this);
}

void Canvas::Deserialize(FieldReader& fields) {
    fields.Read("sortingOrder", sortingOrder);
    fields.Read("overrideSorting", overrideSorting);
    ReadEnum(fields, "scaleMode", scaleMode,
             {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    fields.Read("scaleFactor", scaleFactor);
    fields.Read("referenceResolution", referenceResolution);
    fields.Read("matchWidthOrHeight", matchWidthOrHeight);
    fields.Read("besideWindows", besideWindows);
    fields.Read("followsUiScale", followsUiScale);
}

void CanvasGroup::Deserialize(FieldReader& fields) {
    fields.Read("alpha", alpha);
    fields.Read("interactable", interactable);
    fields.Read("blocksRaycasts", blocksRaycasts);
    fields.Read("ignoreParentGroups", ignoreParentGroups);
}

GroupState ResolveGroups(const Object& object) {
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& component : t->GetGameObject().Components()) {
            auto* group = ComponentCast<CanvasGroup>(component.get());
            if (!group || !group->IsActiveAndEnabled())
                continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Only notes the stop, so the other groups on this same object still count before the
            // climb ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return state;
}

GroupState ResolveGroupsBelow(const Object& object, const GroupState& parent) {
    GroupState own;
    bool stop = false;
    for (const auto& component : object.Components()) {
        auto* group = ComponentCast<CanvasGroup>(component.get());
        if (!group || !group->IsActiveAndEnabled())
            continue;
        own.alpha *= group->alpha;
        own.interactable = own.interactable && group->interactable;
        own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts;
        stop = stop || group->ignoreParentGroups;
    }
    // An ignoring group drops the parent's state whole. Otherwise own alpha 0.5 under parent alpha
    // 0.5 gives 0.25.
    if (!stop) {
        own.alpha *= parent.alpha;
        own.interactable = own.interactable && parent.interactable;
        own.blocksRaycasts = own.blocksRaycasts && parent.blocksRaycasts;
    }
    return own;
}

}  // namespace engine::ui
