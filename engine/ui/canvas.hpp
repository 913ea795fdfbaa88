#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

enum class CanvasScaleMode : std::uint8_t {
    ConstantPixelSize,    ///< one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize,  ///< units follow the reference resolution (see CanvasScale) and,
                          ///< unless the canvas says not, the player's UI size
};

/// A surface of UI drawn over the 3D scene. A canvas with no canvas above it is a root canvas:
/// it covers the screen and sets the scale of everything below it. A canvas below another one
/// draws with it unless `overrideSorting`, in which case it gets its own sorting order.
/// Canvases with a higher sorting order draw above and take the pointer first.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    /// The layout's design size; the game is laid out for a portrait phone.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 follows the screen's width, 1 its height, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    /// A strip beside the game (an ad banner) rather than a window over it: it never stands in
    /// front of the way-on button of the windows below. Field in files: "besideWindows".
    bool besideWindows = false;
    /// On a root canvas: whether the player's UI size (UiSystem::UiScale) applies. Field in
    /// files: "followsUiScale".
    bool followsUiScale = true;
    /// On a root canvas, shrinks everything on it (texts and corners too) by this factor, 1 as
    /// designed; FitInCanvas sets it so that a window fits a small screen.
    float fitScale = 1.0f;

    [[nodiscard]] bool IsRootCanvas() const;
    [[nodiscard]] Canvas& RootCanvas();
    /// The canvas whose sorting order this one draws with (itself when root or overriding).
    [[nodiscard]] Canvas& SortingCanvas();
    [[nodiscard]] bool DrawsOwnLayer() const { return IsRootCanvas() || overrideSorting; }
    /// Pixels per canvas unit on the current screen (the root canvas decides).
    [[nodiscard]] float ScaleFactor();
    /// The screen in canvas units.
    [[nodiscard]] Vec2 CanvasSize();

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;
};

/// Scale for ScaleWithScreenSize: the width ratio and the height ratio blended in log space by
/// `match` (0 width ... 1 height).
float CanvasScale(Vec2 screen, Vec2 reference, float match);

/// Fades and gates a whole sub-tree. Alpha multiplies down the hierarchy; interactable and
/// blocksRaycasts must hold at every level, unless a group ignores the groups above it.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Deserialize(FieldReader& fields) override;
};

/// The combined effect of the active, enabled canvas groups at and above an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState ResolveGroups(const Object& object);
/// The same, given what the groups at and above the object's parent make (`parent`): how a walk
/// down the hierarchy carries them without climbing back up at every object.
GroupState ResolveGroupsBelow(const Object& object, const GroupState& parent);

/// Clips everything below its object to its RectTransform (a scroll view's viewport).
class RectMask : public Component {};

}  // namespace engine::ui
