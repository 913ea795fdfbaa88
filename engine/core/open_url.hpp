#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Engine;

/// Whether an address may be handed to the desktop: http(s) pages, the app stores' pages
/// ("market:", "appmarket:") and local folders ("file:///" and an absolute path, percent-encoded,
/// naming a folder that exists: a file never, so nothing is run or opened by type). Scheme names
/// are compared without regard to case.
[[nodiscard]] bool IsOpenableUrl(std::string_view address);

/// The "file://" address of a local folder, every byte but letters, digits, "-._~/" encoded.
[[nodiscard]] std::string FolderUrl(const std::filesystem::path& folder);

/// Hands an address to the desktop's default handler through the engine's
/// Application::urlLauncher (xdg-open when none is installed). Addresses that are not
/// IsOpenableUrl are refused with a warning. Headless runs without a launcher only log the
/// address. Returns whether the address was handed over;
/// what the handler then does is not waited for. Main thread.
bool OpenUrl(Engine& engine, const std::string& address);

/// Starts `xdg-open address` as a child process, without a shell (the address is one argument,
/// never parsed by one), and reaps it in the background. Returns whether the process started.
bool LaunchWithXdgOpen(const std::string& address);

}  // namespace engine
