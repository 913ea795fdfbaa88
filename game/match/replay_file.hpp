#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vinto::game::match {

/// When, within its frame, a recorded call on the match director came: before the frame's
/// callbacks (a click, dispatched as the frame begins) or during them (a component's Update).
enum class ReplayPhase : std::uint8_t { BeforeFrame = 0, DuringFrame = 1 };

/// The director's calls from outside the match that change its course.
enum class ReplayCall : std::uint8_t {
    StartMatch = 0,
    ShowCar = 1,
    UnShowCar = 2,
    ActivatePunchBooster = 3,
    ActivateJumpBooster = 4,
};

struct ReplayAction {
    std::uint32_t frame = 0;  ///< frames of the recording run before it
    ReplayPhase phase = ReplayPhase::BeforeFrame;
    ReplayCall call = ReplayCall::StartMatch;
    bool operator==(const ReplayAction&) const = default;
};

/// What the player's vehicle drove with in one physics step.
struct ReplayStep {
    float motor = 0.0f;     ///< 0 ... 1
    float steering = 0.0f;  ///< -1 ... 1
    bool operator==(const ReplayStep&) const = default;
};

/// Everything that decides one match of the player, from the end of the frame in which the
/// director set the scene up. With the same build, the same stored record and these values,
/// the match runs again to the same places at the same game times.
struct Replay {
    /// The build that recorded it (see kReplayBuild); a replay is only played by that build.
    std::string build;
    /// The seed the director gave the shared generator when it set the match up.
    std::uint64_t seed = 0;
    /// Game seconds waiting for the next physics step at that moment.
    double fixedStepAccumulator = 0.0;
    /// The key-value store as it was when the match started (the player's record, settings).
    std::vector<std::pair<std::string, std::string>> prefs;
    /// The delta handed to each frame's Tick, in order.
    std::vector<float> frames;
    /// The player's inputs in each physics step, in order.
    std::vector<ReplayStep> steps;
    std::vector<ReplayAction> actions;
    bool operator==(const Replay&) const = default;
};

/// A replay file that cannot be played: not one, another format or build, cut short, damaged.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The first bytes of every replay file, and the format this build writes and reads.
inline constexpr std::string_view kReplayMagic = "HXRP";
inline constexpr std::uint16_t kReplayFormatVersion = 2;
/// This build's name: the game's version and the commit it was configured from.
extern const char* const kReplayBuild;

/// The file's bytes: little-endian, the magic and format version, the seal (the file's length
/// and the CRC-32 of everything after the seal), the header (build, seed, accumulator, store)
/// then the frames, the steps and the actions, each a count and its items.
[[nodiscard]] std::string EncodeReplay(const Replay& replay);
/// Reads what EncodeReplay wrote. Throws ReplayError saying what is wrong: "not a Hexfall
/// replay", "format version 1; this build reads version 2", "recorded by build X; this is
/// build Y", "truncated at frame N" (or at the header, step N, action N), or "damaged: ..."
/// (a length or checksum that does not match, no frames, values out of range, bytes after the
/// end). Only intact bytes are played. `build` is the build to accept.
[[nodiscard]] Replay DecodeReplay(std::string_view bytes, std::string_view build = kReplayBuild);

/// Writes `replay` to `file` like the store writes the player's progress (private folder and
/// file, temporary file, sync, rename). Returns false with the reason in `why`.
bool SaveReplay(const std::filesystem::path& file, const Replay& replay, std::string& why);
/// Reads and decodes `file`; throws ReplayError ("cannot read it: no such file", "not a
/// regular file", "it is a directory", "larger than 64 MiB"...).
[[nodiscard]] Replay LoadReplay(const std::filesystem::path& file,
                                std::string_view build = kReplayBuild);

}  // namespace vinto::game::match
