#include "core/device/fps_display.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace vinto::core::Utils {
namespace {

// Above every window (they start at 500 and step by 100).
constexpr int kSortingOrder = 30000;

}  // namespace

std::string FPSDisplay::Line() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
    return text;
}

void FPSDisplay::Awake() {
    engine::Engine& engine = GetEngine();
    engine::Object& overlay = engine.CreateObject("FPSDisplay", &GetTransform());
    auto* canvas = overlay.AddComponent<engine::ui::Canvas>();
    canvas->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    canvas->sortingOrder = kSortingOrder;
    engine::Object& label = engine.CreateObject("Label", &overlay.GetTransform());
    auto* box = label.AddComponent<engine::ui::RectTransform>();
    box->anchorMin = box->anchorMax = box->pivot = engine::Vec2(0.0f, 1.0f);
    auto* text = label.AddComponent<engine::ui::Text>();
    text->color = engine::Color{0.0f, 0.0f, 0.5f, 1.0f};
    text->horizontal = engine::text::HorizontalAlign::Left;
    text->vertical = engine::text::VerticalAlign::Top;
    text->wrap = false;
    text->richText = false;
    _overlay = &overlay;
    _box = box;
    _label = text;
}

void FPSDisplay::OnEnable() {
    if (_overlay)
        _overlay->SetActive(true);
}

void FPSDisplay::OnDisable() {
    if (_overlay)
        _overlay->SetActive(false);
}

void FPSDisplay::Update() {
    deltaTime += (GetTime().unscaledDeltaTime - deltaTime) * 0.1f;
}

void FPSDisplay::LateUpdate() {
    if (!_box || !_label)
        return;
    // Canvas units are window pixels here: the box starts at the middle of the top edge, is as
    // wide as the screen and 2% of its height tall; the text may run below it.
    const engine::Screen& screen = GetEngine().GetScreen();
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    _box->anchoredPosition = engine::Vec2(width * 0.5f, 0.0f);
    _box->sizeDelta = engine::Vec2(width, height * 0.02f);
    _label->fontSize = height / 20.0f;
    _label->SetText(Line());
}

void FPSDisplay::OnDestroy() {
    if (_overlay && !_overlay->IsBeingDestroyed())
        GetEngine().Destroy(*_overlay);
}

}  // namespace vinto::core::Utils
