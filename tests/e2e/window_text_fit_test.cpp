// Every window's texts fit their boxes in every language at the smallest, the designed and the
// largest UI size, on the desktop's 1280 x 720 window: no line runs out of its box, none hangs
// below or above it, and no word is cut in two (Chinese and Japanese break between characters).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/ui_texts.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/object.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/ui/friends_room.hpp"
#include "game/ui/friends_window.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/rate_us_window.hpp"
#include "game/ui/result_window.hpp"
#include "game/ui/rewarded_window.hpp"
#include "game/ui/settings_window.hpp"
#include "game/ui/shop/shop_window.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/tutorial_window.hpp"
#include "game/ui/waiting_players_window.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::UI::Tr;

constexpr const char* kLanguages[] = {"en", "ru", "uk", "zh", "ja"};
constexpr float kUiSizes[] = {0.75f, 1.0f, 1.5f};

// Decodes the UTF-8 character that starts at byte `at`, which must be inside the text and be the
// first byte of a character. The lead byte gives the length, and 0x7F >> length keeps its payload
// bits. For the Cyrillic letter stored as D1 8F, the length is 2, 0xD1 & 0x1F is 0x11, and (0x11
// << 6) | 0x0F gives U+044F.
char32_t CodePointAt(const std::string& text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    // The size check ends the loop early when the text stops in the middle of a character.
    for (int k = 1; k < length && at + k < text.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return code;
}

// Latin and Cyrillic letters and digits: a line may not break between two of them.
bool WordCharacter(char32_t code) {
    // The code < 0x80 test comes first because isalnum is undefined for values outside unsigned
    // char. 0xC0 to 0x52F spans accented Latin through Cyrillic. Chinese and Japanese characters
    // lie above it, so a break between two of them is never reported, nor is one at a hyphen.
    return (code < 0x80 && std::isalnum(static_cast<int>(code))) || (code >= 0xC0 && code <= 0x52F);
}

// Boots a headless game once and measures the windows of that running game. Misfits are gathered
// in `faults` instead of failing at the first one, so a single run lists them all.
class WindowTextFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Options options = HeadlessOptions(data.Path());
        options.seed = 5;
        engine = BootGame(options);
        engine->GetScreen().width = 1280;
        engine->GetScreen().height = 720;
        // The safe area covers the whole window, so no margin narrows the space the windows get.
        engine->GetScreen().safeArea = {0, 0, 1280, 720};
        engine->Tick(kHeadlessFrameDelta);
        registry = vinto::core::Managers::GameManager::instance();
        ui = registry->GetManager<vinto::core::UI::UiManager>();
        auto& temp = registry->GetManager<vinto::game::GameDynamicDataContainer>()->Temp;
        // PlacesCount has to agree with the number of AddPlace calls below: one for the player,
        // then twenty bots.
        temp.PlacesCount = 21;
        for (int i = 0; i < 21; ++i)
            temp.AddPlace({0, i == 0, i == 0 ? "Me" : "Bot"});  // the player is 21st
    }

    /// Every label of `window` (shown or hidden) that does not fit, with `where` in front.
    void CheckLabels(engine::Object& window, const std::string& where) {
        for (engine::ui::Text* label :
             window.GetComponentsInChildren<engine::ui::Text>(/*includeInactive=*/true))
            CheckLabel(*label, where);
    }

    // Compares the laid-out lines with the label's box, then looks for words split over two lines.
    // What it finds goes into `faults`; a label adds at most one height fault and one cut word,
    // but may add a width fault for several lines.
    void CheckLabel(engine::ui::Text& label, const std::string& where) {
        const std::string& text = label.GetText();
        const engine::ui::RectTransform* rect = label.Rect();
        // Without text or a rectangle there is nothing to measure.
        if (text.empty() || !rect)
            return;
        // Only the width and height are used: line positions are relative to the box, running from
        // 0 at its left and bottom edges, with y growing upwards.
        const engine::Rect box = rect->ScreenRect();
        const engine::text::TextLayout& layout = label.Layout();
        const std::string name = where + " " + Path(label) + " \"" + text + "\"";
        // A line's descent may dip into the padding a box leaves; a tenth of the line height.
        const float lineHeight =
            layout.lines.empty() ? 0 : layout.lines.front().top - layout.lines.front().bottom;
        // With a line height of 40 the slack is 1 + 4 = 5 px, so a line whose bottom is at -5
        // passes and one at -6 is reported.
        const float slack = 1.0f + 0.1f * lineHeight;
        for (const auto& line : layout.lines) {
            // One pixel is allowed on either side: in a box 200 wide, a line from 0 to 201 passes
            // and one from 0 to 202 does not.
            if (line.left < -1.0f || line.left + line.width > box.width + 1.0f)
                faults.push_back(name + ": a line is " + std::to_string(int(line.width)) +
                                 " px wide in a box of " + std::to_string(int(box.width)));
            if (line.top > box.height + slack || line.bottom < -slack) {
                faults.push_back(name + ": " + std::to_string(layout.lines.size()) +
                                 " lines do not fit a box " + std::to_string(int(box.height)) +
                                 " px high");
                // The message already gives the number of lines, so further lines outside the box
                // would only repeat it.
                break;
            }
        }
        // Looks at pairs of neighbouring glyphs. Starting at 1 means that a label with no glyph or
        // a single one skips the loop.
        for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
            const auto& before = layout.glyphs[i - 1];
            const auto& after = layout.glyphs[i];
            // Two letters next to each other in the text, on two lines. A file path may break
            // anywhere.
            const std::string between =
                text.substr(before.sourceIndex, after.sourceIndex - before.sourceIndex);
            // `between` runs from the earlier glyph's first byte up to the later glyph. A space or
            // newline in it is a proper place to break, and a '<' means markup stands between the
            // two letters, so neither pair counts as adjacent.
            const bool adjacent = between.find_first_of(" \n") == std::string::npos &&
                                  between.find('<') == std::string::npos;
            // If "Settings" is broken after "Sett", the glyphs 't' and 'i' are adjacent, on
            // different lines and both word characters, so it is a fault. The slash is looked for
            // in the whole text: a message that holds a file path skips this test but has still
            // been measured for width and height.
            if (before.line != after.line && adjacent && text.find('/') == std::string::npos &&
                WordCharacter(CodePointAt(text, before.sourceIndex)) &&
                WordCharacter(CodePointAt(text, after.sourceIndex))) {
                faults.push_back(name + ": a word is cut at line " + std::to_string(after.line));
                break;
            }
        }
    }

    // Builds the label's dotted path by walking up and putting each parent's name in front. It
    // stops at the object that carries the window, whose own name is left out, so the result looks
    // like "PaletteButton.Value", the form the variants use.
    static std::string Path(engine::ui::Text& label) {
        std::string path;
        for (engine::Transform* t = &label.GetTransform();
             t && !t->GetGameObject().GetComponent<vinto::core::UI::Windows::BaseWindow>();
             t = t->Parent())
            path = t->GetGameObject().name + (path.empty() ? "" : "." + path);
        return path;
    }

    // Returns null when the path leads nowhere. The path may name a container as well as the label
    // itself, since the first Text found there is taken, hidden ones included.
    engine::ui::Text* LabelAt(engine::Object& window, const std::string& path) {
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
                &window.GetTransform(), path);
        return found ? found->GetGameObject().GetComponentInChildren<engine::ui::Text>(true)
                     : nullptr;
    }

    /// Opens W, lays it out and checks it; then each of `variants` (a label and the texts
    /// the window's code may put there) in turn.
    template <class W>
    void Check(const std::string& where,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& variants = {}) {
        engine::Object* window = ui->OpenWindow<W>(-1);
        // A failed ASSERT leaves only this Check, not the test that called it, so the remaining
        // windows are still measured.
        ASSERT_NE(window, nullptr) << where;
        for (int i = 0; i < 3; ++i)  // the window fits itself to the screen as it lays out
            engine->Tick(kHeadlessFrameDelta);
        // The texts the window opened with are checked first, because the variants below overwrite
        // them.
        CheckLabels(*window, where);
        for (const auto& [path, texts] : variants) {
            engine::ui::Text* label = LabelAt(*window, path);
            ASSERT_NE(label, nullptr) << where << " " << path;
            for (const std::string& text : texts) {
                // No frame runs between setting and measuring, so the window's own code cannot put
                // its text back. This relies on Layout() answering for the new text at once.
                label->SetText(text);
                CheckLabel(*label, where);
            }
        }
        ui->CloseWindow<W>();
        // Gives the closed window frames to go away before the next Check opens another.
        for (int i = 0; i < 20; ++i)
            engine->Tick(kHeadlessFrameDelta);
    }

    // Members are destroyed in reverse order, so the engine goes first, while its data folder and
    // the log capture still exist. `registry` and `ui` only point to things the engine run set up
    // and own nothing.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    vinto::core::Managers::GameManager* registry = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
    std::vector<std::string> faults;
};

// Five languages at three sizes make 15 rounds, each opening all 15 windows listed here. The
// language is set before the Tr() calls of a round, so the variant texts are in the same language
// as the window.
TEST_F(WindowTextFitTest, EveryWindowsTextsFitInEveryLanguageAtEveryUiSize) {
    auto& translations = engine->GetSubsystem<engine::i18n::Translations>();
    auto& uiSystem = engine->GetSubsystem<engine::ui::UiSystem>();
    for (const char* language : kLanguages) {
        ASSERT_TRUE(translations.SetLanguage(language));
        for (float size : kUiSizes) {
            // Set before any window of the round opens, so that each is laid out at this size from
            // the start.
            uiSystem.SetUiScale(size);
            // Labels the faults of this round: size 1.5 in Russian gives "ru 150% " before the
            // window's name.
            const std::string at =
                std::string(language) + " " + std::to_string(int(size * 100)) + "% ";
            namespace Ui = vinto::game::Ui;
            namespace Windows = vinto::core::UI::Windows;
            Check<Ui::MainMenuWindow>(at + "MainMenuWindow");
            Check<Ui::Shop::ShopWindow>(at + "ShopWindow");
            Check<Windows::GDPRWindow>(at + "GDPRWindow");
            // Two addresses make a long text; the same text is also tried below for a room with an
            // empty address list.
            const Ui::FriendsRoom::HostedRoom hosted{40123, {"192.168.100.200", "10.20.30.40"}};
            Check<Ui::WaitingPlayersWindow>(
                at + "WaitingPlayersWindow",
                {{"Room.Address",
                  {Ui::JoinAddressesText(hosted, "Waiting.Address"),
                   Ui::JoinAddressesText(Ui::FriendsRoom::HostedRoom{40123, {}},
                                         "Waiting.Address")}}});
            Check<Ui::TutorialWindow>(at + "TutorialWindow");
            Check<Ui::StartWindow>(at + "StartWindow", {{"Countdown", {Tr("Start.Go")}}});
            Check<Ui::ResultWindow>(at + "ResultWindow");
            Check<Ui::OfferWindow>(at + "OfferWindow");
            Check<Ui::RewardedWindow>(at + "RewardedWindow");
            Check<Ui::RateUsWindow>(at + "RateUsWindow");
            Check<Windows::BlockWindow>(at + "BlockWindow",
                                        {{"Description", {Tr("VintoCore.Gif.Share.Wait")}}});
            Check<Windows::DialogWindow>(at + "DialogWindow");
            // One box takes all these messages, so each is tried in it. The inner Tr() puts the
            // reason in the round's language too.
            Check<Windows::WarningWindow>(
                at + "WarningWindow",
                {{"Description",
                  {Tr("Gif.Failed", {{"reason", Tr("Gif.Reason.NoDataFolder")}}),
                   Tr("VintoCore/Purchases/Failed"), Tr("VintoCore.Chests.Maintenance"),
                   Tr("Gif.Saved", {{"file",
                                     "/home/player/.local/share/hexfall/gifs/"
                                     "hexfall-20270102-120000.gif"}})}}});
            // The reasons and addresses are sample values passed in as they stand, so they remain
            // English inside the translated sentence in each language.
            Check<Ui::FriendsWindow>(
                at + "FriendsWindow",
                {{"HostInfo",
                  {Ui::JoinAddressesText(hosted, "Friends.HostAddresses"),
                   Ui::JoinAddressesText(Ui::FriendsRoom::HostedRoom{40123, {}},
                                         "Friends.HostAddresses")}},
                 {"Message",
                  {Tr("Friends.HostFailed",
                      {{"reason", "the server did not say its port within 5000 ms"}}),
                   Tr("Friends.BadAddress", {{"address", "my-friends-computer.local:99999"},
                                             {"reason", "the port must be 1-65535"}}),
                   Tr("Friends.Connecting", {{"address", "my-friends-computer.local:7457"}})}}});
            Check<Ui::SettingsWindow>(
                at + "SettingsWindow",
                {{"KeyHint",
                  {Tr("Settings.KeyPrompt.Left"), Tr("Settings.KeyPrompt.Right"),
                   Tr("Settings.KeyBound.Right", {{"key", "Keypad 4"}}),
                   Tr("Settings.KeySwapped.Right", {{"key", "Keypad 4"}, {"other", "Keypad 6"}}),
                   Tr("Settings.KeySwapped.Left", {{"key", "Keypad 4"}, {"other", "Keypad 6"}}),
                   Tr("Settings.KeyReserved", {{"key", "Escape"}})}},
                 {"PaletteButton.Value", {Tr("Settings.Palette.ColourBlind")}}});
        }
    }
    // One expectation at the end prints the faults of all rounds together, one per line.
    std::string report;
    for (const std::string& fault : faults)
        report += fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:\n" << report;
}

}  // namespace
}  // namespace hexfall::test
