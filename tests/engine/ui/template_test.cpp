/*
 * Writes UI templates as JSON into a temporary asset directory, loads and instantiates them
 * through a real engine, and checks the components that come out. One test reads a whole window
 * with nested elements and references between them, one feeds in bad values and looks at the error
 * text, and one follows translated labels through a change of language. All of them go through
 * Build(), which depends on the component types having been registered in the fixture's
 * constructor.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"
#include "engine/i18n/po_catalog.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using namespace engine::ui;

// An engine whose assets live in a temporary directory, with the UI component types registered
// under the names that the templates use in their "type" fields.
class UiTemplates : public ::testing::Test {
  protected:
    UiTemplates() {
        engine::EngineConfig config;
        // The directory goes into the config before the engine is built from it; Build() later
        // writes its files below the same path.
        config.assetDir = assets.Path();
        engine = std::make_unique<engine::Engine>(config);
        auto& types = engine->GetComponentTypes();
        types.Register<RectTransform>("RectTransform");
        types.Register<Canvas>("Canvas");
        types.Register<CanvasGroup>("CanvasGroup");
        types.Register<Image>("Image");
        types.Register<Text>("Text");
        types.Register<Button>("Button");
        types.Register<Toggle>("Toggle");
        types.Register<ToggleGroup>("ToggleGroup");
        types.Register<ScrollView>("ScrollView");
    }

    /// Templates are cached by path, so every build gets a file of its own.
    engine::Object& Build(const std::string& json) {
        // The first build gives "Prefabs/Test1", stored on disk as Resources/Prefabs/Test1.json;
        // LoadTemplate takes the path without the folder or the extension.
        const std::string path = "Prefabs/Test" + std::to_string(++_files);
        const auto file = assets.Path() / "Resources" / (path + ".json");
        // Does nothing when the directory is already there, so later builds can repeat it.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // written before the template is loaded on the next line.
        std::ofstream(file) << json;
        return engine->Instantiate(*engine->GetResources().LoadTemplate(path));
    }

    // Declared before the engine, so the directory exists when the constructor needs its path and
    // is removed only after the engine is gone.
    TempDir assets;
    std::unique_ptr<engine::Engine> engine;

  private:
    int _files = 0;
};

TEST_F(UiTemplates, FieldsAreReadByNameWithPaletteColours) {
    // Some fields refer to other elements by name: "group" to an ancestor, "graphic" and "content"
    // to children that appear later in the text. Such references can only be settled once those
    // elements exist, which is why the checks below follow the pointers and compare the names at
    // their ends.
    engine::Object& root = Build(R"({
      "name": "Window",
      "children": [{
        "name": "Canvas",
        "components": [
          {"type": "RectTransform"},
          {"type": "Canvas", "sortingOrder": 500, "scaleMode": "ConstantPixelSize", "scaleFactor": 2},
          {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}
        ],
        "children": [{
          "name": "Panel",
          "components": [
            {"type": "RectTransform", "stretch": true, "offsetMin": [40, 40], "offsetMax": [-40, -40]},
            {"type": "Image", "color": "@panel", "cornerRadius": 28, "shadowColor": "@shadow/0.2"}
          ],
          "children": [
            {"name": "Title", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "sizeDelta": [0, 120]},
              {"type": "Text", "text": "Settings", "fontSize": 72, "alignment": "TopLeft",
               "color": "#ffc83d"}]},
            {"name": "Stars", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}],
             "children": [
               {"name": "Star1", "components": [
                 {"type": "RectTransform"}, {"type": "Image"},
                 {"type": "Toggle", "isOn": true, "group": "Stars", "graphic": "Star1.Check"}],
                "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
             ]},
            {"name": "ContinueButton", "components": [
              {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "wayOn": true,
               "interactable": false}]},
            {"name": "CloseButton", "components": [
              {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "List", "components": [
              {"type": "RectTransform"}, {"type": "Image"},
              {"type": "ScrollView", "content": "List.Content", "vertical": false}],
             "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}
          ]
        }]
      }]
    })");
    auto* canvas =
        engine::FindByPath(root.GetTransform(), "Canvas")->GetGameObject().GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 500);
    // In ConstantPixelSize mode the factor is taken as given and does not depend on the screen's
    // size.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);

    // Panel is a child of Canvas, not of the root, so FindByPath reaches deeper descendants by a
    // bare name. The lookups below rely on this, and each name they use occurs once in the tree.
    engine::Object& panel = engine::FindByPath(root.GetTransform(), "Panel")->GetGameObject();
    const auto* rect = panel.GetComponent<RectTransform>();
    // The template gives no anchors here: "stretch" alone sets them to the corners 0 and 1, and
    // the offsets then inset the panel by 40 on each side.
    EXPECT_EQ(rect->anchorMin, engine::Vec2(0.0f));
    EXPECT_EQ(rect->anchorMax, engine::Vec2(1.0f));
    EXPECT_EQ(rect->OffsetMin(), engine::Vec2(40.0f));
    const auto* image = panel.GetComponent<Image>();
    EXPECT_EQ(image->color, theme::kPanel);
    // The part after the slash in "@shadow/0.2" replaces the palette colour's alpha.
    EXPECT_FLOAT_EQ(image->shadowColor.a, 0.2f);

    auto* title =
        engine::FindByPath(root.GetTransform(), "Title")->GetGameObject().GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "Settings");
    // The single value "TopLeft" is split over two fields, one for each direction.
    EXPECT_EQ(title->horizontal, engine::text::HorizontalAlign::Left);
    EXPECT_EQ(title->vertical, engine::text::VerticalAlign::Top);

    const auto button = [&](const char* path) {
        return engine::FindByPath(root.GetTransform(), path)
            ->GetGameObject()
            .GetComponent<Button>();
    };
    EXPECT_TRUE(button("ContinueButton")->wayOn);
    EXPECT_FALSE(button("ContinueButton")->interactable);  // the common fields still read
    // CloseButton leaves the field out and so keeps its default; this shows that the true above
    // was read from the template.
    EXPECT_FALSE(button("CloseButton")->wayOn);

    auto* star =
        engine::FindByPath(root.GetTransform(), "Star1")->GetGameObject().GetComponent<Toggle>();
    EXPECT_TRUE(star->IsOn());
    ASSERT_NE(star->Group(), nullptr);
    // Loading "isOn" must also reach the group, so that it knows which of its toggles is active.
    EXPECT_EQ(star->Group()->ActiveToggle(), star);
    EXPECT_EQ(star->graphic->GetGameObject().name, "Check");

    auto* list =
        engine::FindByPath(root.GetTransform(), "List")->GetGameObject().GetComponent<ScrollView>();
    EXPECT_EQ(list->content->GetGameObject().name, "Content");
    // Not named in the template, so the default stays, while "vertical" is overridden to false.
    EXPECT_TRUE(list->horizontal);
    EXPECT_FALSE(list->vertical);
}

TEST_F(UiTemplates, BadValuesNameTheFieldAndWhatIsAccepted) {
    // A component with one bad value, and a piece of text that the error message must contain.
    struct Case {
        const char* component;
        const char* fragment;
    };
    // The first fragment is the field at fault, the second and third are values that would have
    // been accepted, and the last is the part of the colour that could not be read: "x" is no
    // number for an alpha.
    const Case cases[] = {
        {R"({"type": "Image", "color": "@nonsense"})", "Image.color"},
        {R"({"type": "Text", "alignment": "Middle"})", "TopLeft"},
        {R"({"type": "Canvas", "scaleMode": "Stretch"})", "ScaleWithScreenSize"},
        {R"({"type": "Image", "color": "@shade/x"})", "alpha"},
    };
    for (const Case& c : cases) {
        try {
            // Each component is placed after a RectTransform on a single root element, so the bad
            // value is the only thing wrong in the template.
            Build(std::string(R"({"name": "Root", "components": [{"type": "RectTransform"}, )") +
                  c.component + "]}");
            // Without this line a build that accepts the bad value would pass unnoticed. The
            // failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.component;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(UiTemplates, ATemplatesTextIsAKeyThatFollowsTheLanguageUntilCodeSetsATextOfItsOwn) {
    auto& translations = engine->GetSubsystem<engine::i18n::Translations>();
    translations.Add(
        engine::i18n::ParsePo("msgid \"Menu.Play\"\nmsgstr \"PLAY\"\n", "en.po", "en"));
    translations.Add(
        engine::i18n::ParsePo("msgid \"Menu.Play\"\nmsgstr \"ИГРАТЬ\"\n", "ru.po", "ru"));
    // Three labels for three cases: a key with a translation, a text without one, and a key whose
    // label is later given its own text by code.
    engine::Object& root = Build(R"({
      "name": "Window",
      "children": [
        {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Menu.Play"}]},
        {"name": "Star", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "★"}]},
        {"name": "Mine", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Menu.Play"}]}
      ]})");
    const auto text = [&root](const char* name) {
        return root.GetTransform().Find(name)->GetGameObject().GetComponent<Text>();
    };
    // No language has been chosen yet, and the English catalogue applies.
    EXPECT_EQ(text("Play")->GetText(), "PLAY");
    EXPECT_EQ(text("Star")->GetText(), "★");
    // Mine started from the same key as Play, so any difference between them after the switch
    // comes from this call.
    text("Mine")->SetText("Player 1");

    // The labels already exist at this point and no frame is run afterwards, so they have to pick
    // up the new language by themselves.
    translations.SetLanguage("ru");
    EXPECT_EQ(text("Play")->GetText(), "ИГРАТЬ");
    EXPECT_EQ(text("Star")->GetText(), "★");
    EXPECT_EQ(text("Mine")->GetText(), "Player 1");
}

}  // namespace
}  // namespace hexfall::test
