#pragma once
// The 2048 board's records: the size chosen on one owned board (its item state, on this device
// only) and the best score of each size for the account ("userinfo"/"2048.dat"). Neither record
// ever sets its versionCode, which stays 0.

#include <cstdint>
#include <string_view>
#include <vector>

struct Two048HighScoreEntry {
    static constexpr std::string_view RecordClassName = "Two048Item+HighScoreEntry";

    int32_t versionCode = 0;
    int32_t dim = 0;
    int32_t score = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("dim", dim);
        v.Field("score", score);
    }
};

struct Two048HighScores {
    static constexpr std::string_view RecordClassName = "Two048Item+HighScores";

    int32_t versionCode = 0;
    std::vector<Two048HighScoreEntry> highScoreEntries;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("highScoreEntries", highScoreEntries);
    }
};

struct Two048ItemState {
    static constexpr std::string_view RecordClassName = "Two048Item+Two048ItemState";

    int32_t versionCode = 0;
    int32_t selectedDim = 4;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("selectedDim", selectedDim);
    }
};
