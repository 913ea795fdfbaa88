#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/asset_error.hpp"

namespace engine {

/// The preferences file (or its previous copy) exists but cannot be read: permission denied, too
/// many open files, a directory in its place. Loading stops with this rather than take the
/// player's progress for lost; no file has been moved, removed or written.
class PrefsReadError : public AssetError {
  public:
    using AssetError::AssetError;
};

/// The persistent key-value store: one string per key, kept in memory and written to one JSON
/// file by Flush. A flush never leaves a torn file: it writes a temporary file, syncs it, keeps
/// the previous file as "<name>.prev" and renames the new one into place. Loading falls back to
/// the previous copy when the main file is missing or does not parse; such a file is moved aside
/// ("<name>.unreadable-<epoch seconds>", then "-1", "-2"... in the same second) rather than
/// overwritten, and a temporary file left by an unfinished flush is removed. A file that exists
/// but cannot be read throws PrefsReadError from the constructor. Files are created with mode
/// 0600, directories with 0700. With no path, nothing is written.
class PrefsStore {
  public:
    PrefsStore() = default;
    /// Loads `file` (see above); throws PrefsReadError when it exists but cannot be read.
    explicit PrefsStore(std::filesystem::path file);

    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string value);
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the store to disk if it changed since the last flush. Returns false (and logs)
    /// when the file cannot be written; the values stay in memory and FlushError says why.
    bool Flush();
    /// The system's reason the last Flush failed ("Permission denied"); empty after one that
    /// succeeded.
    [[nodiscard]] const std::string& FlushError() const { return _flushError; }
    [[nodiscard]] bool IsDirty() const { return _dirty; }
    [[nodiscard]] std::uint64_t FlushCount() const { return _flushes; }
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

    /// The key's value in the previous good copy of the file ("<name>.prev"), read from disk
    /// now; none when there is no such copy, it is unreadable or lacks the key.
    [[nodiscard]] std::optional<std::string> GetPrevious(std::string_view key) const;
    /// Writes `text` to a new file beside the store, named with the key and the time
    /// ("<name>.<key>.unreadable-<epoch seconds>", a counter added when that is taken), so that a
    /// value the game cannot read is never simply overwritten. Returns the file, or none (logged)
    /// when nothing was written.
    std::optional<std::filesystem::path> KeepAside(std::string_view key,
                                                   const std::string& text) const;
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& Values() const {
        return _values;
    }

  private:
    struct Contents {
        enum class State { Missing, Unparsable, Parsed };
        State state = State::Missing;
        std::map<std::string, std::string, std::less<>> values;
    };
    /// Throws PrefsReadError when the file exists but cannot be read.
    static Contents Read(const std::filesystem::path& file);
    void RemoveStaleTemporary() const;
    void MoveAside(const std::filesystem::path& file);

    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
    bool _dirty = false;
    std::string _flushError;
    std::uint64_t _flushes = 0;
};

}  // namespace engine
