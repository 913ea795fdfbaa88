/*
 * Boots the game on a temporary asset folder whose catalogue refers to a chest that does not
 * exist, and expects the start to fail. The exception has to name the file, while the log has to
 * name the field and the missing identifier.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/game_app.hpp"
#include "engine/core/asset_error.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/static_data_documents.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(CatalogueBoot, AFaultyCatalogueStopsStartUpAndSaysWhere) {
    hexfall::test::TempDir assets;
    hexfall::test::TempDir data;
    // An output file stream does not create folders, so they must exist before the files are
    // written.
    std::filesystem::create_directories(assets.Path() / "Scenes");
    std::filesystem::create_directories(assets.Path() / "Resources");
    std::ofstream(assets.Path() / "Scenes" / "SampleScene.json")
        << R"({"objects": [{"name": "GameManager", "components": [{"type": "GM"}]}]})";
    nlohmann::json document = hexfall::test::MinimalGameCatalogue();
    document["AdsParams"]["AdsDisablerChest"] = "Offer";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // boot reads it.
    std::ofstream(assets.Path() / "Resources" / "StaticData.json") << document.dump();

    hexfall::Options options;
    options.headless = true;
    options.assetDir = assets.Path();
    options.dataDir = data.Path();
    options.seed = 1;
    // Created before the boot so that messages logged during it are captured.
    hexfall::test::LogCapture log;
    try {
        (void)hexfall::BootGame(options);
        FAIL() << "booted without a catalogue";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("StaticData.json"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains("field 'AdsParams.AdsDisablerChest': no chest with Ident 'Offer'"));
}

}  // namespace
