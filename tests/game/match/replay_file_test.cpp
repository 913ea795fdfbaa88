/*
 * Checks that a recorded match survives being encoded, decoded, saved and loaded, and that a
 * spoiled recording is refused with a message naming the reason. The tests build on one small
 * sample: they encode it, cut, patch or extend the bytes, and compare the text of the error thrown
 * by the decoder. The offsets used for the damage are computed from the encoded sample itself, so
 * they move along with its texts. The last test covers the file on disk, with its folder,
 * permissions and temporary file.
 */
#include <sys/stat.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/match/replay_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using namespace vinto::game::match;

// The counts matter to the tests below: three frames and two actions put the last ones at indexes
// 2 and 1, which the truncation messages name. The quotes and the non-ASCII name check that texts
// pass through unchanged.
Replay Sample() {
    Replay replay;
    replay.build = "Hexfall test";
    replay.seed = 0x0123456789abcdefull;
    replay.fixedStepAccumulator = 0.0125;
    replay.prefs = {{"god", R"({"UserName":"Ана"})"}, {"vibro", "1"}};
    replay.frames = {1.0f / 60.0f, 0.02f, 0.4f};
    replay.steps = {{0.0f, 0.0f}, {1.0f, -0.25f}};
    replay.actions = {{0, ReplayPhase::DuringFrame, ReplayCall::ShowCar},
                      {2, ReplayPhase::BeforeFrame, ReplayCall::StartMatch}};
    return replay;
}

// An empty result means the bytes were accepted. Any exception other than ReplayError passes
// through and fails the calling test.
std::string ErrorOf(const std::string& bytes, const std::string& build = "Hexfall test") {
    try {
        (void)DecodeReplay(bytes, build);
    } catch (const ReplayError& e) {
        return e.what();
    }
    return "";
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackAndKeepsToItsLayout) {
    const Replay replay = Sample();
    const std::string bytes = EncodeReplay(replay);
    EXPECT_EQ(DecodeReplay(bytes, "Hexfall test"), replay);
    // Magic, then the format version, little-endian, then the file's length.
    EXPECT_EQ(bytes.substr(0, 6), std::string("HXRP\x02\x00", 6));
    // One byte of the length is compared with the whole size, which holds only while the sample
    // encodes to fewer than 256 bytes.
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), bytes.size());
    // A match of a few thousand frames stays small: 4 bytes a frame, 8 a physics step.
    Replay long_match = replay;
    long_match.frames.assign(3600, 1.0f / 60.0f);
    long_match.steps.assign(3000, ReplayStep{1.0f, 0.5f});
    // Subtracting the small file cancels what both share, leaving the added entries: 3597 frames
    // of 4 bytes and 2998 steps of 8, together 38372 bytes.
    EXPECT_EQ(EncodeReplay(long_match).size() - bytes.size(), (3600 - 3) * 4u + (3000 - 2) * 8u);
}

TEST(ReplayFileTest, AFileThatCannotBePlayedSaysWhy) {
    const std::string good = EncodeReplay(Sample());
    std::string version = good;
    version[4] = 3;
    std::string build = EncodeReplay([] {
        Replay other = Sample();
        other.build = "Hexfall other";
        return other;
    }());
    // Where the frames begin: after the header and their count.
    Replay header = Sample();
    header.frames.clear();
    header.steps.clear();
    header.actions.clear();
    // With its lists empty the file ends in three counts of 4 bytes, frames first. Going back 12
    // bytes and forward 4 lands just behind the frame count.
    const std::size_t frames = EncodeReplay(header).size() - 12 + 4;
    Replay backwards = Sample();
    backwards.frames[1] = -0.5f;
    const std::string negative = EncodeReplay(backwards);
    // The actions are removed as well, so that the lack of frames is what gets reported.
    Replay empty = Sample();
    empty.frames.clear();
    empty.actions.clear();
    // A frame count set to 0 by a damaged disk: the steps' bytes would read as frames.
    std::string zeroedCount = good;
    // The count is 3 and little-endian, so clearing its lowest byte makes it 0.
    zeroedCount[frames - 4] = 0;
    struct Case {
        std::string bytes;
        std::string error;
    };
    // The cuts are chosen to hit a known element. Nine bytes of frames are two whole ones and one
    // byte of the third, hence frame 2; two bytes less than the start of the frames cuts into
    // their count. These cases expect the spot where the data ran out, not a checksum error.
    const Case cases[] = {
        {"", "not a Hexfall replay"},
        {"HXR", "not a Hexfall replay"},
        {"PNG\x89" + good.substr(4), "not a Hexfall replay"},
        {version, "format version 3; this build reads version 2"},
        {build, "recorded by build \"Hexfall other\"; this is build \"Hexfall test\""},
        {good.substr(0, 10), "truncated at the header"},
        {good.substr(0, frames + 9), "truncated at frame 2"},
        {good.substr(0, frames - 2), "truncated at frames"},
        {good.substr(0, good.size() - 1), "truncated at action 1"},
        {negative, "damaged: frame 1 lasts -0.500000 s"},
        {good + "x", "damaged: 1 bytes after the end"},
        {EncodeReplay(empty), "damaged: it holds no frames"},
        {zeroedCount, "damaged: its checksum does not match: it was changed after it was written"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.error;
    // The unchanged bytes must pass, or the refusals above would prove nothing.
    EXPECT_EQ(ErrorOf(good), "");
}

// Whichever bit of a recording a disk or a copy flips, the file is refused, never played.
TEST(ReplayFileTest, EveryFlippedBitIsRefused) {
    const std::string good = EncodeReplay(Sample());
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            // Which message appears depends on the part that was hit, so any error will do.
            EXPECT_NE(ErrorOf(flipped), "") << "byte " << at << " bit " << bit;
        }
    }
}

TEST(ReplayFileTest, SavingWritesAPrivateFileInAPrivateFolderAndLoadingReadsIt) {
    TempDir dir;
    const auto file = dir.Path() / "data" / "replays" / "last.hxr";
    std::string why;
    // The test creates neither of the two folders, so saving has to make them.
    ASSERT_TRUE(SaveReplay(file, Sample(), why)) << why;
    struct stat info {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    // The mask drops the file type bits from the mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_EQ(LoadReplay(file, "Hexfall test"), Sample());
    // A missing file is reported with the same exception type as a damaged one, so a caller needs
    // one handler.
    EXPECT_THROW((void)LoadReplay(dir.Path() / "none.hxr", "Hexfall test"), ReplayError);
}

}  // namespace
}  // namespace hexfall::test
