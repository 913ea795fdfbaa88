/*
 * Decides whether an address may be opened and hands it to a launcher. OpenUrl first asks
 * IsOpenableUrl, which accepts a short list of schemes, and file addresses only if IsLocalFolder
 * finds the folder. It then calls the application's launcher or, without one, LaunchWithXdgOpen.
 * FolderUrl builds the percent-encoded form that IsLocalFolder decodes.
 */
#include "engine/core/open_url.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

// POSIX leaves this declaration to the program; it is passed on so the child process inherits the
// environment.
extern char** environ;

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "market", "appmarket"};

// Ignores case, so "HTTP" matches "http". The casts matter because tolower is undefined for
// negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr std::string_view kFolderPrefix = "file://";

// The slash is included so that FolderUrl keeps path separators readable instead of encoding them.
bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

/// The folder a "file://" address names, when it is an absolute path to an existing folder.
bool IsLocalFolder(std::string_view address) {
    // The size test comes first and keeps the index below in range. Only "://" is compared because
    // the caller has already matched the scheme in any letter case.
    if (address.size() <= kFolderPrefix.size() || address.substr(4, 3) != "://" ||
        address[kFolderPrefix.size()] != '/')
        return false;  // "file://host/..." and relative forms are not ours to open
    std::string path;
    for (std::size_t i = kFolderPrefix.size(); i < address.size(); ++i) {
        if (address[i] != '%') {
            path += address[i];
            continue;
        }
        // Both digits must lie inside the text: an address ending in "%4" yields -1 and is
        // refused.
        const int high = i + 2 < address.size() ? HexValue(address[i + 1]) : -1;
        const int low = i + 2 < address.size() ? HexValue(address[i + 2]) : -1;
        // %00 is refused too, since a null byte would cut the path short where the system reads it
        // as a C string.
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        // For "%20" this is 2 * 16 + 0 = 32, a space; the index then skips the two digits.
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    std::error_code error;
    // The error_code overload returns false on failure, such as a missing path, instead of
    // throwing.
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::string FolderUrl(const std::filesystem::path& folder) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address(kFolderPrefix);
    // The path is made absolute because IsLocalFolder demands a slash right after the prefix;
    // normalising drops "." and ".." by text alone.
    for (const char c : std::filesystem::absolute(folder).lexically_normal().string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            address += c;
        } else {
            // The unsigned byte keeps both table indexes in 0 ... 15; a space, 0x20, becomes
            // "%20".
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0xf];
        }
    }
    return address;
}

bool IsOpenableUrl(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || address.size() == colon + 1)
        return false;
    const std::string_view scheme = address.substr(0, colon);
    // Control characters have no business in an address and would confuse the handler.
    if (std::any_of(address.begin(), address.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    if (SameLetters(scheme, "file"))
        return IsLocalFolder(address);
    return std::any_of(kSchemes.begin(), kSchemes.end(),
                       [&](std::string_view known) { return SameLetters(scheme, known); });
}

bool OpenUrl(Engine& engine, const std::string& address) {
    if (!IsOpenableUrl(address)) {
        log::Warning("OpenUrl: refused \"" + address +
                     "\" (only http, https, store pages and local folders)");
        return false;
    }
    const auto& launcher = engine.GetApplication().urlLauncher;
    // An installed launcher is still called in a headless run; only the xdg-open fallback is held
    // back, and the caller is told true.
    if (!launcher && engine.Config().headless) {
        // Unattended runs (tests, the bots arena) never start a browser.
        log::Info("OpenUrl: would open " + address);
        return true;
    }
    const bool started = launcher ? launcher(address) : LaunchWithXdgOpen(address);
    if (started)
        log::Info("OpenUrl: " + address);
    else
        log::Warning("OpenUrl: could not open \"" + address + "\"");
    return started;
}

bool LaunchWithXdgOpen(const std::string& address) {
    std::string program = "xdg-open";
    // argv takes writable strings, hence the copies. The address travels as one argument, with no
    // shell in this call to split it.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Success means the process was started, not that the address opened: its exit status is
    // collected below but not used.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open exits as soon as it has passed the address on; reap it so no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
