#include "engine/core/bounded_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine::files {
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    [[nodiscard]] int Get() const { return _fd; }

  private:
    int _fd;
};

BoundedRead Refuse(std::string why) {
    BoundedRead result;
    result.status = BoundedRead::Status::Refused;
    result.why = std::move(why);
    return result;
}

}  // namespace

std::string DescribeSizeCap(std::size_t maxBytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    if (maxBytes >= kMiB && maxBytes % kMiB == 0)
        return "larger than " + std::to_string(maxBytes / kMiB) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO nobody writes to returns at once instead of waiting
    // for a writer; a regular file reads the same either way.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return BoundedRead{};
        return Refuse(std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return Refuse(std::string("cannot read it: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return Refuse("it is a directory");
    if (!S_ISREG(info.st_mode))
        return Refuse("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return Refuse(DescribeSizeCap(maxBytes));
    BoundedRead result;
    result.status = BoundedRead::Status::Read;
    // Some files (those of /proc) report no size and still have bytes; read up to one byte past
    // the cap, whatever the size said.
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Refuse(std::string("cannot read it: ") + std::strerror(errno));
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
        if (result.bytes.size() > maxBytes)
            return Refuse(DescribeSizeCap(maxBytes));
    }
    return result;
}

}  // namespace engine::files
