/*
 * Builds the object trees for ads drawn by the engine's own UI: a full-screen one for
 * interstitials and rewarded videos, and a banner strip. Both builders start from a shared root
 * with its own canvas, then hang images, labels and a button below it through two small layout
 * helpers. Nothing here advances a countdown or a progress bar: the full-screen builder hands back
 * references to the parts that change, and the caller updates them.
 */
#include "engine/services/internal/ad_placeholders.hpp"

#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/theme.hpp"

namespace engine::services::internal {
namespace {

namespace theme = ui::theme;

// Layout of one element. The anchors are fractions of the parent, so the defaults give a 100 by
// 100 element at its centre. When both anchors coincide on an axis, `size` is the plain extent
// there; when they span the parent, it is added to that span.
struct Box {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
};

// Creates the object already parented and copies the box into its rect. The caller adds whatever
// draws, so a bare element shows nothing.
Object& Element(Engine& engine, Object& parent, std::string name, const Box& box) {
    Object& object = engine.CreateObject(std::move(name), &parent.GetTransform());
    auto* rect = object.AddComponent<ui::RectTransform>();
    rect->anchorMin = box.anchorMin;
    rect->anchorMax = box.anchorMax;
    rect->anchoredPosition = box.position;
    rect->sizeDelta = box.size;
    return object;
}

// The text gets an object of its own, which lets it be placed independently of the parent's image.
ui::Text* Label(Engine& engine, Object& parent, std::string name, const Box& box, std::string text,
                float fontSize, Color color) {
    auto* label = Element(engine, parent, std::move(name), box).AddComponent<ui::Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->SetText(std::move(text));
    return label;
}

// Makes an unparented object, so an ad hangs below none of the game's objects. Banner and
// full-screen ads get the same sorting order, so that number alone does not rank one against the
// other.
Object& Root(Engine& engine, const char* name) {
    Object& root = engine.CreateObject(name);
    root.AddComponent<ui::RectTransform>();
    auto* canvas = root.AddComponent<ui::Canvas>();
    canvas->sortingOrder = kAdSortingOrder;
    // An ad is the network's, sized as the network sizes it: the game's UI size leaves it be.
    canvas->followsUiScale = false;
    // A scene change during an ad would otherwise take its objects away while the caller still
    // refers to them.
    engine.DontDestroyOnLoad(root);
    return root;
}

// Anchors at opposite corners with no offset and no added size: the element covers its parent
// exactly and follows its size.
const Box kFill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

}  // namespace

// `video` picks the texts, adds the progress bar and decides whether the close button shows from
// the start. `onClose` runs on a click whether the label reads skip or close, so telling the two
// apart is left to the caller.
FullScreenPlaceholder BuildFullScreenPlaceholder(Engine& engine, bool video, bool testing,
                                                 std::function<void()> onClose) {
    FullScreenPlaceholder parts;
    Object& root = Root(engine, video ? "AdRewardedVideo" : "AdInterstitial");
    parts.root = &root;
    // The backdrop takes every click, so nothing under the ad reacts while it is up.
    Element(engine, root, "Backdrop", kFill).AddComponent<ui::Image>()->color = theme::kBackground;
    Label(engine, root, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 260.0f}, {960.0f, 140.0f}},
          video ? i18n::EngineText(engine, "Ads.Rewarded", "Rewarded video")
                : i18n::EngineText(engine, "Ads.Advertisement", "Advertisement"),
          theme::kFontTitle, theme::kGold);
    Label(engine, root, "Caption", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 130.0f}, {960.0f, 90.0f}},
          testing ? i18n::EngineText(engine, "Ads.NetworkTest", "Hexfall ad network (test mode)")
                  : i18n::EngineText(engine, "Ads.Network", "Hexfall ad network"),
          theme::kFontBody, theme::kTextMuted);
    parts.status = Label(engine, root, "Status",
                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -150.0f}, {960.0f, 90.0f}}, "",
                         theme::kFontBody, theme::kText);
    // For an interstitial this is skipped and `progressFill` stays unset, so check it before use.
    if (video) {
        Object& bar = Element(engine, root, "ProgressBar",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -20.0f}, {800.0f, 40.0f}});
        auto* track = bar.AddComponent<ui::Image>();
        track->color = theme::kPanelLight;
        track->cornerRadius = 20.0f;
        // As a child of the track, the fill covers the same 800 by 40 area. Both use a radius of
        // 20, half the height, which rounds the ends fully.
        auto* fill = Element(engine, bar, "Fill", kFill).AddComponent<ui::Image>();
        fill->color = theme::kPositive;
        fill->cornerRadius = 20.0f;
        fill->fillAmount = 0.0f;
        parts.progressFill = fill;
    }
    Object& close = Element(engine, root, "CloseButton",
                            {{1.0f, 1.0f}, {1.0f, 1.0f}, {-170.0f, -110.0f}, {260.0f, 110.0f}});
    auto* background = close.AddComponent<ui::Image>();
    background->color = theme::kPanel;
    background->cornerRadius = 55.0f;
    background->borderWidth = 2.0f;
    background->borderColor = theme::kStroke;
    auto* button = close.AddComponent<ui::Button>();
    button->onClick.Subscribe(std::move(onClose));
    parts.closeButton = button;
    // Enter and the pad's A close the ad as they press any window's way on, once it may be
    // closed: the interstitial's button only appears then, the video's turns from skipping to
    // closing when the video has run (see AdNetwork::UpdateShowing).
    button->wayOn = !video;
    parts.closeLabel = Label(engine, close, "Label", kFill,
                             video ? i18n::EngineText(engine, "Ads.Skip", "Skip")
                                   : i18n::EngineText(engine, "Ads.Close", "Close"),
                             theme::kFontSmall, theme::kText);
    close.SetActive(video);  // an interstitial's button waits for its countdown
    return parts;
}

// `top` flips both the anchor edge and the sign of the offset. At the top, a 150-high strip
// centred 75 below the edge lies flush with it; change the height and the offset must stay half of
// it.
Ref<Object> BuildBannerStrip(Engine& engine, bool top, bool testing) {
    Object& root = Root(engine, "AdBanner");
    // The banner sits below the game's windows' buttons, never over them.
    root.GetComponent<ui::Canvas>()->besideWindows = true;
    Object& strip = Element(engine, root, "Strip",
                            {{0.0f, top ? 1.0f : 0.0f},
                             {1.0f, top ? 1.0f : 0.0f},
                             {0.0f, top ? -75.0f : 75.0f},
                             {0.0f, 150.0f}});
    auto* image = strip.AddComponent<ui::Image>();
    image->color = theme::kPanelLight;
    Label(engine, strip, "Label", kFill,
          testing ? i18n::EngineText(engine, "Ads.BannerTest", "Banner ad (test mode)")
                  : i18n::EngineText(engine, "Ads.Banner", "Banner ad"),
          theme::kFontSmall, theme::kTextMuted);
    return &root;
}

}  // namespace engine::services::internal
