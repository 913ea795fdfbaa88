#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

/// What the game keeps in its data directory (progress, analytics, cached configuration) is the
/// player's alone: files are created with mode 0600 and directories with 0700. Directories that
/// already exist keep their mode. Main thread; no error is thrown, each call reports its own.

/// Creates `dir` and every missing parent with mode 0700. Returns false (with the reason in
/// `why`) when a part cannot be created.
bool CreatePrivateDirectories(const std::filesystem::path& dir, std::string& why);

/// Writes every byte of `text` to `fd`, retrying interrupted writes.
bool WriteAll(int fd, std::string_view text);

/// Makes renames inside `dir` durable; best effort.
void SyncDirectory(const std::filesystem::path& dir);

/// Replaces `file` with `text` so that a crash leaves the old file or the new one, never a torn
/// one: "<file>.tmp" (mode 0600) is written, synced and renamed into place. Returns false (with
/// the reason in `why`, the temporary file removed) when that fails.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string& why);

}  // namespace engine::files
