/*
 * Checks which SDL cursor is active after each request to the engine's Cursor, with a real but
 * hidden window. Cursors are compared by pointer, so the test also shows whether a picture is
 * loaded again or reused.
 */
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/cursor.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/window.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

TEST(SystemCursorTest, TheWindowShowsTheRequestedPictureOrTheDefaultArrow) {
    if (!engine::render::Window::DisplayAvailable())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    // Created before the engine so that messages from its whole life are caught.
    LogCapture logs;
    engine::EngineConfig config;
    config.assetDir = AssetDir();
    engine::Engine engine(config);
    auto& cursor = engine.GetSubsystem<engine::Cursor>();
    // A request made before the window opens is shown once it is there.
    cursor.SetCursor({"Textures/CellPalette", {1, 1}});
    engine::render::WindowSettings settings;
    settings.width = 160;
    settings.height = 90;
    settings.hidden = true;
    engine.AddSubsystem(std::make_unique<engine::render::Window>(engine, settings));
    // Kept for the later comparison by address, which only means something if the cursor is not
    // freed when the default arrow takes over.
    SDL_Cursor* picture = SDL_GetCursor();
    EXPECT_NE(picture, SDL_GetDefaultCursor());

    cursor.ResetCursor();
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    cursor.SetCursor({"Textures/CellPalette", {1, 1}});
    EXPECT_EQ(SDL_GetCursor(), picture);  // loaded once, kept

    // A picture that can't be loaded must not leave the previous one showing: the arrow returns
    // and the problem goes to the log, with no exception.
    cursor.SetCursor({"Textures/NoSuchCursor", {0, 0}});
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    EXPECT_TRUE(logs.Contains("cursor: "));
}

}  // namespace
}  // namespace hexfall::test
