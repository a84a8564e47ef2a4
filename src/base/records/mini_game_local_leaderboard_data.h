#pragma once
// A mini game's best scores kept on the device ("leaderboards"/<leaderboard game id>.dat, never
// uploaded), so that records show without the backend: at most one entry per full leaderboard id
// ("<game>.levelID.<level key>").

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MiniGame {

struct MiniGameLocalLeaderboardData {
    static constexpr std::string_view RecordClassName = "MiniGame.MiniGameLocalLeaderboardData";

    struct SingleEntry {
        static constexpr std::string_view RecordClassName =
            "MiniGame.MiniGameLocalLeaderboardData+SingleEntry";

        std::string leaderboardID;
        int64_t longLeaderboardScore = 0;
        double doubleLeaderboardScore = 0;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("leaderboardID", leaderboardID);
            v.Field("longLeaderboardScore", longLeaderboardScore);
            v.Field("doubleLeaderboardScore", doubleLeaderboardScore);
        }
    };

    int32_t versionCode = 0;
    std::vector<SingleEntry> entries;

    // The score becomes the entry's (made when missing); with useMaxValue the larger one stays.
    void AddScore(std::string_view leaderboardID, int64_t score, bool useMaxValue) {
        SingleEntry& entry = Entry(leaderboardID, score, 0);
        entry.longLeaderboardScore = useMaxValue ? std::max(entry.longLeaderboardScore, score) : score;
    }
    void AddScore(std::string_view leaderboardID, double score, bool useMaxValue) {
        SingleEntry& entry = Entry(leaderboardID, 0, score);
        entry.doubleLeaderboardScore = useMaxValue ? std::max(entry.doubleLeaderboardScore, score) : score;
    }
    const SingleEntry* GetEntry(std::string_view leaderboardID) const {
        for (const SingleEntry& entry : entries)
            if (entry.leaderboardID == leaderboardID) return &entry;
        return nullptr;
    }
    int64_t GetLongScore(std::string_view leaderboardID) const {
        const SingleEntry* entry = GetEntry(leaderboardID);
        return entry ? entry->longLeaderboardScore : 0;
    }
    double GetDoubleScore(std::string_view leaderboardID) const {
        const SingleEntry* entry = GetEntry(leaderboardID);
        return entry ? entry->doubleLeaderboardScore : 0;
    }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("entries", entries);
    }

private:
    SingleEntry& Entry(std::string_view leaderboardID, int64_t longScore, double doubleScore) {
        for (SingleEntry& entry : entries)
            if (entry.leaderboardID == leaderboardID) return entry;
        entries.push_back({std::string(leaderboardID), longScore, doubleScore});
        return entries.back();
    }
};

}  // namespace MiniGame
