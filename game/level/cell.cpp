/*
 * Takes a floor tile from first touch to removal. A trigger contact dips the visible body and, on
 * a destroyable tile, starts a countdown: a delayed call removes the object while a tween moves
 * the mesh's V coordinate from 0 to 1. The _destroing flag keeps a second contact from starting
 * another countdown and lets StopDestroy undo a running one. Choosing a colour writes U and resets
 * V, while the fade changes V alone, so the colour survives it.
 */
#include "game/level/cell.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "game/level/cell_feedback.hpp"

namespace vinto::game::Level {
namespace {
constexpr float kDipDepth = 0.25f;
constexpr float kDipSeconds = 0.25f;
}  // namespace

void Cell::Deserialize(engine::FieldReader& fields) {
    fields.Read("DestroyDelay", DestroyDelay);
    fields.Read("WhiteColorDelay", WhiteColorDelay);
    fields.Read("Destroyable", Destroyable);
    fields.ReadRef("BodyRenderer", BodyRenderer);
    fields.ReadRef("MeshFilter", MeshFilter);
    fields.ReadRef("CrumbleMark", CrumbleMark);
}

void Cell::Awake() {
    if (auto* body = BodyRenderer.Get())
        _bodyRestHeight = body->GetTransform().LocalPosition().y;
}

bool Cell::BodyVisible() const {
    const auto* body = BodyRenderer.Get();
    return body && body->IsVisible();
}

engine::render::Mesh* Cell::Mesh() {
    auto* filter = MeshFilter.Get();
    return filter && filter->SharedMesh() ? &filter->GetMesh() : nullptr;
}

void Cell::OnTriggerEnter(engine::physics::Collider& other) {
    if (BodyVisible()) {
        // Dip dereferences BodyRenderer unchecked, so it relies on this visibility test having
        // found a renderer.
        Dip();
        if (IsCameraTarget(other.GetGameObject()))
            PlayTouchSound();
    }
    if (Destroyable)
        StartDestroy(false);
}

void Cell::Dip() {
    // Each dip starts from the body's resting height: two overlapping relative dips would
    // otherwise leave the tile sunk by whatever the first had reached.
    auto& body = BodyRenderer->GetTransform();
    _dip.Kill(false);
    engine::Vec3 rest = body.LocalPosition();
    rest.y = _bodyRestHeight;
    body.SetLocalPosition(rest);
    // Two yoyo loops make one dip: 0.25 down in 0.25 s, then back up in another 0.25 s.
    _dip = engine::tween::LocalMoveBy(body, {0.0f, -kDipDepth, 0.0f}, kDipSeconds)
               .SetLoops(2, engine::tween::LoopType::Yoyo)
               .SetEase(engine::tween::Ease::OutSine)
               .SetTarget(*this);
}

void Cell::StartDestroy(bool immediate) {
    if (_destroing)
        return;
    // With the defaults 2.0 and 1.5, a normal start fades from 1.5 s to 2.0 s and is removed at
    // 2.0 s; an immediate one fades at once and is removed after 0.5 s. Both ways the fade ends
    // when the removal is due.
    const float removalDelay = DestroyDelay - (immediate ? WhiteColorDelay : 0.0f);
    Invoke(&Cell::CompleteDestroy, removalDelay);
    _destroing = true;
    ShowCrumbleMark(MarksCrumbling());
    // An unseen tile skips the tween and turns white at once; its removal is already scheduled
    // above.
    if (!BodyVisible()) {
        SetV(1.0f);
        return;
    }
    _currentTween =
        engine::tween::Tweens::Of(GetEngine())
            .Float(0.0f, 1.0f, DestroyDelay - WhiteColorDelay, [this](float value) { SetV(value); })
            .SetDelay(immediate ? 0.0f : WhiteColorDelay)
            .SetTarget(*this);
}

void Cell::StopDestroy() {
    if (!_destroing)
        return;
    _destroing = false;
    _currentTween.Kill(false);
    CancelInvoke(&Cell::CompleteDestroy);
    SetV(0.0f);
    ShowCrumbleMark(false);
}

void Cell::ShowCrumbleMark(bool shown) {
    if (auto* mark = CrumbleMark.Get())
        mark->GetGameObject().SetActive(shown);
}

void Cell::SetColor(CellColor cellColor) {
    const int shade = GetEngine().GetRandom().Range(0, colorCount);
    // The half step aims at the middle of a texel, away from its neighbours. Blue (2) with shade 1
    // gives (0.5 + 1 + 6) / 15 = 0.5.
    const float u = delta * 0.5f + delta * static_cast<float>(shade) +
                    delta * static_cast<float>(static_cast<int>(cellColor) * colorCount);
    SetUv(u, 0.0f);
}

void Cell::CompleteDestroy() {
    GetEngine().Destroy(GetGameObject());
}

void Cell::SetUv(float x, float y) {
    if (auto* mesh = Mesh())
        mesh->SetUniformUV({x, y});
}

void Cell::SetV(float y) {
    auto* mesh = Mesh();
    if (!mesh)
        return;
    // A uniform layout has one coordinate for the whole mesh, so U is read back and kept;
    // otherwise each vertex keeps its own U.
    if (mesh->GetUvLayout() == engine::render::UvLayout::Uniform) {
        mesh->SetUniformUV({mesh->UniformUv().x, y});
        return;
    }
    std::vector<engine::Vec2> uvs = mesh->UVs();
    for (auto& uv : uvs)
        uv.y = y;
    mesh->SetUVs(uvs);
}

}  // namespace vinto::game::Level
