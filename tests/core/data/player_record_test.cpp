/*
 * Pins down how a UserData object changes its inventory, name and statistics, and which events
 * those changes raise. The inventory rules are table rows: a row's calls run on a fresh object
 * while a handler counts change events, then the final entries and the count are compared. The
 * remaining tests call the object directly to check price queries, the order of name events and
 * the login times. Where events matter, the handlers are subscribed before the first change, since
 * a later subscription would miss earlier raises.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/dynamic/user/user_data.hpp"
#include "tests/support/test_name.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::User::UserData;
using vinto::core::Data::Dynamic::User::UserItemData;
using Type = vinto::core::Data::Static::Chest::ChestPartItemType;

// Shortens the tables for entries of type Resource; entries of another type are written out in
// braces, so the type stands out where it matters.
UserItemData Res(const char* ident, int amount) {
    return {Type::Resource, ident, amount};
}

struct InventoryCase {
    const char* name;
    std::function<void(UserData&)> act;
    // Compared as a whole vector, so the order of the entries counts as well as their amounts.
    std::vector<UserItemData> expectedItems;
    // Counts every raise during act, including raises from calls that leave the inventory as it
    // was.
    int expectedEvents;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of InventoryCase. Without it, failure output would fall back to a dump of the
// struct's bytes.
void PrintTo(const InventoryCase& c, std::ostream* os) {
    *os << c.name;
}

class Inventory : public ::testing::TestWithParam<InventoryCase> {};

TEST_P(Inventory, KeepsOneEntryPerItemInOrderOfFirstAddition) {
    const InventoryCase& c = GetParam();
    UserData user;
    int events = 0;
    user.UserDataChangedEvent.Subscribe([&] { ++events; });
    c.act(user);
    EXPECT_EQ(user.Items(), c.expectedItems);
    EXPECT_EQ(events, c.expectedEvents);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so the sentence
// that describes a case goes through TestNameOf before it becomes part of a test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, Inventory,
    ::testing::Values(InventoryCase{"add then remove everything removes the entry",
                                    [](UserData& u) {
                                        u.AddItemAmount(Type::Resource, "X", 5);
                                        u.AddItemAmount(Type::Resource, "X", -5);
                                    },
                                    {},
                                    2},
                      InventoryCase{"removing more than owned removes the entry, never negative",
                                    [](UserData& u) {
                                        // The sum would be 2 - 3 = -1; the entry disappears
                                        // instead of staying at 0 or below, and both calls raise.
                                        u.AddItemAmount(Type::Resource, "X", 2);
                                        u.AddItemAmount(Type::Resource, "X", -3);
                                    },
                                    {},
                                    2},
                      InventoryCase{"a removal from an item not owned changes nothing but raises",
                                    [](UserData& u) { u.AddItemAmount(Type::Resource, "X", -1); },
                                    {},
                                    1},
                      InventoryCase{"adding 0 creates an entry of 0 and raises",
                                    [](UserData& u) { u.AddItemAmount(Type::Chest, "C", 0); },
                                    {{Type::Chest, "C", 0}},
                                    1},
                      InventoryCase{
                          "types and identifiers make separate entries, kept in first-add order",
                          [](UserData& u) {
                              // The later addition to "B" finds the first entry and makes it 1 + 4
                              // = 5 without moving it. Chest "A" and resource "A" differ by type,
                              // "B" and "b" by case, so four entries remain after five raises.
                              u.AddItemAmount(Type::Resource, "B", 1);
                              u.AddItemAmount(Type::Chest, "A", 1);
                              u.AddItemAmount(Type::Resource, "A", 1);
                              u.AddItemAmount(Type::Resource, "B", 4);
                              u.AddItemAmount(Type::Resource, "b", 1);
                          },
                          {Res("B", 5), {Type::Chest, "A", 1}, Res("A", 1), Res("b", 1)},
                          5},
                      InventoryCase{"set to the current amount raises nothing",
                                    [](UserData& u) {
                                        // The first set creates the entry and raises, and the
                                        // second finds 3 already there and stays silent.
                                        // SetResourceAmount reaches the same entry and raises for
                                        // 4, which gives two events.
                                        u.SetItemAmount(Type::Resource, "X", 3);
                                        u.SetItemAmount(Type::Resource, "X", 3);
                                        u.SetResourceAmount("X", 4);
                                    },
                                    {Res("X", 4)},
                                    2},
                      InventoryCase{"set appends any amount, even a negative one",
                                    [](UserData& u) { u.SetItemAmount(Type::Resource, "X", -2); },
                                    {Res("X", -2)},
                                    1},
                      InventoryCase{"add and remove lists go item by item",
                                    [](UserData& u) {
                                        // Adding raises three times and leaves X at 10 + 5 = 15
                                        // and Y at 1. Removing raises twice, leaving X at 15 - 12
                                        // = 3 and dropping Y, so the lists are not merged into one
                                        // event each.
                                        u.AddItems({Res("X", 10), Res("Y", 1), Res("X", 5)});
                                        u.RemoveItems({Res("X", 12), Res("Y", 1)});
                                    },
                                    {Res("X", 3)},
                                    5},
                      InventoryCase{"sums stay within the range of int",
                                    [](UserData& u) {
                                        // The true sum, 4,000,000,000, does not fit in an int, so
                                        // the amount stops at the maximum of 2,147,483,647. The
                                        // capped addition still raises.
                                        u.AddItemAmount(Type::Resource, "X", 2'000'000'000);
                                        u.AddItemAmount(Type::Resource, "X", 2'000'000'000);
                                    },
                                    {Res("X", 2'147'483'647)},
                                    2}),
    [](const auto& info) { return TestNameOf(info.param.name); });

TEST(Inventory, ChecksPricesItemByItemAndReportsTheShortfall) {
    UserData user;
    user.AddItemAmount(Type::Resource, "X", 4);
    user.AddItemAmount(Type::Resource, "Y", 1);
    EXPECT_EQ(user.GetItemAmount(Type::Resource, "X"), 4);
    EXPECT_EQ(user.GetResourceAmount("Z"), 0);
    EXPECT_EQ(user.GetItemAmount(Type::Chest, "X"), 0);
    EXPECT_TRUE(user.HasItem(Type::Resource, "X", 4u));
    EXPECT_FALSE(user.HasItem(Type::Resource, "X", 5u));
    // An item that is not owned counts as an amount of 0, which is enough for a price of 0.
    EXPECT_TRUE(user.HasItem(Res("Z", 0)));
    EXPECT_TRUE(user.HasItems({}));
    // Each entry is compared on its own with the 4 owned: 3 fits twice, although the two together
    // ask for 6.
    EXPECT_TRUE(user.HasItems({Res("X", 3), Res("X", 3)})) << "duplicates are not summed";
    EXPECT_FALSE(user.HasItems({Res("X", 3), Res("Y", 2)}));
    // The result holds only what is lacking: X needs 10 - 4 = 6 more, while Y is covered and left
    // out.
    EXPECT_EQ(user.NeedItems({Res("X", 10), Res("Y", 1)}), (std::vector{Res("X", 6)}));
    EXPECT_EQ(user.NeedItems({Res("Y", 1)}), std::vector<UserItemData>{});
    EXPECT_EQ(user.NeedItems({{Type::Social, "store", 1}, Res("Q", 2)}),
              (std::vector<UserItemData>{{Type::Social, "store", 1}, Res("Q", 2)}));
}

TEST(PlayerName, ChangesRaiseTheNameEventBeforeTheChangeEventAndSameTextRaisesNeither) {
    UserData user;
    std::vector<std::string> seen;
    // The handler records both its argument and user.Name(), which proves that the new name is
    // already stored when the event is raised.
    user.UserNameChangedEvent.Subscribe(
        [&](const std::string& name) { seen.push_back("name:" + name + ":" + user.Name()); });
    user.UserDataChangedEvent.Subscribe([&] { seen.push_back("changed"); });
    user.SetName("Ann");
    user.SetName("Ann");
    user.SetName("");
    // The repeated "Ann" leaves no trace. Clearing the name is a change like any other and gives
    // "name::", with both the argument and the stored name empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"name:Ann:Ann", "changed", "name::", "changed"}));
}

TEST(PlayerStatistics, LoginAlwaysRaisesAndSeedsTheRegistrationTimeOnce) {
    UserData user;
    int events = 0;
    user.Statistics().DataChangedEvent.Subscribe([&] { ++events; });
    user.Statistics().SetLastLoginTime(100);
    user.Statistics().SetLastLoginTime(100);
    user.Statistics().SetLastLoginTime(200);
    EXPECT_EQ(events, 3);
    // The first login sets the registration time to 100; the login at 200 moves only the last
    // login time.
    EXPECT_EQ(user.Statistics().RegistrationTime(), 100u);
    EXPECT_EQ(user.Statistics().LastLoginTime(), 200u);
    // Unlike logins, the game counters raise only on a new value: 0 is the starting value and the
    // second 2 is a repeat, so one event joins the three before it.
    user.Statistics().SetGamesStarted(0);
    user.Statistics().SetGamesFinished(2);
    user.Statistics().SetGamesFinished(2);
    EXPECT_EQ(events, 4);
}

}  // namespace
}  // namespace hexfall::test
