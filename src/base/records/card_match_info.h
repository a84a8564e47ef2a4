#pragma once
// The saved state of one card match board: the chosen difficulty level. Its version code stays 0.

#include <cstdint>
#include <string_view>

struct CardMatchInfo {
    static constexpr std::string_view RecordClassName = "CardMatchItem+CardMatchInfo";

    int32_t versionCode = 0;
    int32_t difficultyLevel = 1;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("difficultyLevel", difficultyLevel);
    }
};
