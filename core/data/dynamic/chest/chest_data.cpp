#include "core/data/dynamic/chest/chest_data.hpp"

namespace vinto::core::Data::Dynamic::Chest {
namespace {

Json ToJson(const ChestPartCountData& part) {
    Json object = Json::object();
    object["Ident"] = part.Ident;
    object["Count"] = part.Count;
    return object;
}

ChestPartCountData PartFromJson(const Json& object) {
    ChestPartCountData part;
    JsonFields::Assign(part.Ident, JsonFields::ReadString(object, "Ident"));
    JsonFields::Assign(part.Count, JsonFields::ReadInt(object, "Count"));
    return part;
}

}  // namespace

std::string PartIdent(Static::Chest::ChestPartItemType type, std::string_view ident) {
    std::string result(Static::Chest::ToString(type));
    result += '_';
    result += ident;
    return result;
}

Json ToJson(const ChestData& chest) {
    Json parts = Json::array();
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
    JsonFields::Assign(chest.Ident, JsonFields::ReadString(object, "Ident"));
    JsonFields::Assign(chest.Tries, JsonFields::ReadInt(object, "Tries"));
    JsonFields::Assign(chest.Count, JsonFields::ReadInt(object, "Count"));
    JsonFields::Assign(chest.LastUpdateTime, JsonFields::ReadUInt(object, "LastUpdateTime"));
    JsonFields::Assign(chest.partsCounts, JsonFields::ReadObjectArray<ChestPartCountData>(
                                              object, "partsCounts", PartFromJson));
    return chest;
}

}  // namespace vinto::core::Data::Dynamic::Chest
