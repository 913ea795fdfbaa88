/*
 * Plays vibrations against a simulated haptics device and checks the whole way from the stored
 * setting to the feedback that comes out. The hook set in the constructor switches the device to
 * simulation and writes the optional `stored` text into the preferences, so `stored` and any
 * change to the hook must be in place before Boot(). Tests then drive the manager or the UI
 * components and read the device's log through Played(). Those that need a second start drop the
 * engine and boot again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/device/vibration.hpp"
#include "engine/services/haptics_device.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using engine::services::HapticFeedback;
using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Managers::Vibro::VibroType;
using Kind = engine::services::HapticFeedback::Kind;

class VibroTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    VibroTest() {
        document = MinimalCatalogue();
        // The lambda holds `this`, so it reads `stored` when the hook runs and not at
        // construction; a test can assign it between two boots. When `stored` is empty the key is
        // left as it is, not cleared.
        beforeManagers = [this](engine::Engine& e) {
            e.GetSubsystem<engine::services::HapticsDevice>().SetSimulated(true);
            if (stored)
                e.GetPrefs().SetString("vibro", *stored);
        };
    }
    std::vector<HapticFeedback> Played() {
        const auto& played = engine->GetSubsystem<engine::services::HapticsDevice>().Played();
        return {played.begin(), played.end()};
    }

    std::optional<std::string> stored;
};

TEST_F(VibroTest, EachKindReachesTheDeviceAsItsFeedback) {
    Boot();
    const std::vector<std::pair<VibroType, HapticFeedback>> cases{
        {VibroType::NotificationSuccess, {Kind::Notification, 0}},
        {VibroType::NotificationWarning, {Kind::Notification, 1}},
        {VibroType::NotificationError, {Kind::Notification, 2}},
        {VibroType::ImpactLight, {Kind::Impact, 0}},
        {VibroType::ImpactMedium, {Kind::Impact, 1}},
        {VibroType::ImpactHeavy, {Kind::Impact, 2}},
        {VibroType::Selection, {Kind::Selection, 0}},
    };
    // Played() must be seen to hold something before back() is called on it, because back() on an
    // empty vector is undefined; hence the ASSERT.
    for (const auto& [type, feedback] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        vibro->Vibrate(type);
        ASSERT_FALSE(Played().empty());
        EXPECT_EQ(Played().back(), feedback);
    }
    // 42 matches none of the kinds above. Seven calls went before, so a fallback to some default
    // feedback would show as an eighth entry.
    vibro->Vibrate(static_cast<VibroType>(42));
    EXPECT_EQ(Played().size(), cases.size()) << "an unknown kind plays nothing";
}

TEST_F(VibroTest, TheStoredSettingDecidesAndAnUnreadableOneKeepsHapticsOn) {
    struct Case {
        std::optional<std::string> text;
        bool enabled;
        bool warned;
    };
    // Only an explicit false turns haptics off. A missing record and a missing field count as "on"
    // without a warning; a value of the wrong type and broken JSON also count as "on", but are
    // logged.
    const std::vector<Case> cases{
        {std::nullopt, true, false},
        {R"({"Enabled":true})", true, false},
        {R"({"Enabled":false})", false, false},
        {R"({})", true, false},
        {R"({"Enabled":"no"})", true, true},
        {"not json", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        stored = c.text;
        // The captured log outlives each engine, so the scan below starts at this mark. Otherwise
        // the warning of the fifth case would also satisfy the sixth.
        const std::size_t logged = logs.Lines().size();
        Boot();
        EXPECT_EQ(vibro->Enabled(), c.enabled);
        vibro->Vibrate(VibroType::ImpactLight);
        EXPECT_EQ(Played().size(), c.enabled ? 1u : 0u) << "a disabled manager reaches no device";
        bool warned = false;
        for (std::size_t i = logged; i < logs.Lines().size(); ++i)
            warned = warned || logs.Lines()[i].text.starts_with("VibroManager: stored setting");
        EXPECT_EQ(warned, c.warned);
        engine.reset();
    }
}

TEST_F(VibroTest, ChangingTheSettingStoresItOnlyWhenItReallyChanges) {
    Boot();
    int changes = 0;
    vibro->EnabledChanged.Subscribe([&] { ++changes; });
    // Haptics are on when nothing is stored, so this sets the value it already has: no event and
    // no write.
    vibro->SetEnabled(true);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(engine->GetPrefs().HasKey("vibro")) << "the current value is not saved";

    vibro->SetEnabled(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine->GetPrefs().GetString("vibro"), R"({"Enabled":false})");
    Run(0.2);
    EXPECT_FALSE(engine->GetPrefs().IsDirty()) << "flushed to the device";

    engine.reset();
    // The hook must not write the key on the second boot; the false read there can then only come
    // from what SetEnabled saved.
    stored.reset();
    Boot();  // the same store
    EXPECT_FALSE(vibro->Enabled());
}

TEST_F(VibroTest, AndroidGetsTheAdapterThatDoesNotVibrate) {
    // The assignment below replaces the fixture's hook, so it is copied first and called from the
    // new one. Without that call the device would not be simulated.
    auto simulate = beforeManagers;
    beforeManagers = [simulate](engine::Engine& e) {
        simulate(e);
        e.GetApplication().platform = "android";
    };
    Boot();
    EXPECT_NE(dynamic_cast<vinto::core::Managers::Vibro::AndroidVibroManager*>(vibro->Adapter()),
              nullptr);
    vibro->Vibrate(VibroType::ImpactHeavy);
    EXPECT_TRUE(Played().empty());
}

TEST_F(VibroTest, TemplateComponentsVibrateOnStartOnClicksAndOnEveryToggleChange) {
    Boot();
    auto& object = engine->CreateObject("Switch");
    auto* toggle = object.AddComponent<engine::ui::Toggle>();
    auto* button = object.AddComponent<engine::ui::Button>();
    auto* haptics = object.AddComponent<vinto::core::Utils::Vibro::VibrationButton>();
    haptics->VibroType = VibroType::Selection;
    auto* onStart = object.AddComponent<vinto::core::Utils::Vibro::Vibration>();
    onStart->VibroType = VibroType::NotificationWarning;
    // Both kinds are set before this first frame, in which the start vibration plays.
    // VibrationButton adds nothing by itself, so the count is 1.
    Frames(1);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played().back(), (HapticFeedback{Kind::Notification, 1}));

    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    button->onClick.Invoke();
    EXPECT_EQ(Played().size(), 4u) << "on, off and the click";
    EXPECT_EQ(Played().back(), (HapticFeedback{Kind::Selection, 0}));

    // The button outlives the component. A subscription left on onClick would raise the count from
    // 1 + 2 + 1 = 4 to 5, or call into a destroyed object.
    engine->DestroyImmediate(*haptics);
    button->onClick.Invoke();
    EXPECT_EQ(Played().size(), 4u) << "a removed component leaves no hook behind";
}

}  // namespace
}  // namespace hexfall::test
