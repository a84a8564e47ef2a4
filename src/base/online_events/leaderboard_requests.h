#pragma once
// The backend's two leaderboard requests. They are not named events: one reads rows of a
// leaderboard, the other the player's own entries in a list of leaderboards.
//
//   GetLeaderboardEntriesRequest().SetLeaderboards({"StupidFish.levelID.easy"}).Send(reply);
//
// Both go through the backend client (BrickClientManager) and answer on the main thread, in a
// later frame; without the client the reply is an error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"

// One row of a leaderboard; `ScriptData` holds the row's "score".
struct LeaderboardDataRow {
    std::optional<int64_t> Rank;
    std::string UserName;
    std::string UserId;
    nlohmann::json ScriptData = nlohmann::json::object();
};

struct LeaderboardDataResponse {
    bool HasErrors = false;
    nlohmann::json Errors = nlohmann::json::object();
    std::vector<LeaderboardDataRow> Data;
};

// Rows of one leaderboard: all players, or only the player's friends.
class LeaderboardDataRequest {
public:
    LeaderboardDataRequest& SetLeaderboardShortCode(std::string shortCode) {
        shortCode_ = std::move(shortCode);
        return *this;
    }
    LeaderboardDataRequest& SetEntryCount(int count) {
        entryCount_ = count;
        return *this;
    }
    LeaderboardDataRequest& SetSocial(bool friendsOnly) {
        social_ = friendsOnly;
        return *this;
    }
    // A player without a social account gets an empty list rather than an error.
    LeaderboardDataRequest& SetDontErrorOnNotSocial(bool dontError) {
        dontErrorOnNotSocial_ = dontError;
        return *this;
    }

    const std::string& shortCode() const { return shortCode_; }
    int entryCount() const { return entryCount_; }
    bool social() const { return social_; }
    bool dontErrorOnNotSocial() const { return dontErrorOnNotSocial_; }

    void Send(std::function<void(const LeaderboardDataResponse&)> done) const;

private:
    std::string shortCode_;
    int entryCount_ = 0;
    bool social_ = false;
    bool dontErrorOnNotSocial_ = false;
};

// The player's own entries: the reply's `ScriptData` holds one object per leaderboard in which
// the player has an entry, keyed by the leaderboard id, with "score" and "rank".
class GetLeaderboardEntriesRequest {
public:
    GetLeaderboardEntriesRequest& SetLeaderboards(std::vector<std::string> ids) {
        leaderboards_ = std::move(ids);
        return *this;
    }
    GetLeaderboardEntriesRequest& SetSocial(bool friendsOnly) {
        social_ = friendsOnly;
        return *this;
    }

    const std::vector<std::string>& leaderboards() const { return leaderboards_; }
    bool social() const { return social_; }

    void Send(std::function<void(const BackendEventResponse&)> done) const;

private:
    std::vector<std::string> leaderboards_;
    bool social_ = false;
};
