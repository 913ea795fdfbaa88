/*
 * Checks how a window finds its elements by name in a small menu tree where two buttons each have
 * a "RedBadge" below them. One plain name and several dotted paths are looked up from the same
 * window, and the results are compared with the objects created.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/ui/windows/base_window.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"

namespace hexfall::test {
namespace {

/// Shows the lookup a window uses for its elements.
class ProbeWindow : public vinto::core::UI::Windows::BaseWindow {
  public:
    using BaseWindow::FindElement;
};

TEST(WindowElementLookup, PlainNamesSearchDepthFirstAndDottedPathsSearchBelowEachName) {
    engine::Engine engine;
    engine::Object& root = engine.CreateObject("Menu");
    auto child = [&engine](engine::Object& parent, const char* name) -> engine::Object& {
        return engine.CreateObject(name, &parent.GetTransform());
    };
    // Created before ShopButton, so its badge comes first in the depth-first order; swapping the
    // two would change what the plain name finds.
    engine::Object& punch = child(root, "PunchBoosterButton");
    engine::Object& punchBadge = child(punch, "RedBadge");
    engine::Object& shop = child(root, "ShopButton");
    engine::Object& icon = child(shop, "Icon");
    engine::Object& shopBadge = child(icon, "RedBadge");  // nested one level deeper
    auto* window = root.AddComponent<ProbeWindow>();

    EXPECT_EQ(window->FindElement("RedBadge"), &punchBadge.GetTransform())
        << "the first, depth-first";
    // Leaves out Icon: each name is searched at any depth below the one before, not only among its
    // direct children.
    EXPECT_EQ(window->FindElement("ShopButton.RedBadge"), &shopBadge.GetTransform());
    EXPECT_EQ(window->FindElement("PunchBoosterButton.RedBadge"), &punchBadge.GetTransform());
    EXPECT_EQ(window->FindElement("ShopButton.Icon.RedBadge"), &shopBadge.GetTransform());
    EXPECT_EQ(window->FindElement("Menu"), &root.GetTransform()) << "the root itself";
    // A miss at the last name or at the first ends in null, with no fallback to a badge elsewhere.
    EXPECT_EQ(window->FindElement("ShopButton.Missing"), nullptr);
    EXPECT_EQ(window->FindElement("Missing.RedBadge"), nullptr);
    EXPECT_EQ(window->FindElement("PunchBoosterButton.Icon"), nullptr) << "not below that button";
}

}  // namespace
}  // namespace hexfall::test
