/*
 * Builds small element trees, runs a frame and reads back the UI's draw list: its layers, and the
 * order, colour, clip, size and texture of the quads in them. The tests that read this list set
 * the fields of the returned components first and call Frame() afterwards, because a change shows
 * in the list only once a frame has run. The label test at the end runs no frame and asks the text
 * component for its layout directly. Where a test changes something and runs a second frame, it
 * fetches the list again before checking.
 */
#include <string>
#include <vector>

#include "engine/text/text_system.hpp"
#include "engine/ui/canvas.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::ui::UiQuad;
using engine::ui::UiTextureKind;

using DrawList = UiTest;

TEST_F(DrawList, LayersFollowSortingOrderAndQuadsFollowTheHierarchy) {
    // The canvas with the higher order is made first, so creation order alone would give the wrong
    // layers.
    engine::Object& top = MakeCanvas("Top", 600);
    engine::Object& bottom = MakeCanvas("Bottom", 500);
    MakeImage(top, "T", {0, 0, 10, 10}).color = {1, 0, 0, 1};
    engine::ui::Image& parent = MakeImage(bottom, "Parent", {0, 0, 100, 100});
    parent.color = {0, 1, 0, 1};
    MakeImage(parent.GetGameObject(), "Child", {10, 10, 20, 20}).color = {0, 0, 1, 1};
    MakeImage(bottom, "Sibling", {50, 50, 20, 20}).color = {1, 1, 0, 1};
    Frame();

    // The size check below has to stop the test when it fails, since the lines after it index both
    // layers.
    const auto& list = Ui().DrawList();
    EXPECT_EQ(list.screenWidth, 1080);
    ASSERT_EQ(list.layers.size(), 2u);
    EXPECT_EQ(list.layers[0].sortingOrder, 500);
    EXPECT_EQ(list.layers[1].sortingOrder, 600);
    std::vector<Color> order;
    for (const UiQuad& q : list.layers[0].quads)
        order.push_back(q.color);
    // Green parent, blue child, yellow sibling: the walk goes down into a child before it moves on
    // to the next sibling, so children paint over their parent.
    EXPECT_EQ(order, (std::vector<Color>{{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}));
    EXPECT_EQ(list.layers[0].quads[1].rect, (Rect{10, 10, 20, 20}));
    // With no mask above it, an element is clipped to the whole screen.
    EXPECT_EQ(list.layers[0].quads[1].clip, (Rect{0, 0, 1080, 1920}));
}

TEST_F(DrawList, NestedCanvasesDrawWithTheirParentUnlessTheyOverrideSorting) {
    engine::Object& root = MakeCanvas("Root", 100);
    engine::Object& nested = MakeElement(root, "Nested", {0, 0, 200, 200});
    // Sorting is not overridden yet, so this canvas opens no layer of its own and its image joins
    // the root's.
    auto* canvas = nested.AddComponent<engine::ui::Canvas>();
    MakeImage(nested, "InNested", {0, 0, 10, 10});
    MakeImage(root, "InRoot", {0, 0, 10, 10});
    Frame();
    ASSERT_EQ(Ui().DrawList().layers.size(), 1u);
    EXPECT_EQ(Ui().DrawList().layers[0].quads.size(), 2u);

    // An order of 50 lies below the root's 100, so the nested canvas must not only split off but
    // also move in front of its parent in the list, to index 0, taking just its own image along.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 50;
    Frame();
    ASSERT_EQ(Ui().DrawList().layers.size(), 2u);
    EXPECT_EQ(Ui().DrawList().layers[0].sortingOrder, 50);
    EXPECT_EQ(Ui().DrawList().layers[0].quads.size(), 1u);
}

TEST_F(DrawList, GroupsFadeAndMasksClip) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& panel = MakeElement(canvas, "Panel", {100, 100, 200, 200});
    panel.AddComponent<engine::ui::RectMask>();
    auto* group = panel.AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.5f;
    // The position is relative to the panel, so on the canvas the image spans x from 50 to 150 and
    // sticks out past the mask's left edge at 100. The quad is still drawn, and the mask's
    // rectangle travels with it as its clip.
    auto& inside = MakeImage(panel, "Inside", {-50, 50, 100, 50});
    inside.color = {1, 1, 1, 0.8f};
    MakeImage(panel, "Outside", {300, 300, 50, 50});  // entirely clipped away
    Frame();
    const auto& quads = Ui().DrawList().layers.at(0).quads;
    ASSERT_EQ(quads.size(), 1u);
    // The image's own alpha times the group's: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
    EXPECT_EQ(quads[0].clip, (Rect{100, 100, 200, 200}));

    group->alpha = 0;  // fully faded groups draw nothing
    Frame();
    // Counted over the whole list rather than in layer 0, so the check holds whether or not an
    // empty layer remains.
    EXPECT_EQ(Ui().DrawList().QuadCount(), 0u);
}

// The walk carries the groups down the hierarchy instead of asking each element's ancestors:
// what it draws must be what ResolveGroups says for every element, however the groups nest.
TEST_F(DrawList, GroupsCarriedDownTheWalkAreThoseEachElementResolves) {
    engine::Object& holder = engine.CreateObject("Holder");
    holder.AddComponent<engine::ui::CanvasGroup>()->alpha = 0.9f;  // above the canvas
    engine::Object& canvas = MakeCanvas("Canvas");
    // Putting the canvas below Holder is what brings the 0.9 group into play; groups count even
    // when they sit above the canvas.
    canvas.GetTransform().SetParent(&holder.GetTransform());
    engine::Object& outer = MakeElement(canvas, "Outer", {0, 0, 500, 500});
    outer.AddComponent<engine::ui::CanvasGroup>()->alpha = 0.5f;
    // A second group on the same object, to show that each group is judged by its own enabled
    // state and not the object as a whole.
    auto* off = outer.AddComponent<engine::ui::CanvasGroup>();
    off->alpha = 0.1f;
    off->SetEnabled(false);  // a disabled group counts for nothing
    engine::Object& middle = MakeElement(outer, "Middle", {0, 0, 400, 400});
    engine::Object& inner = MakeElement(middle, "Inner", {0, 0, 300, 300});
    auto* own = inner.AddComponent<engine::ui::CanvasGroup>();
    own->alpha = 0.6f;
    own->ignoreParentGroups = true;
    std::vector<engine::ui::Image*> images{
        &MakeImage(outer, "A", {0, 0, 10, 10}), &MakeImage(middle, "B", {0, 0, 10, 10}),
        &MakeImage(inner, "C", {0, 0, 10, 10}), &MakeImage(canvas, "D", {0, 0, 10, 10})};
    // B carries a group on the image's own object, so an element's own group has to count as well
    // as those above it.
    images[1]->GetGameObject().AddComponent<engine::ui::CanvasGroup>()->alpha = 0.7f;
    Frame();
    const auto& quads = Ui().DrawList().layers.at(0).quads;
    // The alphas to expect are 0.45 for A (0.9 × 0.5), 0.315 for B, 0.6 for C and 0.9 for D. All
    // four differ, so a quad matched with the wrong image would show up.
    ASSERT_EQ(quads.size(), images.size());
    // Drawn in walk order, parents before children and siblings in order: Outer, Middle, Inner,
    // C, B, A, then D.
    const std::vector<engine::ui::Image*> drawn{images[2], images[1], images[0], images[3]};
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_NEAR(quads[i].color.a, engine::ui::ResolveGroups(drawn[i]->GetGameObject()).alpha,
                    1e-6f)
            << drawn[i]->GetGameObject().name;
    EXPECT_NEAR(quads[0].color.a, 0.6f, 1e-6f);  // Inner ignores everything above it
    // Holder's 0.9, Outer's 0.5 and B's own 0.7 give 0.315; had the disabled 0.1 counted, it would
    // be 0.0315. Fixed numbers are checked besides ResolveGroups because the loop above would also
    // pass if both sides made the same mistake.
    EXPECT_NEAR(quads[1].color.a, 0.9f * 0.5f * 0.7f, 1e-6f);
}

TEST_F(DrawList, ImagesCarryTheirShapeAndPicture) {
    engine.GetScreen().width = 540;  // half scale: lengths in pixels halve
    engine.GetScreen().height = 960;
    engine::Object& canvas = MakeCanvas("Canvas");
    auto& image = MakeImage(canvas, "Coin", {0, 0, 200, 100});
    image.sprite = "Icons/Coin";
    image.cornerRadius = 20;
    image.borderWidth = 4;
    image.borderColor = {0, 0, 0, 1};
    image.shadowColor = {0, 0, 0, 0.3f};
    auto& other = MakeImage(canvas, "Again", {0, 0, 10, 10});
    other.sprite = "Icons/Coin";
    Frame();
    const auto& list = Ui().DrawList();
    const auto& quads = list.layers.at(0).quads;
    // Only the first image sets a shadow colour, so it gives two quads, shadow first so that the
    // image covers it, and the second image gives one.
    ASSERT_EQ(quads.size(), 3u);  // shadow, image, second image
    EXPECT_EQ(quads[0].texture.kind, UiTextureKind::Solid);
    EXPECT_GT(quads[0].softness, 1.0f);
    EXPECT_EQ(quads[1].texture.kind, UiTextureKind::Image);
    // A texture id of the Image kind is an index into the list's own table of sprite names.
    EXPECT_EQ(list.images.at(quads[1].texture.id), "Icons/Coin");
    // Two images with the same sprite share one table entry, so their textures compare equal.
    EXPECT_EQ(quads[2].texture, quads[1].texture);
    // At half scale the radius goes from 20 to 10, the border from 4 to 2 and the rectangle from
    // 200 × 100 to 100 × 50; shape lengths must scale along with the rectangle.
    EXPECT_FLOAT_EQ(quads[1].cornerRadius, 10);
    EXPECT_FLOAT_EQ(quads[1].borderWidth, 2);
    EXPECT_EQ(quads[1].rect, (Rect{0, 0, 100, 50}));
}

TEST_F(DrawList, TextDrawsGlyphQuadsFromTheSharedAtlas) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& label = MakeElement(canvas, "Title", {0, 0, 800, 200});
    auto* text = label.AddComponent<engine::ui::Text>();
    text->SetText("Hi 中");
    text->shadowColor = {0, 0, 0, 0.5f};
    Frame();
    const auto& list = Ui().DrawList();
    // Stops here when there is no atlas, as the loop below reads its pages.
    ASSERT_NE(list.atlas, nullptr);
    EXPECT_EQ(list.atlas, &engine.GetSubsystem<engine::text::TextSystem>().Atlas());
    const auto& quads = list.layers.at(0).quads;
    // The space between the words has no ink and so gives no quad: H, i and 中 make three, doubled
    // by the shadows.
    ASSERT_EQ(quads.size(), 6u);  // three glyphs with ink, each with its shadow first
    for (const UiQuad& q : quads) {
        EXPECT_EQ(q.texture.kind, UiTextureKind::GlyphPage);
        // For glyphs the texture id is an index into the atlas's pages.
        EXPECT_LT(q.texture.id, list.atlas->Pages().size());
        EXPECT_FLOAT_EQ(q.softness, 0.0f);
        EXPECT_GT(q.uv.z, q.uv.x);
        EXPECT_GT(q.uv.w, q.uv.y);
    }
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(quads[3].color.a, 1.0f);
    // Centred in the label.
    const float left = quads[3].rect.x, right = quads[5].rect.x + quads[5].rect.width;
    // The label runs from x = 0 to 800, so the text's middle belongs near 400; the tolerance of 4
    // allows for glyphs whose ink does not fill the space they take up.
    EXPECT_NEAR((left + right) / 2, 400, 4);
}

TEST_F(DrawList, LabelsFindTheirLinksAndShrinkToFit) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& label = MakeElement(canvas, "Terms", {0, 0, 1000, 100});
    auto* text = label.AddComponent<engine::ui::Text>();
    text->horizontal = engine::text::HorizontalAlign::Left;
    text->SetText("See <link=\"https://example.org/terms\">terms</link>");
    const auto& layout = text->Layout();
    ASSERT_EQ(layout.links.size(), 1u);
    const Rect linkRect = layout.links[0].rects.at(0);
    EXPECT_EQ(text->LinkAt({linkRect.x + linkRect.width / 2, linkRect.y + linkRect.height / 2}),
              std::optional<std::string>("https://example.org/terms"));
    // Left-aligned text starts at the label's left edge, so x = 2 falls on or before "See",
    // outside the link.
    EXPECT_EQ(text->LinkAt({2, 50}), std::nullopt);

    text->autoSize = true;
    text->fontSize = 200;  // far too big for 100 units of height
    text->minFontSize = 10;
    // The three fields above are plain members set without any call, and no frame has run, so
    // Layout() itself has to take the changes into account.
    const auto& shrunk = text->Layout();
    EXPECT_LE(shrunk.size.y, 100.5f);
    EXPECT_GT(shrunk.size.y, 60.0f);  // as big as still fits, not the minimum
}

}  // namespace
}  // namespace hexfall::test
