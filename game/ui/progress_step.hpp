#pragma once

#include "engine/core/component.hpp"

namespace vinto::game::Ui {

/// One marker of the progress widget, with the children "Completed" and "Incompleted".
class ProgressStep : public engine::Component {
  public:
    /// Shows "Completed" instead of "Incompleted"; with `animate` the marker pops in (scale 0
    /// to 1 over 1 s, elastic).
    void Activate(bool animate);
};

}  // namespace vinto::game::Ui
