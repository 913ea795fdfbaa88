#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/draw_context.hpp"

namespace engine::ui {

class RectTransform;

/// Something drawn in a canvas: it has a colour, may take the pointer, and adds quads for its
/// object's RectTransform each frame (only while active and enabled).
class Graphic : public Component {
  public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether the pointer can hit this graphic (and so the handlers at or above it).
    bool raycastTarget = true;

    /// A colour multiplied into `color` when drawing; buttons use it for hover and press.
    void SetTint(Color tint) { _tint = tint; }
    [[nodiscard]] Color Tint() const { return _tint; }
    /// `color` × tint.
    [[nodiscard]] Color DrawColor() const;

    [[nodiscard]] RectTransform* Rect() const;
    /// Whether a window point falls on this graphic (its rectangle by default).
    [[nodiscard]] virtual bool HitTest(Vec2 screenPoint) const;
    /// Appends this graphic's quads.
    virtual void Emit(DrawContext& context) = 0;

    void Deserialize(FieldReader& fields) override;

  private:
    Color _tint{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
