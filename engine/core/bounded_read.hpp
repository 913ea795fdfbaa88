#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine::files {

/// What ReadBoundedFile found.
struct BoundedRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string bytes;  ///< the whole file, when Read
    std::string why;    ///< when Refused: "not a regular file", "larger than 1048576 bytes"...
};

/// Reads a file that comes from outside the program (the player, a designer, another tool) in
/// one piece, refusing what could hang the game or fill its memory: only a regular file is read
/// (a FIFO, a device or a directory is refused without blocking on it) and at most `maxBytes`
/// of it; a file that grows past that while it is read is refused too. Missing means no such
/// file (or a path through a file that is not a directory). Main thread; throws nothing.
[[nodiscard]] BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

/// The size cap as a reason: "larger than 1 MiB".
[[nodiscard]] std::string DescribeSizeCap(std::size_t maxBytes);

}  // namespace engine::files
