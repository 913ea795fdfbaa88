/*
 * Checks that one accessibility setting recolours tiles through a material they share, and that it
 * decides whether a crumbling tile shows an extra mark. The fixture's constructor fills in the
 * catalogue document and the manager hook, and each test calls Boot before it makes a cell or
 * switches the palette. No test ticks a frame, so each result has to be in place when the call
 * that causes it returns.
 */
#include <gtest/gtest.h>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"
#include "game/level/cell.hpp"
#include "game/level/cell_palette.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::Accessibility::TilePalette;
using vinto::game::Level::Cell;
using vinto::game::Level::CellPalette;

/// The shipped tile template in a registry that has the accessibility settings and the palette.
class CellPaletteTest : public ServicesRegistry<vinto::core::Data::Static::StaticDataContainer,
                                                vinto::core::Data::Dynamic::DynamicDataContainer> {
  protected:
    CellPaletteTest() {
        document = MinimalCatalogue();
        afterCoreManagers = [](vinto::core::Managers::GameManager& r) {
            r.AddManager<CellPalette>();
        };
    }
    Cell& MakeCell() {
        auto& tile = engine->Instantiate(*engine->GetResources().LoadTemplate("Prefabs/Cell"));
        return *tile.GetComponent<Cell>();
    }
    /// The palette picture every tile samples now.
    std::string TileTexture() {
        // A material without a texture yields a name that matches neither palette, so the
        // comparison fails with a readable message instead of following a null pointer.
        auto& assets = engine->GetSubsystem<engine::render::Renderer>().Assets();
        const auto& texture = assets.LoadMaterial(CellPalette::MATERIAL)->texture;
        return texture ? texture->name : "<none>";
    }
    // A missing mark and a hidden one both give false, so false alone does not prove that the
    // template has a mark; the test below asserts the reference separately.
    static bool MarkShown(Cell& cell) {
        return cell.CrumbleMark.Get() && cell.CrumbleMark->GetGameObject().ActiveInHierarchy();
    }
};

TEST_F(CellPaletteTest, ThePaletteSwitchRepaintsEveryTileAtOnce) {
    Boot();
    Cell& built = MakeCell();
    EXPECT_EQ(TileTexture(), CellPalette::STANDARD_TEXTURE);
    accessibility->SetPalette(TilePalette::ColourBlindSafe);
    EXPECT_EQ(TileTexture(), CellPalette::COLOUR_BLIND_TEXTURE);
    // Read through the older tile's own renderer, which would still hold the standard texture if
    // the tile had a private copy of the material.
    EXPECT_EQ(built.BodyRenderer->SharedMaterial()->texture->name,
              CellPalette::COLOUR_BLIND_TEXTURE)
        << "a tile built before the switch";
    accessibility->SetPalette(TilePalette::Standard);
    EXPECT_EQ(TileTexture(), CellPalette::STANDARD_TEXTURE);
}

TEST_F(CellPaletteTest, OnlyTheColourBlindPaletteMarksACrumblingTileAndTheMarkGoesWithIt) {
    Boot();
    Cell& standard = MakeCell();
    standard.StartDestroy(false);
    EXPECT_FALSE(MarkShown(standard)) << "the standard palette looks as it always did";

    accessibility->SetPalette(TilePalette::ColourBlindSafe);
    Cell& marked = MakeCell();
    ASSERT_NE(marked.CrumbleMark.Get(), nullptr) << "the template names its mark";
    EXPECT_FALSE(MarkShown(marked)) << "a whole tile carries no mark";
    marked.StartDestroy(false);
    EXPECT_TRUE(MarkShown(marked));
    marked.StopDestroy();
    EXPECT_FALSE(MarkShown(marked)) << "a tile that stops crumbling is whole again";
}

}  // namespace
}  // namespace hexfall::test
