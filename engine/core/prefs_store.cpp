#include "engine/core/prefs_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::filesystem::path Sibling(const std::filesystem::path& file, const std::string& suffix) {
    return file.parent_path() / (file.filename().string() + suffix);
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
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
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : _file(std::move(file)) {
    if (TryLoad(_file))
        return;
    const auto previous = Sibling(_file, ".prev");
    const bool mainExists = std::filesystem::exists(_file);
    if (TryLoad(previous)) {
        if (mainExists) {
            log::Error("Preferences file " + _file.string() +
                       " was unreadable; restored the previous good copy");
            MoveAside(_file);
        }
        _dirty = true;  // the next flush rewrites the main file from the good copy
        return;
    }
    if (mainExists) {
        log::Error("Preferences file " + _file.string() +
                   " is unreadable and has no readable previous copy; starting empty");
        MoveAside(_file);
    }
}

std::optional<std::map<std::string, std::string, std::less<>>> PrefsStore::Read(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const auto parsed = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string())
            return std::nullopt;
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

bool PrefsStore::TryLoad(const std::filesystem::path& file) {
    auto values = Read(file);
    if (!values)
        return false;
    _values = std::move(*values);
    return true;
}

std::optional<std::string> PrefsStore::GetPrevious(std::string_view key) const {
    if (_file.empty())
        return std::nullopt;
    const auto values = Read(Sibling(_file, ".prev"));
    if (!values)
        return std::nullopt;
    const auto it = values->find(key);
    if (it == values->end())
        return std::nullopt;
    return it->second;
}

std::optional<std::filesystem::path> PrefsStore::KeepAside(std::string_view key,
                                                           const std::string& text) const {
    if (_file.empty())
        return std::nullopt;
    std::string safeKey;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        safeKey += plain ? c : '_';
    }
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string base = "." + safeKey + ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto target =
            Sibling(_file, attempt == 0 ? base : base + "-" + std::to_string(attempt));
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
        ::close(fd);
        if (ok)
            return target;
        break;
    }
    log::Error("Cannot keep the unreadable value of '" + std::string(key) + "' beside " +
               _file.string() + ": " + std::strerror(errno));
    return std::nullopt;
}

void PrefsStore::MoveAside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::error_code ec;
    std::filesystem::rename(file, Sibling(file, ".unreadable-" + std::to_string(stamp)), ec);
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
        if (it->second == value)
            return;
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    _dirty = true;
}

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
    if (_values.empty())
        return;
    _values.clear();
    _dirty = true;
}

bool PrefsStore::Flush() {
    if (!_dirty)
        return true;
    _flushError.clear();
    if (_file.empty()) {
        _dirty = false;
        ++_flushes;
        return true;
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _values)
        document[key] = value;
    const std::string text = document.dump(1, '\t');

    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    const auto temporary = Sibling(_file, ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        _flushError = std::strerror(errno);
        log::Error("Cannot write preferences to " + temporary.string() + ": " + _flushError);
        return false;
    }
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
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
    _dirty = false;
    ++_flushes;
    return true;
}

}  // namespace engine
