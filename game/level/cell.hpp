#pragma once

#include "engine/core/component.hpp"
#include "engine/physics/trigger_listener.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "game/level/cell_color.hpp"

namespace vinto::game::Level {

/// One hexagonal floor tile. A contact dips it and, on a destroyable floor, starts it crumbling:
/// coloured for `WhiteColorDelay`, fading to white, removed after `DestroyDelay` (game time).
/// Its colour is a texel of the shared palette, picked through its own mesh's texture
/// coordinates: U picks colour and shade, V goes from the colour (0) to white (1). With the
/// colour-blind-safe palette a crumbling tile also shows its `CrumbleMark` (a dark inset on its
/// top), so that crumbling is told by shape as well as by colour.
class Cell : public engine::Component, public engine::physics::ITriggerListener {
  public:
    static constexpr int colorsCount = 5;
    static constexpr int colorCount = 3;
    static constexpr float delta = 1.0f / (colorsCount * colorCount);

    float DestroyDelay = 2.0f;
    float WhiteColorDelay = 1.5f;
    bool Destroyable = true;
    engine::Ref<engine::render::MeshRenderer> BodyRenderer;
    engine::Ref<engine::render::MeshFilter> MeshFilter;
    /// Hidden until the tile crumbles under the colour-blind-safe palette; optional.
    engine::Ref<engine::render::MeshRenderer> CrumbleMark;

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void StartDestroy(bool immediate);
    void StopDestroy();
    /// A random one of the colour's three shades.
    void SetColor(CellColor cellColor);
    void CompleteDestroy();
    void SetUv(float x, float y);
    void SetV(float y);

    [[nodiscard]] bool IsDestroying() const { return _destroing; }

    void Awake() override;
    /// Fields: "DestroyDelay", "WhiteColorDelay", "Destroyable", "BodyRenderer", "MeshFilter" and
    /// "CrumbleMark" (dotted paths to objects inside the tile template).
    void Deserialize(engine::FieldReader& fields) override;

  private:
    void Dip();
    void ShowCrumbleMark(bool shown);
    [[nodiscard]] bool BodyVisible() const;
    [[nodiscard]] engine::render::Mesh* Mesh();

    bool _destroing = false;
    engine::tween::Tween _currentTween;
    engine::tween::Tween _dip;
    float _bodyRestHeight = 0.0f;
};

}  // namespace vinto::game::Level
