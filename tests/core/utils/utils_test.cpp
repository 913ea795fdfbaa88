/*
 * Checks small helpers for scene lookup, shuffling, ordinals and signed angles. The lookup tests
 * build object trees through a shared fixture, where creation order matters because it decides
 * which of several equal names is found first. The shuffle tests use seeded generators where the
 * draws matter, so their results can be repeated. The last two tests compare plain functions with
 * known values.
 */
#include <map>

#include <gtest/gtest.h>

#include "core/utils/enumerable_extensions.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "core/utils/text_utils.hpp"
#include "core/utils/vector3_utils.hpp"
#include "engine/core/engine.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Utils::EnumerableExtensions;
using vinto::core::Utils::SceneObjectUtils;

class SceneLookupTest : public ::testing::Test {
  protected:
    engine::Object& Make(const std::string& name, engine::Object* parent = nullptr) {
        return e.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    engine::Engine e;
};

TEST_F(SceneLookupTest, NamesAndDottedPathsSearchDepthFirstInChildOrder) {
    auto& root = Make("Root");
    auto& other = Make("Other", &root);
    auto& strayCount = Make("CharactersCount", &other);
    auto& menu = Make("GameMenu", &root);
    auto& count = Make("CharactersCount", &menu);
    auto& secondMenu = Make("GameMenu", &root);
    Make("CharactersCount", &secondMenu);

    auto* t = &root.GetTransform();
    // Other comes before GameMenu under the root and its whole subtree is searched first, so its
    // child is the one found.
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransform(t, "CharactersCount"),
              &strayCount.GetTransform());
    // The path settles on the first GameMenu, then looks for CharactersCount from there, which
    // passes by the one under Other.
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPath(t, "GameMenu.CharactersCount"),
              &count.GetTransform());
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPath(t, "Root"), t);
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPath(t, "GameMenu.GameMenu"),
              &menu.GetTransform());  // each step may match its own start
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPath(t, "GameMenu.Nope"), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransform(t, "gamemenu"), nullptr);  // exact case
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransform(nullptr, "Root"), nullptr);
}

TEST_F(SceneLookupTest, RootSearchTakesTheEarlierRootAndSkipsSurvivors) {
    auto& survivor = Make("Survivor");
    Make("Water", &survivor);
    e.DontDestroyOnLoad(survivor);
    auto& first = Make("First");
    auto& water = Make("Water", &first);
    auto& second = Make("Second");
    Make("Water", &second);
    // Three objects have this name. The one under the survivor was made first but is left out, and
    // First precedes Second among the remaining roots.
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(e, "Water"),
              &water.GetTransform());
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(e, "Second"),
              &second.GetTransform());
    EXPECT_EQ(SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(e, "Survivor"),
              nullptr);
}

TEST_F(SceneLookupTest, ClearImmediateDestroysEveryChildAtOnce) {
    auto& root = Make("Root");
    // These handles turn false once their object is destroyed. They are tested with no tick in
    // between, so destruction put off to the end of a frame would fail here.
    engine::Ref<engine::Object> a(&Make("A", &root)), b(&Make("B", &root));
    Make("A1", a.Get());
    SceneObjectUtils::ClearImmediate(root);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST(Shuffle, IsLazyAndEveryPermutationOfThreeIsEquallyLikely) {
    engine::Random rng(42);
    std::vector<int> source{1, 2, 3};
    std::map<std::vector<int>, int> seen;
    auto sequence = EnumerableExtensions::Shuffle(&source, &rng);
    // Six orders over 60000 runs give 10000 each. The allowed 5 %, 500, is over five standard
    // deviations (about 91), so a fair shuffle passes with room to spare.
    const int runs = 60000;
    for (int i = 0; i < runs; ++i)
        ++seen[sequence.ToList()];  // each enumeration reshuffles
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [permutation, count] : seen)
        EXPECT_NEAR(count, runs / 6, runs / 6 * 0.05);
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3}));  // the source is never changed

    std::vector<int> empty, one{7};
    EXPECT_TRUE(EnumerableExtensions::Shuffle(&empty, &rng).ToList().empty());
    EXPECT_EQ(EnumerableExtensions::Shuffle(&one, &rng).ToList(), one);
    EXPECT_EQ(EnumerableExtensions::Shuffle(&one).ToList(), one);

    // Lazy: a shuffle that is never enumerated draws nothing from the generator.
    engine::Random a(5), b(5);
    (void)EnumerableExtensions::Shuffle(&source, &a);
    // Equal seeds give equal next draws while both generators are unused; an eager shuffle would
    // have moved one of them on.
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Shuffle, MissingArgumentsFailAtTheCall) {
    engine::Random rng;
    std::vector<int> source{1};
    try {
        // The result is not enumerated, so the exception has to come from the call itself. The
        // element type is spelled out because nullptr gives nothing to deduce it from.
        EnumerableExtensions::Shuffle<int>(nullptr, &rng);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "source");
    }
    try {
        EnumerableExtensions::Shuffle<int, engine::Random>(&source, nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "rng");
    }
}

TEST(TextUtils, Ordinals) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"}, {101, "101st"},
        {111, "111th"}, {112, "112th"}, {0, "0"},     {-3, "-3"},   {1013, "1013th"}};
    // 11, 12 and 13 take th whatever the hundreds: 111 ends in 11, but 101 ends in 01 and takes
    // st. Zero and negative numbers get no suffix.
    for (const auto& [n, text] : cases)
        EXPECT_EQ(vinto::core::Utils::TextUtils::ToOrdinal(n), text) << n;
}

TEST(Vector3Utils, SignedAngles) {
    using vinto::core::Utils::Vector3Utils;
    const engine::Vec3 up{0, 1, 0}, fwd{0, 0, 1}, right{1, 0, 0}, zero{0, 0, 0};
    // The sign is that of up · (from × to): z × x = y points along up, so forward to right is +90
    // and the reverse is -90.
    EXPECT_NEAR(Vector3Utils::AngleSigned(fwd, right, up), 90.0f, 1e-4);
    EXPECT_NEAR(Vector3Utils::AngleSigned(right, fwd, up), -90.0f, 1e-4);
    EXPECT_NEAR(Vector3Utils::AngleSigned(fwd, -fwd, up), 180.0f, 1e-4);
    EXPECT_NEAR(Vector3Utils::AngleSigned(fwd, {1, 0, 1}, up), 45.0f, 1e-4);
    // A zero vector has no direction. The answer must be 0; a NaN from dividing by its length
    // would fail the comparison.
    EXPECT_EQ(Vector3Utils::AngleSigned(zero, right, up), 0.0f);
    EXPECT_EQ(Vector3Utils::AngleSigned(fwd, zero, up), 0.0f);
}

}  // namespace
}  // namespace hexfall::test
