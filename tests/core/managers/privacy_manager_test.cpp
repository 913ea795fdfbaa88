/*
 * Checks how the consent state follows from the catalogue's switch and the stored status, and what
 * the player sees, opens and saves on the way to accepting. The fixture prepares the catalogue and
 * the stored preferences, and a test then calls Boot(), which runs the start-up check. After that
 * the tests call the privacy manager directly or press the buttons of the consent window. The last
 * two tests use the same fixture for the internet watcher, its change reports and the removal of a
 * second copy.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/internet_manager.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/object.hpp"
#include "engine/services/reachability.hpp"
#include "engine/ui/button.hpp"
#include "tests/support/services_registry.hpp"
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {
namespace {

using engine::services::NetworkReachability;
using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Data::Static::Privacy::PrivacyStatus;

// Leaves Boot() to the tests, so that they can still change the catalogue and the stored status
// before anything reads them.
class PrivacyTest : public ServicesRegistry<StaticDataContainer, DynamicDataContainer> {
  protected:
    PrivacyTest() {
        document = MinimalCatalogue();
        consented = false;
    }

    // Takes effect at the next Boot(), when the hook writes the status into the preferences before
    // the managers load them. Accepted, for instance, is stored as {"_status":2}. The hook runs
    // after this method has returned, so it captures the status by value.
    void StoreStatus(PrivacyStatus status) {
        beforeManagers = [status](engine::Engine& e) {
            e.GetPrefs().SetString(
                "privacy", "{\"_status\":" + std::to_string(static_cast<int>(status)) + "}");
        };
    }
};

TEST_F(PrivacyTest, ConsentFollowsTheDesignerSwitchAndTheStoredStatus) {
    struct Case {
        bool enabled;
        PrivacyStatus stored;
        bool accepted;
    };
    // Two switch positions times three stored states. With the switch off the stored status does
    // not matter; with it on, Accepted alone counts as consent.
    const std::vector<Case> cases{
        {false, PrivacyStatus::NotChecked, true},  {false, PrivacyStatus::NotAccepted, true},
        {false, PrivacyStatus::Accepted, true},    {true, PrivacyStatus::NotChecked, false},
        {true, PrivacyStatus::NotAccepted, false}, {true, PrivacyStatus::Accepted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("enabled " + std::to_string(c.enabled) + ", stored " +
                     std::to_string(static_cast<int>(c.stored)));
        document["PrivacyParams"]["Enabled"] = c.enabled;
        StoreStatus(c.stored);
        Boot();
        EXPECT_EQ(privacy->Accepted(), c.accepted);
        // The start-up check ran once the record was loaded: without consent it asked for it.
        EXPECT_EQ(ui->HasWindow<vinto::core::UI::Windows::GDPRWindow>(), !c.accepted);
        int changed = 0;
        // Subscribed after Boot(), so a report made during start-up is not counted. Check()
        // reports once if consent is given and otherwise stays silent.
        privacy->OnChanged.Subscribe([&] { ++changed; });
        privacy->Check();
        EXPECT_EQ(changed, c.accepted ? 1 : 0);
        EXPECT_EQ(container->Privacy.Status(), c.stored) << "checking changes nothing stored";
        // Ends this round's engine so that the next Boot() starts from its own catalogue and
        // status. The subscriber above refers to a local of this round, which goes out of scope
        // here.
        engine.reset();
    }
}

TEST_F(PrivacyTest, ARunThatSendsNothingAsksNothing) {
    document["PrivacyParams"]["Enabled"] = true;
    StoreStatus(PrivacyStatus::NotChecked);
    Boot();
    // The start-up check has already opened the window, so it is closed first. Otherwise the later
    // test for no window could not tell whether Check() had opened one.
    ui->CloseWindow<vinto::core::UI::Windows::GDPRWindow>();
    privacy->AsksForConsent = false;
    int changed = 0;
    privacy->OnChanged.Subscribe([&] { ++changed; });
    privacy->Check();
    EXPECT_FALSE(ui->HasWindow<vinto::core::UI::Windows::GDPRWindow>());
    EXPECT_FALSE(privacy->Accepted()) << "not asking is not consenting";
    EXPECT_EQ(changed, 0);
}

// The first Accept() changes the record and saves it. The second finds it accepted and leaves it
// alone, but the manager still reports, so a caller waiting for the answer gets one both times.
TEST_F(PrivacyTest, AcceptingTwiceSavesOnceAndReportsTwice) {
    Boot();
    int recordChanges = 0;
    int changed = 0;
    container->Privacy.OnChanged.Subscribe([&] { ++recordChanges; });
    privacy->OnChanged.Subscribe([&] { ++changed; });
    privacy->Accept();
    privacy->Accept();
    EXPECT_EQ(recordChanges, 1);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(privacy->Accepted());
    EXPECT_EQ(engine->GetPrefs().GetString("privacy"), R"({"_status":2})");
}

TEST_F(PrivacyTest, TheDocumentsOpenInTheBrowser) {
    Boot();
    std::vector<std::string> opened;
    // Set after Boot(), and it collects the addresses in call order, so the comparison also checks
    // that the two documents are not swapped.
    engine->GetApplication().urlLauncher = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    privacy->OpenPrivacyPolicy();
    privacy->OpenTermsOfService();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://privacy", "https://terms"}));
}

TEST_F(PrivacyTest, ADocumentThatCannotBeOpenedIsNamedOnScreen) {
    Boot();
    // A launcher that returns false stands for a system that could not open the address.
    engine->GetApplication().urlLauncher = [](const std::string&) { return false; };
    for (const bool privacyPolicy : {true, false}) {
        if (privacyPolicy)
            privacy->OpenPrivacyPolicy();
        else
            privacy->OpenTermsOfService();
        // Looks through the open windows for the message; without one the pointer stays null and
        // the test stops.
        engine::Object* shown = nullptr;
        for (engine::Object* window : ui->Windows())
            if (window->GetComponent<vinto::core::UI::Windows::WarningWindow>())
                shown = window;
        ASSERT_NE(shown, nullptr) << "only the log would know";
        const std::string text =
            shown->GetComponent<vinto::core::UI::Windows::WarningWindow>()->DescriptionText();
        EXPECT_NE(text.find(privacyPolicy ? "https://privacy" : "https://terms"), std::string::npos)
            << text;
        // Closes the message and runs 30 frames of 0.02 s, or 0.6 s, so that the window found for
        // the second document is a new one.
        ui->CloseWindow<vinto::core::UI::Windows::WarningWindow>();
        for (int i = 0; i < 30; ++i)
            engine->Tick(0.02f);
    }
}

TEST_F(PrivacyTest, TheConsentWindowOpensTheDocumentsQuitsAndAcceptsForGood) {
    using vinto::core::UI::Windows::GDPRWindow;
    Boot();
    std::vector<std::string> opened;
    engine->GetApplication().urlLauncher = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    ASSERT_TRUE(ui->HasWindow<GDPRWindow>());
    // The reference is good until the window closes, so click() must not be used after the wait
    // that follows "AcceptButton".
    engine::Object& window = engine->FindObjectsOfType<GDPRWindow>().at(0)->GetGameObject();
    // Finds a button by its path below the window and invokes its handler directly, without
    // pointer input. A failed ASSERT leaves the lambda but not the test.
    auto click = [&](const char* name) {
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
                &window.GetTransform(), name);
        ASSERT_NE(found, nullptr) << name;
        found->GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    };
    click("PrivacyPolicyButton");
    click("TermsOfServiceButton");
    Run(0.5);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://privacy", "https://terms"}));
    EXPECT_TRUE(ui->HasWindow<GDPRWindow>()) << "reading the documents is not consenting";
    EXPECT_FALSE(privacy->Accepted());
    // Exit sets the quit flag and consents to nothing. The test's engine is still there
    // afterwards, so the same window can be used to accept.
    click("ExitButton");
    EXPECT_TRUE(engine->GetApplication().quitRequested);
    EXPECT_FALSE(privacy->Accepted());

    click("AcceptButton");
    Run(0.5);
    EXPECT_FALSE(ui->HasWindow<GDPRWindow>());
    EXPECT_EQ(engine->GetPrefs().GetString("privacy"), R"({"_status":2})");
}

TEST_F(PrivacyTest, TheInternetWatcherReportsOnlyChanges) {
    Boot();
    auto& reachability = engine->GetSubsystem<engine::services::Reachability>();
    // Set before the watcher exists, so that it starts without a network and has no change to
    // report: the count is still 0 after the first run.
    reachability.SetOverride(NetworkReachability::NotReachable);
    auto* internet =
        engine->CreateObject("Internet").AddComponent<vinto::core::Managers::InternetManager>();
    int changes = 0;
    internet->InternetAvailableChanged.Subscribe([&] { ++changes; });
    Run(0.2);
    EXPECT_FALSE(internet->InternetAvailable());
    EXPECT_EQ(changes, 0);
    reachability.SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Run(0.2);
    EXPECT_TRUE(internet->InternetAvailable());
    EXPECT_EQ(changes, 1) << "once, however many steps see the network";
    // The watcher tells having a network from having none, not one kind from another, so the count
    // stays at 1 here and reaches 2 when the network goes.
    reachability.SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    Run(0.2);
    EXPECT_EQ(changes, 1) << "another kind of network is still a network";
    reachability.SetOverride(NetworkReachability::NotReachable);
    Run(0.2);
    EXPECT_FALSE(internet->InternetAvailable());
    EXPECT_EQ(changes, 2);
}

TEST_F(PrivacyTest, ASecondInternetWatcherOnALaterSceneRemovesItself) {
    Boot();
    // Registered through the registry, while the second one is attached to an object directly, as
    // a scene would do it.
    auto* first = registry->AddManager<vinto::core::Managers::InternetManager>();
    // This pointer dangles after the next frame, when the copy has removed itself, so it must not
    // be dereferenced.
    auto* second =
        engine->CreateObject("Copy").AddComponent<vinto::core::Managers::InternetManager>();
    Frames(1);
    EXPECT_EQ(registry->GetManager<vinto::core::Managers::InternetManager>(), first);
    EXPECT_EQ(engine->FindObjectsOfType<vinto::core::Managers::InternetManager>().size(), 1u);
    (void)second;
}

}  // namespace
}  // namespace hexfall::test
