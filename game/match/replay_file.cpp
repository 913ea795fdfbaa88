/*
 * Turns a Replay into one block of bytes and back, and moves that block to and from disk. Writer
 * and Reader share one little-endian layout, so EncodeReplay and ReadBody must handle the same
 * fields in the same order. Decoding goes in stages: magic and version, then length and checksum,
 * then the build and the values. What decoding rejects comes out as a ReplayError, whereas
 * SaveReplay returns false with a reason.
 */
#include "game/match/replay_file.hpp"

#include <zlib.h>

#include <bit>
#include <cmath>

#include "engine/core/bounded_read.hpp"
#include "engine/core/private_files.hpp"

namespace vinto::game::match {
namespace {

// Any one frame longer than this is not one the game would have run.
constexpr float kLongestFrame = 3600.0f;
// Encoded sizes, not sizeof: a frame is one F32, a step two, an action a U32 and two U8. Count
// relies on them, so they change together with the layout.
constexpr std::size_t kFrameBytes = 4;
constexpr std::size_t kStepBytes = 8;
constexpr std::size_t kActionBytes = 6;
// Magic, format version, then the length of the whole file and the checksum of what follows.
constexpr std::size_t kSealBytes = 4 + 2 + 4 + 4;
// The length sits at byte 6, the checksum at byte 10, and the body starts at byte 14.
constexpr std::size_t kSealLengthAt = 4 + 2;
// An hour in the menu and the match at 60 frames a second is under 2 MiB; nothing the game
// records comes near this.
constexpr std::size_t kMaxReplayBytes = 64 * 1024 * 1024;

std::uint32_t Checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as a uInt; the file is far below its range (kMaxReplayBytes).
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

// Overwrites four bytes that must already exist, lowest byte first, in the order Reader::U32
// expects.
void PutU32At(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

class Writer {
  public:
    void U8(std::uint8_t value) { _bytes.push_back(static_cast<char>(value)); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void U64(std::uint64_t value) { Little(value, 8); }
    // Stores the bit pattern, not a rounded text form, so a float reads back exactly as it was
    // recorded.
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }
    void Text(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        _bytes.append(text);
    }
    // Moves the buffer out, so this is the last call on a Writer.
    [[nodiscard]] std::string Take() { return std::move(_bytes); }

  private:
    void Little(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            _bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
    std::string _bytes;
};

/// Reads little-endian values; running out throws "truncated at <where>".
class Reader {
  public:
    // Keeps a view, not a copy: the bytes must outlive the reader and whatever Raw returns.
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    void Where(std::string where) { _where = std::move(where); }
    [[nodiscard]] std::size_t Left() const { return _bytes.size() - _at; }
    // Compares with what is left instead of adding to _at, so a huge count from a file cannot
    // overflow. Reads pass through Need before _at moves, which keeps _at within the bytes and
    // Left from wrapping.
    [[nodiscard]] bool Has(std::size_t count) const { return Left() >= count; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::uint64_t U64() { return Little(8); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }
    std::string Text() {
        const std::uint32_t size = U32();
        // Without this check substr would quietly return a shorter text when the stated size runs
        // past the end.
        Need(size);
        std::string text(_bytes.substr(_at, size));
        _at += size;
        return text;
    }
    std::string_view Raw(std::size_t count) {
        Need(count);
        const std::string_view raw = _bytes.substr(_at, count);
        _at += count;
        return raw;
    }
    [[noreturn]] void Truncated() const { throw ReplayError("truncated at " + _where); }

  private:
    void Need(std::size_t count) const {
        if (!Has(count))
            Truncated();
    }
    std::uint64_t Little(int count) {
        Need(static_cast<std::size_t>(count));
        // Each byte goes through unsigned char before it is widened; a negative char would
        // otherwise fill the higher bytes with ones.
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(_bytes[_at + i]))
                     << (8 * i);
        _at += static_cast<std::size_t>(count);
        return value;
    }

    std::string_view _bytes;
    std::size_t _at = 0;
    std::string _where = "the header";
};

[[noreturn]] void Damaged(const std::string& what) {
    throw ReplayError("damaged: " + what);
}

/// A count of items of `size` bytes; a count beyond what is left is a file cut short inside
/// the item that no longer fits.
std::uint32_t Count(Reader& reader, std::size_t size, const std::string& item) {
    reader.Where(item + "s");
    const std::uint32_t count = reader.U32();
    // The product is taken in 64 bits so that a large count cannot wrap and pass. For 10 frames
    // with 22 bytes left, 40 > 22 and 22 / 4 = 5: frames 0 to 4 are whole and the error names
    // frame 5. Passing also bounds what the caller reserves.
    if (static_cast<std::uint64_t>(count) * size > reader.Left()) {
        reader.Where(item + " " + std::to_string(reader.Left() / size));
        reader.Truncated();
    }
    return count;
}

void ReadMagicAndVersion(Reader& reader) {
    // Has comes first so that a file shorter than the magic is reported as no replay, not as
    // truncated.
    if (!reader.Has(kReplayMagic.size()) || reader.Raw(kReplayMagic.size()) != kReplayMagic)
        throw ReplayError("not a Hexfall replay");
    const std::uint16_t version = reader.U16();
    if (version != kReplayFormatVersion)
        throw ReplayError("format version " + std::to_string(version) +
                          "; this build reads version " + std::to_string(kReplayFormatVersion));
}

/// Everything after the seal. `build` is checked only when it is given: a file that is not
/// intact is read only to find out where it was cut short.
void ReadBody(Reader& reader, Replay& replay, const std::string_view* build) {
    replay.build = reader.Text();
    if (build && replay.build != *build)
        throw ReplayError("recorded by build \"" + replay.build + "\"; this is build \"" +
                          std::string(*build) + "\"");
    replay.seed = reader.U64();
    replay.fixedStepAccumulator = reader.F64();
    if (!std::isfinite(replay.fixedStepAccumulator) || replay.fixedStepAccumulator < 0.0)
        Damaged("the physics step phase is not a time");
    const std::uint32_t entries = reader.U32();
    // Entries vary in size, so Count cannot check them up front. Nothing is reserved for them, and
    // an exaggerated number ends in Text running out of bytes.
    for (std::uint32_t i = 0; i < entries; ++i) {
        // The key is read in its own statement because the order in which function arguments are
        // evaluated is not fixed; two reads in one call could swap key and value.
        std::string key = reader.Text();
        replay.prefs.emplace_back(std::move(key), reader.Text());
    }

    const std::uint32_t frames = Count(reader, kFrameBytes, "frame");
    // Recording begins at the end of the set-up frame and a match is written only once Play
    // was pressed, so every recording has frames.
    if (frames == 0)
        Damaged("it holds no frames");
    replay.frames.reserve(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float delta = reader.F32();
        if (!std::isfinite(delta) || delta < 0.0f || delta > kLongestFrame)
            Damaged("frame " + std::to_string(i) + " lasts " + std::to_string(delta) + " s");
        replay.frames.push_back(delta);
    }
    const std::uint32_t steps = Count(reader, kStepBytes, "step");
    replay.steps.reserve(steps);
    for (std::uint32_t i = 0; i < steps; ++i) {
        // Braces guarantee left-to-right evaluation, so motor is read before steering, as
        // EncodeReplay writes them.
        ReplayStep step{reader.F32(), reader.F32()};
        if (!std::isfinite(step.motor) || !std::isfinite(step.steering))
            Damaged("step " + std::to_string(i) + " has no number for an input");
        replay.steps.push_back(step);
    }
    const std::uint32_t actions = Count(reader, kActionBytes, "action");
    for (std::uint32_t i = 0; i < actions; ++i) {
        ReplayAction action;
        action.frame = reader.U32();
        const std::uint8_t phase = reader.U8();
        const std::uint8_t call = reader.U8();
        // Checked as raw numbers before the casts below. The bounds name the last enumerator of
        // each enum, so one added after it must be put here too.
        if (phase > static_cast<std::uint8_t>(ReplayPhase::DuringFrame) ||
            call > static_cast<std::uint8_t>(ReplayCall::ActivateJumpBooster))
            Damaged("action " + std::to_string(i) + " is of no known kind");
        // Frames may repeat but not go back, because ReplayDriver::Call walks the actions with a
        // single forward cursor. With 100 frames, values up to 100 pass and 101 is damage.
        if (action.frame > frames ||
            (!replay.actions.empty() && action.frame < replay.actions.back().frame))
            Damaged("action " + std::to_string(i) + " is out of order");
        action.phase = static_cast<ReplayPhase>(phase);
        action.call = static_cast<ReplayCall>(call);
        replay.actions.push_back(action);
    }
    if (reader.Left() != 0)
        Damaged(std::to_string(reader.Left()) + " bytes after the end");
}

}  // namespace

std::string EncodeReplay(const Replay& replay) {
    Writer out;
    for (const char c : kReplayMagic)
        out.U8(static_cast<std::uint8_t>(c));
    out.U16(kReplayFormatVersion);
    // Both fields are placeholders that keep the body at its final offset; their values are known
    // only once everything is written.
    out.U32(0);  // length and checksum, sealed below
    out.U32(0);
    out.Text(replay.build);
    out.U64(replay.seed);
    out.F64(replay.fixedStepAccumulator);
    out.U32(static_cast<std::uint32_t>(replay.prefs.size()));
    for (const auto& [key, value] : replay.prefs) {
        out.Text(key);
        out.Text(value);
    }
    out.U32(static_cast<std::uint32_t>(replay.frames.size()));
    for (const float delta : replay.frames)
        out.F32(delta);
    out.U32(static_cast<std::uint32_t>(replay.steps.size()));
    for (const ReplayStep& step : replay.steps) {
        out.F32(step.motor);
        out.F32(step.steering);
    }
    out.U32(static_cast<std::uint32_t>(replay.actions.size()));
    for (const ReplayAction& action : replay.actions) {
        out.U32(action.frame);
        out.U8(static_cast<std::uint8_t>(action.phase));
        out.U8(static_cast<std::uint8_t>(action.call));
    }
    std::string bytes = out.Take();
    PutU32At(bytes, kSealLengthAt, static_cast<std::uint32_t>(bytes.size()));
    // Covers only the bytes after the seal, so filling in the length and checksum does not alter
    // the result.
    PutU32At(bytes, kSealLengthAt + 4, Checksum(std::string_view(bytes).substr(kSealBytes)));
    return bytes;
}

Replay DecodeReplay(std::string_view bytes, std::string_view build) {
    Reader reader(bytes);
    ReadMagicAndVersion(reader);
    const std::uint32_t length = reader.U32();
    const std::uint32_t checksum = reader.U32();
    Replay replay;
    // The four reads above have already proved that the 14 seal bytes are there, so substr cannot
    // be asked to start past the end.
    if (length != bytes.size() || checksum != Checksum(bytes.substr(kSealBytes))) {
        // Not the bytes that were written. A file cut short says where it ends; any other
        // change is damage, whatever its values look like.
        if (bytes.size() < length)
            ReadBody(reader, replay, nullptr);
        if (bytes.size() > length)
            Damaged(std::to_string(bytes.size() - length) + " bytes after the end");
        // Reached when the length agrees but the checksum does not, and also when a file shorter
        // than its stated length could still be read to the end.
        Damaged("its checksum does not match: it was changed after it was written");
    }
    // The build is compared only now, on intact bytes, so a damaged build name is reported as
    // damage and not as another build.
    ReadBody(reader, replay, &build);
    return replay;
}

bool SaveReplay(const std::filesystem::path& file, const Replay& replay, std::string& why) {
    if (!engine::files::CreatePrivateDirectories(file.parent_path(), why))
        return false;
    return engine::files::ReplaceFile(file, EncodeReplay(replay), why);
}

Replay LoadReplay(const std::filesystem::path& file, std::string_view build) {
    // The size limit applies while reading, before any decoding, so an oversized file is refused
    // without being parsed.
    const engine::files::BoundedRead read = engine::files::ReadBoundedFile(file, kMaxReplayBytes);
    if (read.status == engine::files::BoundedRead::Status::Missing)
        throw ReplayError("cannot read it: no such file");
    if (read.status == engine::files::BoundedRead::Status::Refused)
        throw ReplayError(read.why);
    return DecodeReplay(read.bytes, build);
}

}  // namespace vinto::game::match
