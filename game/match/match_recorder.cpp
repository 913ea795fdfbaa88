/*
 * Gathers a match into one replay: the seed, the player's vehicle inputs per physics step, the
 * delta of each frame, and outside calls stamped with a frame index and phase. Begin empties the
 * replay, the engine's frame hooks append to it while recording, and a noted StartMatch makes it
 * eligible for writing. Finish stops and writes, while WatchSoFar writes to the same path and lets
 * recording continue.
 */
#include "game/match/match_recorder.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/vehicle/vehicle_motor.hpp"

namespace vinto::game::match {

std::filesystem::path MatchRecorder::LastReplayFile(const engine::Engine& engine) {
    const std::filesystem::path& data = engine.Config().dataDir;
    return data.empty() ? std::filesystem::path() : data / "replays" / "last.hxr";
}

void MatchRecorder::Begin(std::uint64_t seed, engine::Object& player) {
    _replay = Replay{};
    _replay.build = kReplayBuild;
    _replay.seed = seed;
    // Time already saved up towards the next physics step; without it the same frame deltas could
    // split into different steps.
    _replay.fixedStepAccumulator = _engine.FixedStepAccumulator();
    _motor = player.GetComponent<engine::vehicle::VehicleMotor>();
    _recording = true;
    _started = false;
}

ReplayPhase MatchRecorder::Phase() const {
    // The frame counter moves on right after the BeginFrame hooks: until then the frame's
    // callbacks have not begun.
    return _betweenFrames || _engine.GetTime().frameCount == _frameCountAtBegin
               ? ReplayPhase::BeforeFrame
               : ReplayPhase::DuringFrame;
}

void MatchRecorder::Note(ReplayCall call) {
    if (!_recording)
        return;
    // A frame's delta is added only in AfterUpdate, so the number of stored frames is the index of
    // the frame under way: after 3 stored frames, a call is stamped 3.
    _replay.actions.push_back({static_cast<std::uint32_t>(_replay.frames.size()), Phase(), call});
    if (call != ReplayCall::StartMatch)
        return;
    _started = true;
    _replay.prefs.assign(_engine.GetPrefs().Values().begin(), _engine.GetPrefs().Values().end());
}

void MatchRecorder::BeginFrame() {
    _betweenFrames = false;
    _frameCountAtBegin = _engine.GetTime().frameCount;
}

void MatchRecorder::FixedStep(float) {
    if (!_recording)
        return;
    const engine::vehicle::VehicleMotor* motor = _motor.Get();
    // A missing motor still adds an empty step, which keeps the list in line with the physics
    // steps.
    _replay.steps.push_back(motor ? ReplayStep{motor->MotorInputUsed(), motor->SteeringInputUsed()}
                                  : ReplayStep{});
}

void MatchRecorder::AfterUpdate() {
    if (_recording)
        _replay.frames.push_back(_engine.GetTime().givenDeltaTime);
}

void MatchRecorder::EndFrame() {
    _betweenFrames = true;
}

std::optional<std::filesystem::path> MatchRecorder::Write() {
    const std::filesystem::path file = LastReplayFile(_engine);
    if (!_started || file.empty())
        return std::nullopt;
    std::string why;
    if (!SaveReplay(file, _replay, why)) {
        engine::log::Warning("MatchRecorder: cannot write " + file.string() + ": " + why);
        return std::nullopt;
    }
    engine::log::Debug("MatchRecorder: " + std::to_string(_replay.frames.size()) +
                       " frames written to " + file.string());
    return file;
}

std::optional<std::filesystem::path> MatchRecorder::Finish() {
    if (!_recording)
        return std::nullopt;
    // Cleared before writing, so a second Finish returns none and the hooks add nothing more.
    _recording = false;
    _motor = nullptr;
    return Write();
}

bool MatchRecorder::CanWatch() const {
    return _recording && _started && showReplay && !LastReplayFile(_engine).empty();
}

bool MatchRecorder::WatchSoFar() {
    if (!CanWatch())
        return false;
    const auto file = Write();
    if (!file)
        return false;
    showReplay(*file);
    return true;
}

}  // namespace vinto::game::match
