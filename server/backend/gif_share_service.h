#pragma once
// The backend's side of the game's animated GIFs: the award contests the settings file lists
// under "animatedGIFAwards" (a list of objects with "title", "shareMessage", "instructions",
// "deadline", "coins" and "numWinners"; none without it), sent with the general settings and
// on their own ("GetAnimatedGIFAwardsInfo"), and the share ids ("GetAnimatedGIFShareID"): each
// request gets a new id, higher than any before over all players, kept with the amoeba names
// and the launch counts it came with.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;
struct BackendReply;
struct BackendLimits;

struct GifShareService {
    // Checks the settings file's award list; false (with the error) when it is not a list of
    // objects, or an award's "deadline" is a text longer than 64 characters.
    static bool CheckAwards(const nlohmann::json& awards, std::string& error);
    // Adds an empty award list to general settings that name none.
    static void AddDefaults(nlohmann::json& generalSettings);
    // The award contests of the general settings ("GetAnimatedGIFAwardsInfo").
    static BackendReply AwardsInfo(const nlohmann::json& generalSettings);
    // A new share id ("GetAnimatedGIFShareID").
    static BackendReply ShareId(BackendStore& store, const BackendLimits& limits, const std::string& player,
                                const nlohmann::json& request, int64_t now);
};

}  // namespace backend
