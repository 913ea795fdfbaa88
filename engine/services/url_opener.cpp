/*
 * Checks an address against a short list of schemes and hands an accepted one to a child process
 * running xdg-open. Open calls IsAllowed first, records the address, then either only logs it or
 * starts the child and keeps its process id. EndFrame has to run regularly to collect ended
 * children, and the destructor waits for those still left.
 */
#include "engine/services/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

extern char** environ;

namespace engine::services {

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 >= url.size())
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> allowed{"http", "https", "market", "appmarket"};
    if (std::find(allowed.begin(), allowed.end(), scheme) == allowed.end())
        return false;
    // The handler takes one argument; a leading "-" would read as an option.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        log::Warning("UrlOpener: refused to open \"" + url + "\"");
        return false;
    }
    // Recorded before the start is tried, so headless runs and failed starts also appear in the
    // history.
    _opened.push_back(url);
    if (_opened.size() > HISTORY)
        _opened.pop_front();
    if (_engine.Config().headless) {
        log::Info("UrlOpener: would open " + url);
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log::Warning("UrlOpener: cannot start xdg-open for " + url);
        return true;
    }
    _children.push_back(child);
    return true;
}

void UrlOpener::EndFrame() {
    std::erase_if(_children, [](int child) {
        int status = 0;
        // Zero means still running; the child's id and an error both drop the entry.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

UrlOpener::~UrlOpener() {
    // Handlers hand the address to a browser and end quickly; do not leave zombies behind.
    for (int child : _children) {
        int status = 0;
        waitpid(child, &status, 0);
    }
}

}  // namespace engine::services
