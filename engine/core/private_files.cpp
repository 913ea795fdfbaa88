/*
 * Creates directories and writes files with owner-only modes, through plain POSIX calls.
 * ReplaceFile chains the other helpers: make the parent directories, write and sync a temporary
 * file, rename it over the target, then sync the directory so that the rename itself lasts.
 */
#include "engine/core/private_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::files {

bool CreatePrivateDirectories(const std::filesystem::path& dir, std::string& why) {
    // A bare file name has an empty parent path, which needs no directory.
    if (dir.empty())
        return true;
    std::filesystem::path partial;
    // Builds the path one part at a time: "/a/b" tries "/", "/a" and "/a/b", and parts that exist
    // pass through EEXIST.
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        why = "cannot create " + partial.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the
        // remaining 6. On failure errno is left for the caller.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string& why) {
    if (!CreatePrivateDirectories(file.parent_path(), why))
        return false;
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot create " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved because close may change errno; a failed rename is reported from errno itself.
    const int writeError = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        why = "cannot write " + file.string() + ": " + std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(file.parent_path());
    return true;
}

}  // namespace engine::files
