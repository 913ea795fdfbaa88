/*
 * Gives the player items and money, opens the shop, presses its controls and compares the cells,
 * the unlock button and the player's data afterwards. The fixture remembers the open shop in a
 * field that its cell and button helpers read, so the field has to be set before they are used. A
 * derived fixture enlarges the catalogue before boot to test scrolling. The last test needs no
 * shop and builds a single item cell by hand.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/dynamic/user/user_item_data.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/toggle.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/shop/shop_item.hpp"
#include "game/ui/shop/shop_window.hpp"
#include "game/ui/shop/user_item_data_renderer.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Data::SkinType;
using vinto::game::Ui::MainMenuWindow;
using vinto::game::Ui::Shop::ShopItem;
using vinto::game::Ui::Shop::ShopWindow;
using Skin = vinto::core::Data::Static::ResourceStaticData;

/// The shipped shop template over the economy catalogue: skins A B C D (C from 5 attempts on),
/// text skins T1 T2; a random skin costs 100 Gold, a random text skin 50; free money is 5 Gold.
/// The player owns and wears A and T1, as after the first-start gift.
class ShopWindowTest : public WindowsTest {
  protected:
    void Boot() {
        // Must come first: the gifts below need the player and the catalogue that booting sets up.
        WindowsTest::Boot();
        Own("A");
        Own("T1");
    }

    ShopWindow& OpenShop() {
        shop = &Open<ShopWindow>();
        // Gives the new window one frame before a test reads its cells.
        Frames(1);
        return *shop->GetComponent<ShopWindow>();
    }

    /// The live cells of the list, in order, as the identifiers of their skins.
    std::vector<std::string> Cells() {
        std::vector<std::string> idents;
        for (ShopItem* cell : CellItems())
            idents.push_back(cell->DataAs<Skin>()->Ident);
        return idents;
    }
    std::vector<ShopItem*> CellItems() {
        std::vector<ShopItem*> cells;
        auto* list = Find(*shop, "Items")
                         ->GetGameObject()
                         .GetComponent<vinto::core::Utils::SimpleList::SimpleList>();
        for (engine::Transform* child : list->GetTransform().Children()) {
            engine::Object& object = child->GetGameObject();
            // The template may sit among the children like a normal cell, and cells of an earlier
            // list stay there until they are destroyed. Counting either would add skins that the
            // player does not see.
            if (object.IsBeingDestroyed() || list->ListItemTemplate == &object)
                continue;
            if (auto* cell = object.GetComponent<ShopItem>())
                cells.push_back(cell);
        }
        return cells;
    }
    // An unknown skin fails the test and then yields the first cell, because a reference has to
    // refer to something. The list must therefore hold at least one cell.
    ShopItem& Cell(const char* ident) {
        for (ShopItem* cell : CellItems())
            if (cell->DataAs<Skin>()->Ident == ident)
                return *cell;
        ADD_FAILURE() << "no cell of " << ident;
        return *CellItems().front();
    }
    // A part that does not exist counts as not shown, so only a true result proves that the cell
    // has it. The part's own active flag is read, not that of its parents.
    static bool CellShows(ShopItem& cell, const char* part) {
        engine::Transform* found = engine::FindDescendant(cell.GetTransform(), part);
        return found && found->GetGameObject().ActiveSelf();
    }
    engine::ui::Button& UnlockButton() {
        return *Find(*shop, "UnlockRandomSkinButton")
                    ->GetGameObject()
                    .GetComponent<engine::ui::Button>();
    }
    // Switches the toggle on directly instead of clicking it, then gives the window a frame to
    // show the other tab.
    void Toggle(const char* path) {
        Find(*shop, path)->GetGameObject().GetComponent<engine::ui::Toggle>()->SetIsOn(true);
        Frames(1);
    }
    // Adds the skin to the player's items without paying for it or putting it on, which is how a
    // test gets a skin that is owned but not worn.
    void Own(const char* ident) { God().AddItemAmount(Resource(ident), 1); }

    // Null until a test opens the shop; the helpers above dereference it without a check.
    engine::Object* shop = nullptr;
};

TEST_F(ShopWindowTest, EachTabListsItsAvailableSkinsWithTheirOwnedAndWornStates) {
    Boot();
    Own("D");
    OpenShop();
    // C is held back until 5 attempts; the player starts with A (worn) and was given D.
    ASSERT_EQ(Cells(), (std::vector<std::string>{"A", "B", "D"}));
    struct State {
        const char* skin;
        bool locked, selected;
    };
    for (const State& s :
         {State{"A", false, true}, State{"B", true, false}, State{"D", false, false}}) {
        SCOPED_TRACE(s.skin);
        EXPECT_EQ(CellShows(Cell(s.skin), "Locked"), s.locked);
        EXPECT_EQ(CellShows(Cell(s.skin), "Unlocked"), !s.locked);
        // The marker for the worn skin is checked on owned cells only; what a locked cell does
        // with it is left open.
        if (!s.locked) {
            EXPECT_EQ(CellShows(Cell(s.skin), "Selected"), s.selected);
        }
    }

    Toggle("TabsContainer.TextsToggle");
    EXPECT_EQ(shop->GetComponent<ShopWindow>()->CurrentSkinType(), SkinType::TextSkin);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(CellShows(Cell("T1"), "Selected"));
    EXPECT_TRUE(CellShows(Cell("T2"), "Locked"));
    EXPECT_EQ(TextOf(*shop, "UnlockRandomSkinButton.Amount"), "50");

    Toggle("TabsContainer.SkinsToggle");
    EXPECT_EQ(Cells(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(TextOf(*shop, "UnlockRandomSkinButton.Amount"), "100");
}

TEST_F(ShopWindowTest, TheRandomUnlockButtonShowsThePriceAndFollowsWhatThePlayerCanPay) {
    Boot();
    struct Case {
        const char* name;
        int gold;
        bool ownAll;
        bool shown, interactable;
    };
    // 99 and 100 lie on either side of the price, so having exactly the price must be enough. The
    // row that owns everything has to be last, because skins given in one round stay with the
    // player in the next.
    for (const Case& c : {Case{"locked skins, too little money", 99, false, true, false},
                          Case{"locked skins, just enough money", 100, false, true, true},
                          Case{"every available skin owned", 1000, true, false, false}}) {
        SCOPED_TRACE(c.name);
        God().SetResourceAmount("Gold", c.gold);
        // B and D are enough: A is owned since boot, and C is not available yet, so it must not
        // keep the button visible.
        if (c.ownAll)
            for (const char* skin : {"B", "D"})
                Own(skin);
        OpenShop();
        EXPECT_EQ(Shown(*shop, "UnlockRandomSkinButton"), c.shown);
        if (c.shown) {
            EXPECT_EQ(UnlockButton().interactable, c.interactable);
            EXPECT_EQ(TextOf(*shop, "UnlockRandomSkinButton.Amount"), "100");
        }
        ui->CloseWindow<ShopWindow>();
        Run(0.2);
    }
}

TEST_F(ShopWindowTest, ARandomUnlockPaysWearsTheNewSkinAndRefreshesCellsAndButton) {
    Boot();
    // Enough for one skin but not for two: 150 - 100 leaves 50.
    God().SetResourceAmount("Gold", 150);
    OpenShop();
    Click(*shop, "UnlockRandomSkinButton");
    Frames(1);

    // The pick is random, so the test reads what is worn now. Only B and D can come up, since A is
    // already owned and C is held back.
    const std::string worn = God().SkinResourceStaticData()->Ident;
    ASSERT_TRUE(worn == "B" || worn == "D") << worn;
    EXPECT_EQ(Gold(), 50);
    EXPECT_TRUE(CellShows(Cell(worn.c_str()), "Unlocked"));
    EXPECT_TRUE(CellShows(Cell(worn.c_str()), "Selected"));
    EXPECT_FALSE(CellShows(Cell("A"), "Selected")) << "the marker moved on";
    EXPECT_TRUE(Shown(*shop, "UnlockRandomSkinButton")) << "one skin is still locked";
    EXPECT_FALSE(UnlockButton().interactable) << "50 Gold does not pay for another";

    // A press that cannot pay takes nothing and changes nothing.
    Click(*shop, "UnlockRandomSkinButton");
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(God().SkinResourceStaticData()->Ident, worn);
}

TEST_F(ShopWindowTest, ClickingAnOwnedCellWearsItAndALockedOneDoesNothing) {
    Boot();
    Own("D");
    OpenShop();
    // Calls the handler directly, past the button, so the refusal has to come from the cell's own
    // code.
    Cell("B").OnClick();
    EXPECT_EQ(God().SkinResourceStaticData()->Ident, "A");
    EXPECT_FALSE(God().HasItem(Resource("B"), 1));

    // This time the click goes through the button's event, which also shows that the button is
    // connected to the cell.
    Cell("D").GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(God().SkinResourceStaticData()->Ident, "D");
    EXPECT_TRUE(CellShows(Cell("D"), "Selected"));
    EXPECT_FALSE(CellShows(Cell("A"), "Selected"));
}

TEST_F(ShopWindowTest, FreeMoneyShowsItsAmountAndCreditsItOncePerWatchedVideo) {
    Boot();
    OpenShop();
    EXPECT_EQ(TextOf(*shop, "FreeMoneyButton.Amount"), "5");
    const int before = Gold();
    Click(*shop, "FreeMoneyButton");
    EXPECT_EQ(rewarded->LastPlacement(), "shop");
    WatchVideo();
    EXPECT_EQ(Gold(), before + 5);
    // Unlike the bonus of the result window, this offer can be used again: two videos give 5 + 5 =
    // 10 Gold.
    Click(*shop, "FreeMoneyButton");
    WatchVideo();
    EXPECT_EQ(Gold(), before + 10);
}

TEST_F(ShopWindowTest, ClosingTheShopLeavesExactlyOneMainMenu) {
    Boot();
    engine::Object& menu = Open<MainMenuWindow>(0);
    ASSERT_TRUE(Shown(menu, "ShopButton"));
    Click(menu, "ShopButton");
    Run(0.2);
    ASSERT_TRUE(ui->HasWindow<ShopWindow>());
    EXPECT_FALSE(ui->HasWindow<MainMenuWindow>()) << "the menu makes way for the shop";

    // The menu opened this shop, not OpenShop, so the field is set here by hand; the window opened
    // last is at the back of the list.
    shop = ui->Windows().back();
    Click(*shop, "CloseButton");
    Run(0.2);
    EXPECT_FALSE(ui->HasWindow<ShopWindow>());
    // HasWindow would also be true with two menus open, so they are counted; each comparison adds
    // 0 or 1.
    int menus = 0;
    for (engine::Object* window : ui->Windows())
        menus += window->GetComponent<MainMenuWindow>() != nullptr;
    EXPECT_EQ(menus, 1);
}

/// Twenty skins on the skins tab, so the row is far wider than its viewport.
class ShopScrollTest : public ShopWindowTest {
  protected:
    // Changes the document in the constructor, so the new skins are in place before the test body
    // calls Boot.
    ShopScrollTest() {
        nlohmann::json skins = nlohmann::json::array();
        for (int i = 0; i < 20; ++i) {
            std::string ident = "S";  // appended: GCC 12 -O3 misreports `"S" + std::string`
            ident += std::to_string(i);
            document["ResourcesStatic"].push_back({{"Ident", ident}, {"Type", "Skin"}});
            skins.push_back(ident);
        }
        // Replaces the tab's list instead of adding to it, so the row holds S0 to S19 and none of
        // the usual skins.
        document["ShopData"]["PlayerSkins"] = skins;
        document["GameParams"]["BaseSkin"] = "S0";
    }
    // Reads the horizontal position as a share of the way: 0 with the first skin in view, 1 with
    // the last.
    float Position() {
        return Find(*shop, "ItemsPanel")
            ->GetGameObject()
            .GetComponent<engine::ui::ScrollView>()
            ->NormalizedPosition()
            .x;
    }
};

TEST_F(ShopScrollTest, TheListScrollsToTheWornSkinAndTheEndsClampToZeroAndOne) {
    Boot();
    Own("S0");
    Own("S10");
    // Worn before the shop opens, so opening it has to scroll by itself. S10 is number 10 of 0 to
    // 19, which lies near the middle; the bounds of 0.3 and 0.7 leave room for the layout.
    God().SetSkinResourceIdent("S10");
    ShopWindow& window = OpenShop();
    Run(0.6);
    const float middle = Position();
    EXPECT_GT(middle, 0.3f);
    EXPECT_LT(middle, 0.7f);

    window.ScrollToResource(Resource("S0"));
    Run(0.6);
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    window.ScrollToResource(Resource("S19"));
    Run(0.6);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    // The row stands at the far end from the step before, so a jump back to the start would show.
    window.ScrollToResource(Resource("T1"));  // not on this tab: stays
    Run(0.6);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(ShopWindowTest, AnOwnedItemCellShowsItsAmountAndIgnoresOtherData) {
    Boot();
    engine::Object& cell = engine->CreateObject("Cell");
    // The children are made before the renderer is added, so that they are there from its first
    // moment.
    engine->CreateObject("Icon", &cell.GetTransform()).AddComponent<engine::ui::Image>();
    auto* count =
        engine->CreateObject("Count", &cell.GetTransform()).AddComponent<engine::ui::Text>();
    auto* renderer = cell.AddComponent<vinto::game::Ui::Shop::UserItemDataRenderer>();

    // A plain string in place of an item has to be passed over, leaving the count empty instead of
    // being read as the wrong type.
    renderer->SetData(vinto::core::Utils::SimpleList::ItemData(
        std::make_shared<const std::string>("not an item")));
    EXPECT_EQ(count->GetText(), "");
    // A real item after the refused data still has to be shown, so the refusal does not leave the
    // cell stuck.
    renderer->SetData(vinto::core::Utils::SimpleList::ItemData(
        std::make_shared<const vinto::core::Data::Dynamic::User::UserItemData>(
            vinto::core::Data::Dynamic::User::UserItemData{{}, "Gold", 42})));
    EXPECT_EQ(count->GetText(), "42");
}

}  // namespace
}  // namespace hexfall::test
