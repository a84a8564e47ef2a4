#pragma once
// The amoeba groups made for babysitting a friend's amoebas, saved per account as
// userinfo/babysitgroups.dat and never uploaded: their amoebas are the friends', not the player's.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/guid.h"

struct BabysitGroupsInfo {
    static constexpr std::string_view RecordClassName = "FriendBabysitting+BabysitGroupsInfo";

    int32_t versionCode = 1;
    std::vector<engine::Guid> groups;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("groups", groups);
    }
};
