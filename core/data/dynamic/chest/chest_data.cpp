/*
 * Converts chest state to and from its stored JSON objects and builds the identifiers that key the
 * draw counters. Writer and reader must use the same member names: a key renamed on one side only
 * would make the stored value count as absent and fall back to its default.
 */
#include "core/data/dynamic/chest/chest_data.hpp"

namespace vinto::core::Data::Dynamic::Chest {
namespace {

Json ToJson(const ChestPartCountData& part) {
    Json object = Json::object();
    object["Ident"] = part.Ident;
    object["Count"] = part.Count;
    return object;
}

ChestPartCountData PartFromJson(const Json& object, const std::string& chestIdent) {
    ChestPartCountData part;
    // Ident is read before Count because the text passed with the count names both the part and
    // the chest.
    JsonFields::Assign(part.Ident, JsonFields::ReadString(object, "Ident"));
    JsonFields::Assign(
        part.Count, JsonFields::NotNegative(JsonFields::ReadInt(object, "Count"),
                                            "count of " + part.Ident + " in chest " + chestIdent));
    return part;
}

}  // namespace

// The result is stored in saves and compared as a whole, so a change to the type names or the
// separator would cut existing counters off from their rewards.
std::string PartIdent(Static::Chest::ChestPartItemType type, std::string_view ident) {
    std::string result(Static::Chest::ToString(type));
    result += '_';
    result += ident;
    return result;
}

Json ToJson(const ChestData& chest) {
    Json parts = Json::array();
    // This picks the overload for parts above, keeping the counters in their order of creation.
    for (const auto& part : chest.partsCounts)
        parts.push_back(ToJson(part));
    Json object = Json::object();
    object["Ident"] = chest.Ident;
    object["Tries"] = chest.Tries;
    object["Count"] = chest.Count;
    object["LastUpdateTime"] = chest.LastUpdateTime;
    object["partsCounts"] = std::move(parts);
    return object;
}

ChestData ChestDataFromJson(const Json& object) {
    ChestData chest;
    // Ident comes first, since the reads below put it into their texts.
    JsonFields::Assign(chest.Ident, JsonFields::ReadString(object, "Ident"));
    // Openings only ever add to the counters; a negative one (a first-start gift would count
    // as never opened) is mended to 0.
    JsonFields::Assign(chest.Tries, JsonFields::NotNegative(JsonFields::ReadInt(object, "Tries"),
                                                            "Tries of chest " + chest.Ident));
    JsonFields::Assign(chest.Count, JsonFields::NotNegative(JsonFields::ReadInt(object, "Count"),
                                                            "Count of chest " + chest.Ident));
    JsonFields::Assign(chest.LastUpdateTime, JsonFields::ReadUInt(object, "LastUpdateTime"));
    JsonFields::Assign(chest.partsCounts, JsonFields::ReadObjectArray<ChestPartCountData>(
                                              object, "partsCounts", [&chest](const Json& part) {
                                                  // The chest's identifier is handed down because a
                                                  // stored part doesn't name its chest.
                                                  return PartFromJson(part, chest.Ident);
                                              }));
    return chest;
}

}  // namespace vinto::core::Data::Dynamic::Chest
