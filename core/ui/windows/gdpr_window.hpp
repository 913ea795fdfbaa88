#pragma once

#include "core/ui/windows/base_info_window.hpp"
#include "engine/core/engine.hpp"

namespace vinto::core::UI::Windows {

/// The privacy consent window, opened by the privacy manager's consent check. Its behaviour and
/// its template ("Prefabs/Windows/GDPRWindow") are still to come; until the template exists,
/// opening it is refused and logged by the window manager.
class GDPRWindow : public BaseInfoWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine) {
        return LoadTemplate(engine, "Prefabs/Windows/GDPRWindow");
    }
};

}  // namespace vinto::core::UI::Windows
