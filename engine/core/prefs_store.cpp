#include "engine/core/prefs_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_read.hpp"
#include "engine/core/json_depth.hpp"
#include "engine/core/log.hpp"
#include "engine/core/private_files.hpp"

namespace engine {
namespace {

// Bounds the search for a free name: the bare stamp, then "-1" up to "-99".
constexpr int kAsideAttempts = 100;

using files::SyncDirectory;
using files::WriteAll;

// Appends to the whole file name instead of replacing its extension, so "prefs.json" with ".prev"
// gives "prefs.json.prev". Staying in the same directory also keeps the later renames and hard
// links within one directory.
std::filesystem::path Sibling(const std::filesystem::path& file, const std::string& suffix) {
    return file.parent_path() / (file.filename().string() + suffix);
}

std::string Stamp() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// The n-th candidate name for a kept-aside file: the stamp alone first, then "-1", "-2"... so
// that two in the same second never overwrite each other.
std::filesystem::path AsideName(const std::filesystem::path& file, const std::string& base,
                                int attempt) {
    return Sibling(file, attempt == 0 ? base : base + "-" + std::to_string(attempt));
}

// The player's own progress is a few kilobytes; a file far beyond that is not one the game wrote.
constexpr std::size_t kMaxPrefsBytes = 16 * 1024 * 1024;

// The whole file, or none when it does not exist. Any other failure to read it throws: the file
// may hold the player's progress, so it must not be mistaken for a missing or broken one. Only a
// regular file is read, so a FIFO or a device in its place cannot hang or flood the start.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    files::BoundedRead read = files::ReadBoundedFile(file, kMaxPrefsBytes);
    if (read.status == files::BoundedRead::Status::Missing)
        return std::nullopt;
    if (read.status == files::BoundedRead::Status::Refused)
        throw PrefsReadError(file.string(), "", "", "cannot read the progress file: " + read.why);
    return std::move(read.bytes);
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : _file(std::move(file)) {
    // Both copies are read before anything is moved or removed, so a file that cannot be read
    // at all (PrefsReadError) stops the load with every file as it was.
    Contents main = Read(_file);
    // A main file that parses settles the load; the previous copy is then not even read, and the
    // store starts out not dirty.
    if (main.state == Contents::State::Parsed) {
        _values = std::move(main.values);
        RemoveStaleTemporary();
        return;
    }
    Contents previous = Read(Sibling(_file, ".prev"));
    RemoveStaleTemporary();
    // A missing main file is not an error in itself: with no previous copy either, as on a first
    // run, the store just starts empty.
    const bool mainUnparsable = main.state == Contents::State::Unparsable;
    if (previous.state == Contents::State::Parsed) {
        _values = std::move(previous.values);
        if (mainUnparsable) {
            log::Error("Preferences file " + _file.string() +
                       " was unreadable; restored the previous good copy");
            // The broken file has to leave this name before the next Flush, which keeps whatever
            // it finds there as ".prev" and would replace the good copy with the broken one.
            MoveAside(_file);
        }
        _dirty = true;  // the next flush rewrites the main file from the good copy
        return;
    }
    if (mainUnparsable) {
        log::Error("Preferences file " + _file.string() +
                   " is unreadable and has no readable previous copy; starting empty");
        MoveAside(_file);
    }
}

PrefsStore::Contents PrefsStore::Read(const std::filesystem::path& file) {
    Contents contents;
    const auto text = ReadWhole(file);
    if (!text)
        return contents;
    contents.state = Contents::State::Unparsable;
    if (JsonNestingDepth(*text) > kMaxUntrustedJsonDepth)
        return contents;
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return contents;
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) {
            contents.values.clear();
            return contents;
        }
        contents.values.emplace(key, value.get<std::string>());
    }
    contents.state = Contents::State::Parsed;
    return contents;
}

void PrefsStore::RemoveStaleTemporary() const {
    // Left by a flush that never finished; its text was never the store's.
    const auto temporary = Sibling(_file, ".tmp");
    // Usually there is no such file; unlink then fails and nothing is logged.
    if (::unlink(temporary.c_str()) == 0)
        log::Info("Removed the unfinished preferences write " + temporary.string());
}

std::optional<std::string> PrefsStore::GetPrevious(std::string_view key) const {
    if (_file.empty())
        return std::nullopt;
    Contents previous;
    try {
        previous = Read(Sibling(_file, ".prev"));
    } catch (const PrefsReadError& e) {
        log::Error(e.what());
        return std::nullopt;
    }
    // The state needs no check: Read leaves the map empty for a missing or unparsable copy, so the
    // lookup simply finds nothing.
    const auto it = previous.values.find(key);
    if (it == previous.values.end())
        return std::nullopt;
    return it->second;
}

// Does not touch the map or _dirty: the stored value stays as it is until a caller sets or deletes
// it.
std::optional<std::filesystem::path> PrefsStore::KeepAside(std::string_view key,
                                                           const std::string& text) const {
    if (_file.empty())
        return std::nullopt;
    // The key becomes part of a file name, so anything but ASCII letters, digits, "_" and "-"
    // turns into "_". "save/1" becomes "save_1" and cannot point into another directory. Different
    // keys may end up with the same name; the attempt counter separates them.
    std::string safeKey;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        safeKey += plain ? c : '_';
    }
    const std::string base = "." + safeKey + ".unreadable-" + Stamp();
    std::string why;
    if (files::CreatePrivateDirectories(_file.parent_path(), why)) {
        why.clear();
        // A taken name moves on to the next attempt; any other error fills why and ends the loop.
        // Leaving the loop with why still empty thus means that all names were taken.
        for (int attempt = 0; attempt < kAsideAttempts && why.empty(); ++attempt) {
            const auto target = AsideName(_file, base, attempt);
            // O_EXCL makes the check for an existing file and the creation a single step, so an
            // earlier kept file is never truncated.
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno != EEXIST)
                    why = std::strerror(errno);
                continue;
            }
            const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
            // The reason is taken before close can change errno.
            why = ok ? "" : std::strerror(errno);
            ::close(fd);
            if (ok)
                return target;
        }
    }
    log::Error("Cannot keep the unreadable value of '" + std::string(key) + "' beside " +
               _file.string() + ": " + (why.empty() ? "every name is taken" : why));
    return std::nullopt;
}

void PrefsStore::MoveAside(const std::filesystem::path& file) {
    const std::string base = ".unreadable-" + Stamp();
    for (int attempt = 0; attempt < kAsideAttempts; ++attempt) {
        const auto target = AsideName(file, base, attempt);
        // Never over an earlier file kept aside.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return;
        // The name is taken, so try the next counter.
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL)
            break;
        // A file system without an exclusive rename: look first instead.
        if (std::filesystem::exists(target))
            continue;
        if (::rename(file.c_str(), target.c_str()) == 0)
            return;
        break;
    }
    log::Error("Cannot move the unreadable preferences file " + file.string() +
               " aside: " + std::strerror(errno));
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

std::optional<std::string> PrefsStore::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    return it->second;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string(fallback) : it->second;
}

void PrefsStore::SetString(std::string_view key, std::string value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Setting the same value again leaves _dirty alone, which spares the next Flush a rewrite
        // of the file.
        if (it->second == value)
            return;
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    _dirty = true;
}

// from_chars reads the longest leading number and ignores the rest: "12abc" gives 12. Text without
// a leading number, such as "" or " 5", and numbers beyond int, such as "99999999999", give the
// fallback.
int PrefsStore::GetInt(std::string_view key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return fallback;
    int value = fallback;
    const auto& text = it->second;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return fallback;
    float value = fallback;
    const auto& text = it->second;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    char buffer[32];
    // Writes the shortest text that from_chars reads back as the same float, independent of the
    // locale: 0.1f becomes "0.1". No terminating zero is written, so the string is cut at
    // result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    SetString(key, std::string(buffer, result.ptr));
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end())
        return;
    _values.erase(it);
    _dirty = true;
}

void PrefsStore::DeleteAll() {
    // Clearing an empty store changes nothing, so it does not cause a write.
    if (_values.empty())
        return;
    _values.clear();
    _dirty = true;
}

bool PrefsStore::Flush() {
    if (!_dirty)
        return true;
    _flushError.clear();
    // A store without a path has nowhere to write, yet the flush counts as done: _dirty falls and
    // the counter rises.
    if (_file.empty()) {
        _dirty = false;
        ++_flushes;
        return true;
    }
    // ordered_json keeps insertion order, and the map hands out its keys sorted, so equal contents
    // give identical text.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _values)
        document[key] = value;
    const std::string text = document.dump(1, '\t');

    std::error_code ec;
    std::string why;
    files::CreatePrivateDirectories(_file.parent_path(), why);
    const auto temporary = Sibling(_file, ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        _flushError = std::strerror(errno);
        log::Error("Cannot write preferences to " + temporary.string() + ": " + _flushError);
        return false;
    }
    // The data must reach the disk before the rename below; otherwise a crash could leave the new
    // name on incomplete contents.
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved before close and the log call can change errno.
    if (!ok)
        _flushError = std::strerror(errno);
    ::close(fd);
    if (!ok) {
        log::Error("Cannot write preferences to " + temporary.string() + ": " + _flushError);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Keep the last good file as the previous copy, then move the new one into place. A crash
    // between the two renames leaves only the previous copy, which loading falls back to.
    if (std::filesystem::exists(_file)) {
        ::unlink(Sibling(_file, ".prev").c_str());
        // The hard link gives the current file a second name without copying it. The rename below
        // then replaces only the main name, and ".prev" goes on naming the old contents. Where
        // links are not possible, the file is copied.
        if (::link(_file.c_str(), Sibling(_file, ".prev").c_str()) != 0)
            std::filesystem::copy_file(_file, Sibling(_file, ".prev"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (::rename(temporary.c_str(), _file.c_str()) != 0) {
        _flushError = std::strerror(errno);
        log::Error("Cannot replace preferences file " + _file.string() + ": " + _flushError);
        return false;
    }
    SyncDirectory(_file.parent_path());
    // Reached only after the rename; each failure above returns with _dirty still set, so the next
    // Flush tries again.
    _dirty = false;
    ++_flushes;
    return true;
}

}  // namespace engine
