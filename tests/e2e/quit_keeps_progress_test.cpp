#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_app.hpp"
#include "app/run_windowed.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/window.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

// Esc in a window ends the run through the same exit as closing it, and whatever the game
// stored but had not yet written reaches the disk on the way out.
TEST(QuitTest, EscapeInAWindowQuitsAndKeepsWhatWasNotYetWritten) {
    if (!engine::render::Window::DisplayAvailable())
        GTEST_SKIP() << "no display";
    LogCapture logs;
    TempDir data;
    Options options;
    options.assetDir = AssetDir();
    options.dataDir = data.Path();
    options.seed = 5;
    options.vsync = false;
    options.frames = 600;  // a bound, should Esc be ignored
    auto engine = BootGame(options);
    int frames = 0;
    const int code = RunWindowed(*engine, options, [&] {
        if (++frames != 20)
            return;
        engine->GetPrefs().SetString("unsaved", "kept");
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
    });
    EXPECT_EQ(code, 0);
    EXPECT_LE(frames, 22) << "Esc quits in the frame it is read";
    const auto stored = nlohmann::json::parse(std::ifstream(data.Path() / "prefs.json"));
    EXPECT_EQ(stored.value("unsaved", ""), "kept");
}

}  // namespace
}  // namespace hexfall::test
