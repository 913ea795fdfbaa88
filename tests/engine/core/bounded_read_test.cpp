#include "engine/core/bounded_read.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::files::BoundedRead;
using engine::files::ReadBoundedFile;

constexpr std::size_t kCap = 1024;

// What a path names decides whether it is read: anything but a regular file within the cap is
// refused at once (a FIFO with no writer would block a plain open, /dev/zero never ends).
TEST(BoundedReadTest, OnlyARegularFileWithinTheCapIsRead) {
    TempDir dir;
    const auto small = dir.Path() / "small";
    std::ofstream(small) << "hello";
    const auto exact = dir.Path() / "exact";
    std::ofstream(exact) << std::string(kCap, 'x');
    const auto large = dir.Path() / "large";
    std::ofstream(large) << std::string(kCap + 1, 'x');
    const auto sparse = dir.Path() / "sparse";
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, 1ull << 40);
    const auto fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zeroLink = dir.Path() / "zero.json";
    std::filesystem::create_symlink("/dev/zero", zeroLink);

    struct Case {
        std::filesystem::path file;
        BoundedRead::Status status;
        std::string why;
    };
    const Case cases[] = {
        {small, BoundedRead::Status::Read, ""},
        {exact, BoundedRead::Status::Read, ""},
        {large, BoundedRead::Status::Refused, "larger than 1024 bytes"},
        {sparse, BoundedRead::Status::Refused, "larger than 1024 bytes"},
        {fifo, BoundedRead::Status::Refused, "not a regular file"},
        {zeroLink, BoundedRead::Status::Refused, "not a regular file"},
        {"/dev/urandom", BoundedRead::Status::Refused, "not a regular file"},
        {dir.Path(), BoundedRead::Status::Refused, "it is a directory"},
        {dir.Path() / "none", BoundedRead::Status::Missing, ""},
        {small / "below", BoundedRead::Status::Missing, ""},
    };
    for (const Case& c : cases) {
        const BoundedRead read = ReadBoundedFile(c.file, kCap);
        EXPECT_EQ(read.status, c.status) << c.file;
        EXPECT_EQ(read.why, c.why) << c.file;
    }
    EXPECT_EQ(ReadBoundedFile(small, kCap).bytes, "hello");
    EXPECT_EQ(ReadBoundedFile(exact, kCap).bytes.size(), kCap);
}

// The files of /proc say they are empty and still have bytes: what they hold is read, and the
// cap holds all the same.
TEST(BoundedReadTest, AFileThatHidesItsSizeIsReadUpToTheCap) {
    const BoundedRead status = ReadBoundedFile("/proc/self/status", 1u << 20);
    ASSERT_EQ(status.status, BoundedRead::Status::Read) << status.why;
    EXPECT_NE(status.bytes.find("Name:"), std::string::npos);
    const BoundedRead capped = ReadBoundedFile("/proc/self/status", 16);
    EXPECT_EQ(capped.status, BoundedRead::Status::Refused);
    EXPECT_EQ(capped.why, "larger than 16 bytes");
    const BoundedRead memory = ReadBoundedFile("/proc/self/mem", 1u << 20);
    EXPECT_EQ(memory.status, BoundedRead::Status::Refused);
    EXPECT_EQ(memory.why.rfind("cannot read it: ", 0), 0u) << memory.why;
}

}  // namespace
}  // namespace hexfall::test
