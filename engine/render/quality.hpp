#pragma once

#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace engine::render {

/// What one rendering quality level contains.
struct QualityLevel {
    std::string name;
    float renderScale = 1.0f;     ///< the 3D scene is drawn at this fraction of the window size
    int msaaSamples = 0;          ///< multisampling of the 3D scene; 0 is off
    float particleFactor = 1.0f;  ///< fraction of each effect's particles that are emitted
    bool waterDetail = true;      ///< animated ripples and highlights on water
    /// Time to draw a frame at this level relative to High, as measured on a software
    /// rasteriser (`--bench-render`), where the levels above cost the most. A quality manager
    /// predicts from it whether the next level would still hold the frame rate.
    float relativeCost = 1.0f;
};

/// The ordered quality levels (lowest first) and the current one. Stepping past either end
/// stays at the end. Owned by the Renderer; a quality manager steps it.
class QualitySettings {
  public:
    /// Low, Medium, High, Ultra; High is current.
    QualitySettings();

    [[nodiscard]] const std::vector<QualityLevel>& Levels() const { return _levels; }
    [[nodiscard]] int Level() const { return _level; }
    [[nodiscard]] const QualityLevel& Current() const { return _levels[_level]; }
    /// Clamped to the valid range and the ceiling; raises `changed` when the level really
    /// changes.
    void SetLevel(int level);
    /// The highest level offered from now on (a quality manager found that the ones above do
    /// not hold the frame rate); lowers the current level when it is above. Clamped to the
    /// valid range; the last level lifts it.
    void SetCeiling(int level);
    [[nodiscard]] int Ceiling() const { return _ceiling; }
    void IncreaseLevel() { SetLevel(_level + 1); }
    void DecreaseLevel() { SetLevel(_level - 1); }
    /// Index of the level with this name, or -1.
    [[nodiscard]] int Find(const std::string& name) const;

    /// Raised with the new level index.
    Event<int> changed;

  private:
    std::vector<QualityLevel> _levels;
    int _level = 0;
    int _ceiling = 0;
};

}  // namespace engine::render
