#include "core/device/quality_manager.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace vinto::core::Device {

void QualityManager::Deserialize(engine::FieldReader& fields) {
    fields.Read("SecondsToWaitBetweenCalculations", SecondsToWaitBetweenCalculations);
    fields.Read("IterationsWithoutChangesToStop", IterationsWithoutChangesToStop);
    fields.Read("LowerFpsThreshold", LowerFpsThreshold);
    fields.Read("UpperFpsThreshold", UpperFpsThreshold);
}

void QualityManager::UpdateCumulativeAverageFps(float newFps) {
    ++_framesCount;
    // Running mean without a stored sum: rates of 60 and then 30 give 60, then 60 + (30 - 60) / 2
    // = 45. The count must be raised first, or the first frame would divide by zero.
    _currentAverageFps += (newFps - _currentAverageFps) / static_cast<float>(_framesCount);
}

void QualityManager::AddDrawTimeSample(float seconds) {
    _drawSeconds.push_back(seconds);
}

float QualityManager::MedianDrawSeconds() const {
    if (_drawSeconds.empty())
        return -1.0f;
    // A window holds a few dozen samples; the copy keeps the getter const.
    std::vector<float> sorted = _drawSeconds;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

void QualityManager::Update() {
    // A paused frame (time scale 0) has no rate; counting it would make the average infinite.
    const float frameTime = GetTime().deltaTime;
    if (frameTime > 0.0f)
        UpdateCumulativeAverageFps(1.0f / frameTime);
    SampleDrawTime();
}

void QualityManager::SampleDrawTime() {
    auto* renderer = GetEngine().FindSubsystem<engine::render::Renderer>();
    if (!renderer)
        return;
    // The stats are the last drawn frame's: the one timed at the previous request, if any.
    if (const float drawn = renderer->LastFrameStats().drawSeconds; drawn >= 0.0f)
        AddDrawTimeSample(drawn);
    if (++_framesSinceTiming >= kFramesBetweenTimings) {
        _framesSinceTiming = 0;
        renderer->TimeNextFrame();
    }
}

bool QualityManager::NextLevelFits() {
    const float drawn = MedianDrawSeconds();
    const auto& quality = Quality();
    const int next = quality.Level() + 1;
    if (drawn < 0.0f || next > quality.Ceiling())
        return true;
    const auto& levels = quality.Levels();
    const float predicted = drawn * levels[static_cast<std::size_t>(next)].relativeCost /
                            levels[static_cast<std::size_t>(quality.Level())].relativeCost;
    const int target = GetEngine().GetApplication().targetFrameRate;
    const float budget = 1.0f / (target > 0 ? static_cast<float>(target) : UpperFpsThreshold);
    if (predicted <= budget)
        return true;
    if (!_toldPrediction) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f ms", predicted * 1000.0f);
        engine::log::Info("QualityManager: " + levels[static_cast<std::size_t>(next)].name +
                          " would take about " + ms + " to draw a frame; staying at " +
                          quality.Current().name);
        _toldPrediction = true;
    }
    return false;
}

void QualityManager::OnDestroy() {
    // Gone before the window that judges a step up (a match that ended, the scene reloaded):
    // the step is not proven, so it is not kept; the next adaptation may try it again.
    if (!_stepUpOnTrial)
        return;
    if (auto* renderer = GetEngine().FindSubsystem<engine::render::Renderer>()) {
        renderer->Quality().DecreaseLevel();
        engine::log::Info("QualityManager: ended before judging the step up, quality " +
                          renderer->Quality().Current().name);
    }
}

void QualityManager::Start() {
    StartRoutine(Adapt());
}

engine::Routine QualityManager::Adapt() {
    while (true) {
        // A window of no length would never yield; one frame is the shortest window.
        if (SecondsToWaitBetweenCalculations > 0.0f)
            co_await engine::WaitSeconds{SecondsToWaitBetweenCalculations};
        else
            co_await engine::WaitNextFrame{};
        const int level = Quality().Level();
        const bool goesOn = Evaluate();
        if (Quality().Level() != level) {
            char average[32];
            std::snprintf(average, sizeof average, "%.1f", _currentAverageFps);
            engine::log::Info(std::string("QualityManager: ") + average + " fps, quality " +
                              Quality().Current().name);
        }
        if (!goesOn) {
            engine::log::Info("QualityManager: settled on quality " + Quality().Current().name);
            GetEngine().Destroy(*this);
            co_return;
        }
        _framesCount = 0;
        _currentAverageFps = 0.0f;
        _drawSeconds.clear();
    }
}

engine::render::QualitySettings& QualityManager::Quality() {
    return GetEngine().GetSubsystem<engine::render::Renderer>().Quality();
}

bool QualityManager::Evaluate() {
    auto& quality = Quality();
    const float average = _currentAverageFps;
    const bool tryingStepUp = _moved && !_lastMovementWasDown && _stepUpOnTrial;
    _stepUpOnTrial = false;
    if (tryingStepUp && average >= LowerFpsThreshold && average <= UpperFpsThreshold) {
        // The window after a step up no longer reaches the rate that earned it: that level
        // does not hold the frame rate here. Back to the one that did, and stay there; left
        // alone it would count as balanced and keep the slower level for good.
        quality.DecreaseLevel();
        quality.SetCeiling(quality.Level());  // the next match's adaptation need not try again
        --_stability;
        ++_flickering;
        _lastMovementWasDown = true;
        return false;
    }
    if (average < LowerFpsThreshold) {
        quality.DecreaseLevel();
        if (tryingStepUp)
            quality.SetCeiling(quality.Level());  // far from holding the rate: not again
        --_stability;
        if (_moved && !_lastMovementWasDown)
            ++_flickering;
        _lastMovementWasDown = true;
        _moved = true;
        if (_flickering >= 2)
            return false;
    } else if (average > UpperFpsThreshold && !NextLevelFits()) {
        ++_stability;  // as fast as it needs to be, and the next level would not hold it
    } else if (average > UpperFpsThreshold) {
        const int levelBefore = quality.Level();
        quality.IncreaseLevel();
        --_stability;
        if (_moved && _lastMovementWasDown)
            ++_flickering;
        _lastMovementWasDown = false;
        _moved = true;
        _stepUpOnTrial = quality.Level() != levelBefore;
    } else {
        ++_stability;
    }
    return _stability <= IterationsWithoutChangesToStop;
}

}  // namespace vinto::core::Device
