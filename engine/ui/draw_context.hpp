#pragma once

#include "engine/core/input.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace engine::ui {

class UiSystem;

/// What a graphic needs to add its quads: its rectangle in pixels, the clip and the combined
/// alpha of the groups above it. Quads are appended in draw order to the canvas's layer.
struct DrawContext {
    UiSystem& system;
    UiLayer& layer;
    Rect rect;  ///< the element's ScreenRect
    Rect clip;  ///< pixels outside are not drawn
    float alpha = 1.0f;
    float scale = 1.0f;  ///< pixels per canvas unit

    /// Appends a quad with this context's clip, its colour alpha multiplied by the groups'
    /// alpha; drops quads that are invisible or entirely clipped away.
    void Add(UiQuad quad);
};

/// The overlap of two rectangles (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine::ui
