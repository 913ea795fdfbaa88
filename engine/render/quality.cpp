#include "engine/render/quality.hpp"

#include <algorithm>

namespace engine::render {

QualitySettings::QualitySettings()
    : _levels{
          // Software rasterisers and weak phones: a quarter of the pixels, sparse effects.
          // The costs are llvmpipe's at 1280x720: a scaled scene pays for its copy to the
          // window, so Low and Medium save little there; 4x multisampling is dear.
          {"Low", 0.5f, 0, 0.35f, false, 0.85f},
          {"Medium", 0.75f, 0, 0.6f, true, 1.0f},
          {"High", 1.0f, 0, 1.0f, true, 1.0f},
          {"Ultra", 1.0f, 4, 1.0f, true, 2.2f},
      },
      _level(2),
      _ceiling(static_cast<int>(_levels.size()) - 1) {}

void QualitySettings::SetLevel(int level) {
    level = std::clamp(level, 0, _ceiling);
    if (level == _level)
        return;
    _level = level;
    changed.Invoke(level);
}

void QualitySettings::SetCeiling(int level) {
    _ceiling = std::clamp(level, 0, static_cast<int>(_levels.size()) - 1);
    SetLevel(_level);
}

int QualitySettings::Find(const std::string& name) const {
    for (std::size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i].name == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace engine::render
