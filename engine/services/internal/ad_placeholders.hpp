#pragma once

#include <functional>

#include "engine/core/ref.hpp"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::services::internal {

/// Drawing order of ad placeholders: above every window of the game.
inline constexpr int kAdSortingOrder = 30000;

/// The parts of a full-screen placeholder the network updates while it is on screen.
struct FullScreenPlaceholder {
    Ref<Object> root;
    Ref<ui::Text> status;         ///< countdown or "Reward earned"
    Ref<ui::Image> progressFill;  ///< the video's progress bar; none for interstitials
    Ref<ui::Button> closeButton;  ///< hidden until the ad may be closed
    Ref<ui::Text> closeLabel;
};

/// A full-screen ad placeholder (a survivor of scene loads) whose close button calls `onClose`.
FullScreenPlaceholder BuildFullScreenPlaceholder(Engine& engine, bool video, bool testing,
                                                 std::function<void()> onClose);
/// A banner strip at the bottom or the top of the screen.
Ref<Object> BuildBannerStrip(Engine& engine, bool top, bool testing);

}  // namespace engine::services::internal
