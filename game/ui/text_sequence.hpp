#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::game::Ui {

/// Shows `Texts` one after another in the Text of its object, in game time: the first after
/// `Delay` seconds, the next every `Interval` seconds; with `Loop` it starts over after the last,
/// otherwise the last stays. With `Pop` every new text pops in (scale 1.5 to 1 over 0.3 s), except
/// one that is already showing, so a template can show the first text from its first frame.
/// The match windows' countdown and waiting dots are made of it.
class TextSequence : public engine::Component {
  public:
    std::vector<std::string> Texts;
    float Delay = 0.0f;
    float Interval = 1.0f;
    bool Loop = false;
    bool Pop = false;

    void Deserialize(engine::FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Moves the sequence on by `seconds`, as if it had been showing that much longer: the text
    /// due by then shows at once, with no pop, and the next ones follow on that schedule. For a
    /// sequence that began late against a clock kept elsewhere (a countdown told over the
    /// network, say).
    void SkipAhead(double seconds);

  private:
    void ShowNext();
    void Show(std::size_t index, bool pop);

    std::size_t _next = 0;
    double _enabledAt = 0.0;  // game time
};

}  // namespace vinto::game::Ui
