#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::render {

/// A line of text standing in the 3D world at the object's position, centred on it; the game
/// font covers Latin, Cyrillic and CJK. The drawn colour is `color` × `faceColor` (the face
/// colour of the font's material). With `faceCamera` the text turns to face the main camera
/// every frame; otherwise it faces along the object's -z (readable from a camera behind it).
class TextMesh : public Component {
  public:
    /// How a label stays readable on screen, such as a name over a character's head.
    struct ScreenFit {
        /// Limits of one em's drawn height, as fractions of the screen's height (0.025 is 18
        /// pixels on a 720-pixel screen); 0 leaves that side free.
        float minHeight = 0.0f;
        float maxHeight = 0.0f;
        /// Gives way to nearer labels that also declutter: moves up, dims, or hides.
        bool declutter = false;
        /// Higher is placed first and drawn on top (the player's own name).
        int priority = 0;
    };

    std::string text;
    Color color;
    Color faceColor;
    float fontSize = 0.5f;  ///< height of one em in world units (before the object's scale)
    bool faceCamera = true;
    /// An outline around each glyph, in `outlineColor`; 0 is none, 0.1 a firm edge.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    /// From files: "minScreenHeight", "maxScreenHeight", "declutter", "priority".
    ScreenFit screenFit;

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;
};

}  // namespace engine::render
