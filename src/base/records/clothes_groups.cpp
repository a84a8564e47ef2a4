/*
 * Fills the clothes groups from parsed JSON, keeping what can be read and logging problems instead
 * of letting a parsing error out. ClothesGroups::ParseData walks the list and hands each entry to
 * ClothesGroupInfo::ParseData, which reads one group's keys. Both catch their own exceptions, so
 * the outcome shows in the log and in the fields, not in the return value.
 */
#include "base/records/clothes_groups.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace {

// The value when it is a whole number, else the fallback.
int32_t IntegerOr(const nlohmann::json& value, int32_t fallback) {
    return value.is_number_integer() ? value.get<int32_t>() : fallback;
}

}  // namespace

// A key that is present with the wrong type is not logged: it takes the fallback, so "max": "3"
// gives -1, no limit, and "order": 2.0 gives 0.
void ClothesGroups::ClothesGroupInfo::ParseData(const nlohmann::json& data) {
    try {
        const std::string text = data.dump();
        if (auto id = data.find("groupId"); id != data.end())
            groupId = id->is_string() ? id->get<std::string>() : std::string();
        else
            engine::Log::Error("groupId does not exist in ClothesGroupInfo: " + text);
        if (auto value = data.find("order"); value != data.end())
            order = IntegerOr(*value, 0);
        else
            engine::Log::Error("order does not exist in ClothesGroupInfo: " + text);
        if (auto value = data.find("max"); value != data.end())
            max = IntegerOr(*value, -1);
        else
            engine::Log::Error("max does not exist in ClothesGroupInfo: " + text);
        if (auto value = data.find("isBodyTexture"); value != data.end())
            isBodyTexture = value->is_boolean() && value->get<bool>();
        else
            engine::Log::Error("isBodyTexture does not exist in ClothesGroupInfo: " + text);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing ClothesGroupInfo: ") + error.what());
    }
}

bool ClothesGroups::ParseData(const nlohmann::json& data) {
    try {
        if (!data.is_object()) throw std::runtime_error("the groups are not an object");
        if (auto version = data.find("clothesGroupsVersion"); version != data.end())
            clothesGroupsVersion = IntegerOr(*version, 0);
        else
            engine::Log::Error("No version in ClothesGroup data");
        // Cleared only once the data is known to be an object, so other input leaves the earlier
        // groups in place. From here a bad entry stops the loop but keeps the groups before it: an
        // object, a number and an object leave one group.
        groups.clear();
        if (auto list = data.find("groups"); list != data.end()) {
            if (!list->is_array()) throw std::runtime_error("\"groups\" is not an array");
            for (const nlohmann::json& entry : *list) {
                if (!entry.is_object()) throw std::runtime_error("a group is not an object");
                ClothesGroupInfo group;
                group.ParseData(entry);
                groups.push_back(std::move(group));
            }
        } else {
            engine::Log::Error("No groupInfo in ClothesGroup data");
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing ClothesGroups data: ") + error.what());
    }
    engine::Log::Info("Parsed ClothesGroups data with " + std::to_string(groups.size()) + " group(s)");
    return true;
}
