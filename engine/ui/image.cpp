/*
 * Turns an image element into at most two quads for the UI renderer: an optional soft shadow, then
 * the picture or colour itself. Lengths stored in canvas units are multiplied by the context's
 * scale on the way. The fill fraction trims the rectangle before either quad is built, so shadow
 * and image shrink together.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/core/field_reader.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void Image::Emit(DrawContext& context) {
    const float s = context.scale;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f)
        return;
    engine::Rect rect = context.rect;
    rect.width *= fill;

    // Added first so it lies under the image. The quad grows by half the blur on each side:
    // softness 16 at scale 2 gives blur 32, so 16 pixels per side.
    if (shadowColor.a > 0.0f) {
        UiQuad shadow;
        const float blur = shadowSoftness * s;
        shadow.rect = engine::Rect{rect.x + shadowOffset.x * s - blur * 0.5f,
                                   rect.y + shadowOffset.y * s - blur * 0.5f, rect.width + blur,
                                   rect.height + blur};
        shadow.color = shadowColor;
        shadow.cornerRadius = cornerRadius * s + blur * 0.5f;
        shadow.softness = std::max(1.0f, blur);
        context.Add(shadow);
    }

    UiQuad quad;
    quad.rect = rect;
    quad.color = DrawColor();
    quad.cornerRadius = cornerRadius * s;
    // Square edges need no fade; a faded edge would show as a seam where panels meet the screen.
    quad.softness = cornerRadius > 0.0f ? 1.0f : 0.0f;
    quad.borderWidth = borderWidth * s;
    quad.borderColor = borderColor;
    if (!sprite.empty()) {
        quad.texture = UiTexture{UiTextureKind::Image, context.system.ImageId(sprite)};
        // Cutting u at the fill crops the picture instead of squeezing it: fill 0.25 shows its
        // left quarter, undistorted.
        quad.uv = Vec4(0.0f, 0.0f, fill, 1.0f);
    }
    context.Add(quad);
}

void Image::Deserialize(FieldReader& fields) {
    Graphic::Deserialize(fields);
    fields.Read("sprite", sprite);
    fields.Read("cornerRadius", cornerRadius);
    fields.Read("borderWidth", borderWidth);
    ReadColor(fields, "borderColor", borderColor);
    ReadColor(fields, "shadowColor", shadowColor);
    fields.Read("shadowSoftness", shadowSoftness);
    fields.Read("shadowOffset", shadowOffset);
    fields.Read("fillAmount", fillAmount);
}

}  // namespace engine::ui
