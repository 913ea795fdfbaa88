#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/open_url.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

TEST(OpenUrlTest, OnlyWebAndStoreAddressesAreHandedOver) {
    LogCapture logs;
    engine::Engine engine;
    std::vector<std::string> launched;
    // Returning true plays a launch that worked, so a false result in the table below can only
    // come from OpenUrl refusing the address itself.
    engine.GetApplication().urlLauncher = [&](const std::string& address) {
        launched.push_back(address);
        return true;
    };
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme is matched without regard to case, yet the address is passed on unchanged. A bare
    // "https:" and an address holding a line break are refused although their scheme is accepted.
    const Case cases[] = {
        {"https://example.com/privacy?lang=en#top", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.vinto.hexfall", true},
        {"appmarket://details?id=com.vinto.hexfall", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https:", false},
        {"https://example.com/\nrm -rf", false},
        {"", false},
    };
    for (const Case& c : cases) {
        launched.clear();
        EXPECT_EQ(engine::OpenUrl(engine, c.address), c.opened) << c.address;
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.address;
        // EXPECT does not stop the test, so front() is guarded against an empty vector.
        if (c.opened && !launched.empty()) {
            EXPECT_EQ(launched.front(), c.address);
        }
    }

    // The address is acceptable here, so the false result has to come from the launcher.
    engine.GetApplication().urlLauncher = [](const std::string&) { return false; };
    EXPECT_FALSE(engine::OpenUrl(engine, "https://example.com"));
    EXPECT_TRUE(logs.Contains("OpenUrl: could not open \"https://example.com\""));
}

TEST(OpenUrlTest, LocalFoldersAreHandedOverButNeverFiles) {
    engine::Engine engine;
    std::vector<std::string> launched;
    engine.GetApplication().urlLauncher = [&](const std::string& address) {
        launched.push_back(address);
        return true;
    };
    TempDir dir;
    // The space and the '#' must be escaped, as %20 and %23; a raw '#' would start a fragment and
    // cut the path short.
    const std::filesystem::path folder = dir.Path() / "my gifs #1";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.gif") << "x";
    const std::string url = engine::FolderUrl(folder);
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    EXPECT_NE(url.find("my%20gifs%20%231"), std::string::npos) << url;
    EXPECT_TRUE(engine::OpenUrl(engine, url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched.front(), url);

    // Refused in turn: an existing file, a missing path, a URL with a host, one without the
    // slashes, an escaped NUL, a cut-off escape and one with non-hex digits.
    for (const std::string& refused :
         {engine::FolderUrl(folder / "a.gif"), engine::FolderUrl(folder / "missing"),
          std::string("file://localhost") + folder.string(), std::string("file:") + folder.string(),
          url + "%00", url + "%2", url + "%zz"})
        EXPECT_FALSE(engine::IsOpenableUrl(refused)) << refused;
}

TEST(OpenUrlTest, HeadlessRunsOnlyLogTheAddress) {
    LogCapture logs;
    engine::Engine engine;  // headless, no launcher installed
    EXPECT_TRUE(engine::OpenUrl(engine, "https://hexfall.example/terms"));
    EXPECT_TRUE(logs.Contains("would open https://hexfall.example/terms"));
}

TEST(OpenUrlTest, XdgOpenGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    const auto received = dir.Path() / "received";
    const auto script = dir.Path() / "xdg-open";
    {
        std::ofstream out(script);
        // The script writes its argument count, a '|' and its first argument, so "1|" followed by
        // the address proves that nothing was split.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.Path().string() + ":" + savedPath).c_str(), 1);

    // A shell would split this, substitute $(...) and run the command after ';'.
    const std::string address =
        "https://example.com/?q=a b;touch '" + dir.Path().string() + "/pwned'&x=$(id)";
    const bool started = engine::LaunchWithXdgOpen(address);
    // PATH is restored before the assertion, which would otherwise leave it changed on failure.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    std::string text;
    // The script may still be running when the launch returns, so its output is polled for up to
    // 200 * 10 ms = 2 s.
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(received);
        std::getline(in, text, '\0');
    }
    EXPECT_EQ(text, "1|" + address);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

}  // namespace
}  // namespace hexfall::test
