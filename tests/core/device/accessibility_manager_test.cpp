/*
 * Boots the game's services on a chosen settings text and checks how the accessibility manager
 * loads, mends, applies and stores the palette, the UI scale and the two steering keys. The text
 * goes into the preference store under one key through a hook that runs while booting.
 * Expectations are checked both on the manager and on the engine, since a setting has to reach the
 * UI scale and the input bindings too. Destroying the engine and booting again stands for a
 * restart on the same store.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/device/accessibility_manager.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Managers::Accessibility::BindResult;
using vinto::core::Managers::Accessibility::SteerSide;
using vinto::core::Managers::Accessibility::TilePalette;

class AccessibilityTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    AccessibilityTest() {
        document = MinimalCatalogue();
        // The hook captures the fixture and not the text, so each Boot() uses the value that
        // stored has at that moment. With nothing in stored it leaves the preferences alone, which
        // lets a second boot read what the manager itself wrote.
        beforeManagers = [this](engine::Engine& e) {
            if (stored)
                e.GetPrefs().SetString("accessibility", *stored);
        };
    }
    // Counts by the message prefix from index first on, so lines of other systems and of earlier
    // boots are left out.
    [[nodiscard]] int WarningsSince(std::size_t first) const {
        int count = 0;
        for (std::size_t i = first; i < logs.Lines().size(); ++i)
            count += logs.Lines()[i].text.starts_with("AccessibilityManager: ") ? 1 : 0;
        return count;
    }
    // The subsystem is looked up on each call because a restart replaces the engine.
    [[nodiscard]] float EngineUiScale() {
        return engine->GetSubsystem<engine::ui::UiSystem>().UiScale();
    }

    std::optional<std::string> stored;
};

TEST_F(AccessibilityTest, StoredSettingsLoadAndWhatCannotBeUsedIsMendedWithAWarning) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        TilePalette palette;
        int scale;
        const char* left;
        const char* right;
        int warnings;
    };
    // Out-of-range scales go to the nearest end (400 to 150, -3 to 75), and 103 moves to 105. A
    // bad key falls back alone, so K survives beside NoSuchKey, but q and Q are one key and send
    // both sides back to A and D. A member of the wrong type discards the whole text, the valid
    // palette included. Keep the case without a text first: the hook does not clear what an
    // earlier case stored.
    const std::vector<Case> cases{
        {"NothingStored", std::nullopt, TilePalette::Standard, 100, "A", "D", 0},
        {"AnOlderStoreWithoutSomeKeys", R"({"UiScale":125})", TilePalette::Standard, 125, "A", "D",
         0},
        {"AllStored",
         R"({"Palette":"ColourBlindSafe","UiScale":75,"SteerLeft":"Keypad 4","SteerRight":"l"})",
         TilePalette::ColourBlindSafe, 75, "Keypad 4", "L", 0},
        {"ScaleTooLarge", R"({"UiScale":400})", TilePalette::Standard, 150, "A", "D", 1},
        {"ScaleTooSmallAndOffStep", R"({"UiScale":-3})", TilePalette::Standard, 75, "A", "D", 1},
        {"ScaleBetweenSteps", R"({"UiScale":103})", TilePalette::Standard, 105, "A", "D", 1},
        {"UnknownPalette", R"({"Palette":"Sepia"})", TilePalette::Standard, 100, "A", "D", 1},
        {"UnknownKey", R"({"SteerLeft":"NoSuchKey","SteerRight":"K"})", TilePalette::Standard, 100,
         "A", "K", 1},
        {"ReservedKey", R"({"SteerRight":"Return"})", TilePalette::Standard, 100, "A", "D", 1},
        {"OneKeyForBothSides", R"({"SteerLeft":"Q","SteerRight":"q"})", TilePalette::Standard, 100,
         "A", "D", 1},
        {"WrongType", R"({"UiScale":"big","Palette":"ColourBlindSafe"})", TilePalette::Standard,
         100, "A", "D", 1},
        {"NotJson", "{{", TilePalette::Standard, 100, "A", "D", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored = c.text;
        // The log keeps growing over the cases, so the position before the boot marks where this
        // case begins.
        const std::size_t first = logs.Lines().size();
        Boot();
        EXPECT_EQ(accessibility->Palette(), c.palette);
        EXPECT_EQ(accessibility->UiScale(), c.scale);
        EXPECT_EQ(accessibility->SteerKey(SteerSide::Left), c.left);
        EXPECT_EQ(accessibility->SteerKey(SteerSide::Right), c.right);
        EXPECT_EQ(WarningsSince(first), c.warnings);
        EXPECT_NEAR(EngineUiScale(), c.scale / 100.0f, 1e-6f) << "applied at start";
        EXPECT_EQ(engine->GetInput().steering.left, c.left);
        EXPECT_EQ(engine->GetInput().steering.right, c.right);
        // The key may exist just when the case put it there; the check bites in the case without a
        // text.
        EXPECT_FALSE(engine->GetPrefs().HasKey("accessibility") && !c.text)
            << "loading alone writes nothing";
        engine.reset();
    }
}

TEST_F(AccessibilityTest, ChangesApplyAtOnceAreStoredAndSurviveARestart) {
    Boot();
    int changes = 0;
    accessibility->Changed.Subscribe([&] { ++changes; });
    // Standard and 100 are the defaults, so neither call is a change, and nothing may be stored
    // either.
    accessibility->SetPalette(TilePalette::Standard);
    accessibility->SetUiScale(100);
    EXPECT_EQ(changes, 0) << "the current values change nothing";
    EXPECT_FALSE(engine->GetPrefs().HasKey("accessibility"));

    accessibility->SetPalette(TilePalette::ColourBlindSafe);
    accessibility->SetUiScale(1000);
    EXPECT_EQ(accessibility->UiScale(), 150) << "clamped";
    EXPECT_NEAR(EngineUiScale(), 1.5f, 1e-6f);
    EXPECT_EQ(accessibility->BindSteerKey(SteerSide::Left, "j"), BindResult::Bound);
    EXPECT_EQ(engine->GetInput().steering.left, "J");
    // The palette, the clamped scale and the key raise one event each.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(engine->GetPrefs().GetString("accessibility"),
              R"({"Palette":"ColourBlindSafe","UiScale":150,"SteerLeft":"J","SteerRight":"D"})");
    // The write to the device comes a little after the change, so some time has to pass before the
    // store is no longer dirty.
    Run(0.2);
    EXPECT_FALSE(engine->GetPrefs().IsDirty()) << "flushed to the device";

    engine.reset();
    Boot();  // the same store
    EXPECT_EQ(accessibility->Palette(), TilePalette::ColourBlindSafe);
    EXPECT_EQ(accessibility->UiScale(), 150);
    EXPECT_EQ(accessibility->SteerKey(SteerSide::Left), "J");
    EXPECT_NEAR(EngineUiScale(), 1.5f, 1e-6f);
}

TEST_F(AccessibilityTest, BindingSwapsWithTheOtherSideAndRefusesReservedOrUnknownKeys) {
    struct Case {
        SteerSide side;
        const char* key;
        BindResult result;
        const char* left;
        const char* right;
    };
    // The rows run in order on one boot, each starting from the keys the row before left. From A
    // and D, Q is free and binds; d belongs to the right side, so the sides swap to D and Q; D for
    // the right swaps them back. Asking for the key a side already has gives Bound, not Swapped.
    // Refused keys change nothing, and Up may be bound although Left is reserved.
    const std::vector<Case> cases{
        {SteerSide::Left, "Q", BindResult::Bound, "Q", "D"},
        {SteerSide::Left, "d", BindResult::Swapped, "D", "Q"},
        {SteerSide::Right, "D", BindResult::Swapped, "Q", "D"},
        {SteerSide::Right, "D", BindResult::Bound, "Q", "D"},
        {SteerSide::Left, "Return", BindResult::Reserved, "Q", "D"},
        {SteerSide::Left, "Keypad Enter", BindResult::Reserved, "Q", "D"},
        {SteerSide::Right, "Space", BindResult::Reserved, "Q", "D"},
        {SteerSide::Right, "Escape", BindResult::Reserved, "Q", "D"},
        {SteerSide::Right, "Left", BindResult::Reserved, "Q", "D"},
        {SteerSide::Left, "F11", BindResult::Reserved, "Q", "D"},
        {SteerSide::Left, "NoSuchKey", BindResult::Unknown, "Q", "D"},
        {SteerSide::Right, "Up", BindResult::Bound, "Q", "Up"},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(accessibility->BindSteerKey(c.side, c.key), c.result);
        EXPECT_EQ(accessibility->SteerKey(SteerSide::Left), c.left);
        EXPECT_EQ(accessibility->SteerKey(SteerSide::Right), c.right);
        // The engine's bindings are compared after refusals too, so a rejected key must not slip
        // through to the input.
        EXPECT_EQ(engine->GetInput().steering.left, c.left);
        EXPECT_EQ(engine->GetInput().steering.right, c.right);
    }
}

}  // namespace
}  // namespace hexfall::test
