#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace engine::ui {

/// A rectangle: solid or showing a picture, with rounded corners, an optional border and an
/// optional soft drop shadow. `sprite` is a resource path ("Icons/Coin" is
/// assets/Resources/Icons/Coin.png); empty draws the colour alone.
class Image : public Graphic {
  public:
    std::string sprite;
    float cornerRadius = 0.0f;  ///< canvas units
    float borderWidth = 0.0f;   ///< canvas units
    Color borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// A shadow under the image: blur radius and offset in canvas units; alpha 0 hides it.
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    float shadowSoftness = 16.0f;
    Vec2 shadowOffset{0.0f, -8.0f};
    /// Horizontal fill from the left, 0...1 (progress bars); 1 draws the whole image.
    float fillAmount = 1.0f;

    void Emit(DrawContext& context) override;
    void Deserialize(FieldReader& fields) override;
};

}  // namespace engine::ui
