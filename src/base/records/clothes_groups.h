#pragma once
// The clothes groups in force ("clothes"/"clothesgroups.dat", never uploaded): each group fixes
// the wearing and drawing order of its clothes, how many of them one amoeba wears at once, and
// whether they are body skins drawn into the skin or accessories placed on the head.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct ClothesGroups {
    static constexpr std::string_view RecordClassName = "ClothesManager+ClothesGroups";

    struct ClothesGroupInfo {
        static constexpr std::string_view RecordClassName = "ClothesManager+ClothesGroups+ClothesGroupInfo";

        int32_t versionCode = 1;
        std::string groupId;
        int32_t order = 0;
        int32_t max = -1;  // negative: no limit
        bool isBodyTexture = false;

        // Reads the keys in order; a missing key is logged and keeps its default.
        void ParseData(const nlohmann::json& data);

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("versionCode", versionCode);
            v.Field("groupId", groupId);
            v.Field("order", order);
            v.Field("max", max);
            v.Field("isBodyTexture", isBodyTexture);
        }
    };

    int32_t versionCode = 1;
    int32_t clothesGroupsVersion = 0;
    std::vector<ClothesGroupInfo> groups;

    // Reads a groups object ("clothesGroupsVersion", "groups"); always true.
    bool ParseData(const nlohmann::json& data);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("clothesGroupsVersion", clothesGroupsVersion);
        v.Field("groups", groups);
    }
};
