/*
 * Pins the JSON text in which the user, chest and privacy records are stored, and the rules for
 * reading it back. ToJsonText turns a record into text and FromJsonText reads text into an
 * existing record, so writing is checked on whole strings and reading by querying the record. Text
 * that cannot be read raises StoredFormatError and changes nothing, while readable text with
 * impossible values is mended and logged. Further tests cover when the records raise their change
 * events and how JsonUtils reads a bare array.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/data/dynamic/chest/chests_data_container.hpp"
#include "core/data/dynamic/user/privacy_data.hpp"
#include "core/data/dynamic/user/user_data.hpp"
#include "core/utils/json_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace hexfall::test {
namespace {

struct Filter {
    std::string Skin;
    int AttemptsCount = 0;
};

// The JSON library finds this function by argument-dependent lookup, so it has to stay in the
// namespace of Filter. at() throws on a missing key, which makes both members required.
void from_json(const nlohmann::json& json, Filter& filter) {
    json.at("Skin").get_to(filter.Skin);
    json.at("AttemptsCount").get_to(filter.AttemptsCount);
}

using vinto::core::Data::Dynamic::FromJsonText;
using vinto::core::Data::Dynamic::StoredFormatError;
using vinto::core::Data::Dynamic::ToJsonText;
using vinto::core::Data::Dynamic::Chest::ChestsDataContainer;
using vinto::core::Data::Dynamic::User::PrivacyData;
using vinto::core::Data::Dynamic::User::UserData;
using Type = vinto::core::Data::Static::Chest::ChestPartItemType;
using vinto::core::Data::Static::Privacy::PrivacyStatus;

TEST(StoredFormat, WritesCompactJsonWithTheFieldNamesInOrder) {
    UserData user;
    EXPECT_EQ(ToJsonText(user), R"({"_items":[],"_name":""})");
    user.AddItemAmount(Type::Chest, "Box", 2);
    user.AddItemAmount(Type::Resource, "Coins", 150);
    user.SetName("Zoë \"Z\"");
    EXPECT_EQ(ToJsonText(user),
              R"({"_items":[{"Type":1,"Ident":"Box","Amount":2},{"Type":0,"Ident":"Coins",)"
              R"("Amount":150}],"_name":"Zoë \"Z\""})");

    ChestsDataContainer chests;
    EXPECT_EQ(ToJsonText(chests), R"({"_chests":[]})");
    chests.IncreaseChestPartCount("Daily", "Resource_Coins");
    chests.IncreaseChestPartCount("Daily", "Resource_Coins");
    // Two increases of one part give a single entry with Count 2. The chest is created on the way,
    // but its own Tries and Count stay at 0.
    EXPECT_EQ(ToJsonText(chests),
              R"({"_chests":[{"Ident":"Daily","Tries":0,"Count":0,"LastUpdateTime":0,)"
              R"("partsCounts":[{"Ident":"Resource_Coins","Count":2}]}]})");

    PrivacyData privacy;
    privacy.SetStatus(PrivacyStatus::Accepted);
    // The status is stored as its number, so renumbering PrivacyStatus would change the meaning of
    // texts already stored.
    EXPECT_EQ(ToJsonText(privacy), R"({"_status":2})");
}

TEST(StoredFormat, ReadingOverwritesPresentMembersOnlyAndRaisesNoEvent) {
    UserData user;
    user.SetName("Before");
    user.AddItemAmount(Type::Resource, "Old", 1);
    int events = 0;
    // Subscribed after the setup calls, so the counter sees just what reading raises.
    user.UserDataChangedEvent.Subscribe([&] { ++events; });
    // The text lacks _name, has one item without a Type and one empty item, and carries an unknown
    // member with nested content. None of these is an error.
    FromJsonText(R"({"_items":[{"Ident":"Gems","Amount":3},{}],"unknown":[1,{"a":2}]})", user);
    EXPECT_EQ(user.Name(), "Before") << "an absent member leaves its field";
    ASSERT_EQ(user.Items().size(), 2u) << "an array replaces the whole list";
    EXPECT_EQ(user.Items()[0].Type, Type::Resource) << "absent item members take the defaults";
    EXPECT_EQ(user.GetResourceAmount("Gems"), 3);
    EXPECT_EQ(user.Items()[1].Ident, "");
    EXPECT_EQ(events, 0);

    ChestsDataContainer chests;
    FromJsonText(R"({"_chests":[{"Ident":"A","Tries":4,"Count":3,"LastUpdateTime":4294967295}]})",
                 chests);
    EXPECT_EQ(chests.GetChestTries("A"), 4);
    EXPECT_EQ(chests.GetChestCounts("A"), 3);
    // 4294967295 is the largest unsigned 32-bit value and would not fit a signed 32-bit field.
    EXPECT_EQ(chests.GetChestLastUpdateTime("A"), 4294967295u);
    EXPECT_EQ(chests.GetChestPartCounts("A", "Resource_X"), 0);
}

TEST(StoredFormat, AnUnreadableTextLeavesTheRecordAsItWas) {
    UserData user;
    user.SetName("Kept");
    user.AddItemAmount(Type::Resource, "Coins", 7);
    const std::string before = ToJsonText(user);
    // Several texts pair a good member with a bad one: in the first, applying the empty _items
    // before meeting the wrong _name would lose the 7 Coins. 3000000000 is above 2147483647, the
    // signed 32-bit limit, and is refused, not wrapped. The last text is valid JSON but not an
    // object.
    for (const char* bad :
         {R"({"_items":[],"_name":5})", R"({"_items":{},"_name":"New"})",
          R"({"_name":"New","_items":[{"Amount":"3"}]})",
          R"({"_name":"New","_items":[{"Amount":3000000000}]})", R"({"_name":"New","_items":[7]})",
          R"([1,2])", R"({"_name":"New")", "", "null"}) {
        EXPECT_THROW(FromJsonText(bad, user), StoredFormatError) << bad;
        EXPECT_EQ(ToJsonText(user), before) << bad;
    }
    ChestsDataContainer chests;
    // A negative LastUpdateTime makes the whole text unreadable, unlike negative Tries and Count,
    // which are mended to 0.
    EXPECT_THROW(FromJsonText(R"({"_chests":[{"LastUpdateTime":-1}]})", chests), StoredFormatError);
    EXPECT_TRUE(chests.Chests().empty());
}

// An edited or damaged text may hold what no operation of the record can leave behind; it is
// mended on reading as the operations would, and each mend is logged.
TEST(StoredFormat, ValuesNoOperationCanLeaveAreMendedAndLogged) {
    LogCapture logs;
    UserData user;
    FromJsonText(R"({"_items":[{"Type":0,"Ident":"Coins","Amount":-5},)"
                 R"({"Type":0,"Ident":"Gems","Amount":0},{"Type":1,"Ident":"Box","Amount":2}]})",
                 user);
    // The entry with -5 is dropped whole, while an amount of 0 is a legal state and stays.
    EXPECT_EQ(ToJsonText(user), R"({"_items":[{"Type":0,"Ident":"Gems","Amount":0},)"
                                R"({"Type":1,"Ident":"Box","Amount":2}],"_name":""})");
    EXPECT_TRUE(logs.Contains("Resource 'Coins' had the amount -5"));

    ChestsDataContainer chests;
    FromJsonText(R"({"_chests":[{"Ident":"Gift","Tries":-1,"Count":-1,"LastUpdateTime":5,)"
                 R"("partsCounts":[{"Ident":"Resource_X","Count":-3}]},)"
                 R"({"Ident":"Box","Tries":2,"Count":2}]})",
                 chests);
    EXPECT_EQ(chests.GetChestTries("Gift"), 0);
    EXPECT_EQ(chests.GetChestCounts("Gift"), 0);
    EXPECT_EQ(chests.GetChestPartCounts("Gift", "Resource_X"), 0);
    EXPECT_EQ(chests.GetChestCounts("Box"), 2);
    EXPECT_TRUE(logs.Contains("Tries of chest Gift was -1"));
    EXPECT_TRUE(logs.Contains("Count of chest Gift was -1"));
    EXPECT_TRUE(logs.Contains("count of Resource_X in chest Gift was -3"));
    // One warning for each mend: the amount of Coins, then Tries, Count and the part count of
    // Gift. The Box chest lacks LastUpdateTime and partsCounts, but absent members are no mend and
    // log nothing.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 4);
}

TEST(ChestState, ReadsCreateNothingAndIncreasesCreateAtTheEnd) {
    ChestsDataContainer chests;
    int events = 0;
    chests.ChestsDataChangedEvent.Subscribe([&] { ++events; });
    EXPECT_EQ(chests.GetChestCounts("Never"), 0);
    EXPECT_EQ(chests.GetChestPartCounts("Never", "Resource_X"), 0);
    EXPECT_TRUE(chests.Chests().empty());
    chests.IncreaseChest("B");
    chests.IncreaseChest("A");
    chests.IncreaseChest("B");
    chests.IncreaseChestPartCount("A", "Resource_X");
    chests.IncreaseChestPartCount("A", "Chest_X");
    chests.IncreaseChestPartCount("A", "Resource_X");
    EXPECT_EQ(events, 6);
    ASSERT_EQ(chests.Chests().size(), 2u);
    // B was increased first and keeps its place when it is increased again after A: entries stay
    // in order of creation.
    EXPECT_EQ(chests.Chests()[0].Ident, "B");
    EXPECT_EQ(chests.GetChestTries("B"), 2);
    EXPECT_EQ(chests.GetChestCounts("B"), 2);
    EXPECT_EQ(chests.GetChestPartCounts("A", "Resource_X"), 2);
    EXPECT_EQ(chests.GetChestPartCounts("A", "Chest_X"), 1);
    EXPECT_EQ(chests.Chests()[1].partsCounts.size(), 2u);
}

TEST(PrivacyState, RaisesOnlyOnARealChange) {
    PrivacyData privacy;
    int events = 0;
    privacy.OnChanged.Subscribe([&] { ++events; });
    // NotChecked is the starting value, so this call raises nothing. Of the two NotAccepted calls
    // after it, just the first raises the event.
    privacy.SetStatus(PrivacyStatus::NotChecked);
    privacy.SetStatus(PrivacyStatus::NotAccepted);
    privacy.SetStatus(PrivacyStatus::NotAccepted);
    EXPECT_EQ(events, 1);
    FromJsonText(R"({"_status":2})", privacy);
    EXPECT_EQ(privacy.Status(), PrivacyStatus::Accepted);
    EXPECT_EQ(events, 1);
}

TEST(JsonUtils, ReadsABareArrayThroughItsWrapper) {
    using vinto::core::Utils::JsonUtils;
    const auto filters = JsonUtils::GetArray<Filter>(
        R"([{"Skin":"Hat","AttemptsCount":5},{"Skin":"Cap","AttemptsCount":0}])");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].Skin, "Cap");
    EXPECT_EQ(filters[0].AttemptsCount, 5);
    EXPECT_TRUE(JsonUtils::GetArray<int>("[]").empty());
    // The text breaks off inside the array, and the JSON library's own exception reaches the
    // caller. The cast marks the result as unused on purpose.
    EXPECT_THROW((void)JsonUtils::GetArray<int>("[1,"), nlohmann::json::exception);
}

}  // namespace
}  // namespace hexfall::test
