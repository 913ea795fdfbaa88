/*
 * Checks the made-up players: the name lists, the share of each language and the form of the
 * default nickname. The random tests draw many times from a generator with a fixed seed, so each
 * run sees the same sequence, and compare the counts with the expected shares.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/utils/fake/fake_user_data.hpp"
#include "core/utils/fake/fake_user_nicks.hpp"
#include "engine/core/random.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Utils::Fake::FakeUserData;
using vinto::core::Utils::Fake::FakeUserNicks;

TEST(FakeUserNicks, ListsHaveTheirSizesUnderTheirKeysInOrder) {
    const auto& lists = FakeUserNicks::ALL_LISTS;
    // Matched by index, so both the order of the lists and their sizes are fixed here.
    const std::pair<std::string_view, std::size_t> expected[] = {
        {"en", 313}, {"ru", 90}, {"uk", 22}, {"zh", 100}, {"ja", 100}};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i].Key, expected[i].first);
        EXPECT_EQ(lists[i].Names.size(), expected[i].second) << lists[i].Key;
        for (std::string_view name : lists[i].Names)
            EXPECT_FALSE(name.empty()) << lists[i].Key;
    }
    // Equal addresses show that the entry views the named list itself and not a copy.
    EXPECT_EQ(lists[0].Names.data(), FakeUserNicks::English.data());
    EXPECT_EQ(lists[4].Names.data(), FakeUserNicks::Japanese.data());
}

TEST(FakeUserData, EnglishIsDrawnSixTimesInTenAndEveryOtherLanguageOnceInTen) {
    engine::Random random(1234);
    constexpr int kDraws = 50000;
    std::map<std::string, int> byCountry;
    std::map<std::string, std::set<std::string>> namesByCountry;
    for (int i = 0; i < kDraws; ++i) {
        const FakeUserData user = FakeUserData::GetRandom(random);
        ++byCountry[user.Country];
        namesByCountry[user.Country].insert(user.Name);
    }
    const std::map<std::string, double> expected{
        {"en", 0.6}, {"ru", 0.1}, {"uk", 0.1}, {"zh", 0.1}, {"ja", 0.1}};
    ASSERT_EQ(byCountry.size(), expected.size());
    // The tolerance is 500 draws out of 50000, so English may come up between 29500 and 30500
    // times.
    for (const auto& [country, share] : expected)
        EXPECT_NEAR(byCountry[country] / static_cast<double>(kDraws), share, 0.01) << country;

    // Every name comes from the list of its country, and the draw reaches the whole list.
    for (const auto& list : FakeUserNicks::ALL_LISTS) {
        const std::set<std::string> all(list.Names.begin(), list.Names.end());
        const auto& drawn = namesByCountry[std::string(list.Key)];
        for (const std::string& name : drawn)
            EXPECT_TRUE(all.contains(name)) << name << " is not in " << list.Key;
        // Every other language gets about 5000 draws for at most 100 names, so a name left out
        // points to a wrong range and not to chance.
        EXPECT_EQ(drawn.size(), all.size()) << list.Key;
    }
}

TEST(FakeUserNicks, DefaultNicknameIsPlayerAndANumberFrom1000To9998) {
    engine::Random random(7);
    int lowest = 100000;
    int highest = 0;
    // About 22 draws for each of the 8999 possible numbers, enough for both ends of the range to
    // turn up.
    for (int i = 0; i < 200000; ++i) {
        const std::string nick = FakeUserNicks::GetDefaultRandom(random);
        ASSERT_EQ(nick.rfind("Player", 0), 0u) << nick;
        const int number = std::stoi(nick.substr(6));
        // Writing the number back out catches leading zeros and trailing characters, which stoi
        // would accept.
        ASSERT_EQ(nick.substr(6), std::to_string(number));
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
    }
    EXPECT_EQ(lowest, 1000);
    EXPECT_EQ(highest, 9998);
}

TEST(FakeUserNicks, GetRandomIsEnglishNineTimesInTenOtherwiseTheDefault) {
    engine::Random random(99);
    const std::set<std::string> english(FakeUserNicks::English.begin(),
                                        FakeUserNicks::English.end());
    constexpr int kDraws = 20000;
    int defaults = 0;
    for (int i = 0; i < kDraws; ++i) {
        const std::string nick = FakeUserNicks::GetRandom(random);
        // Whatever is not in the English list must be a default nickname, and only those are
        // counted: about 2000 of 20000, give or take 200.
        if (english.contains(nick))
            continue;
        ASSERT_EQ(nick.rfind("Player", 0), 0u) << nick;
        ++defaults;
    }
    EXPECT_NEAR(defaults / static_cast<double>(kDraws), 0.1, 0.01);
}

}  // namespace
}  // namespace hexfall::test
