#pragma once
// The backend's side of the game's ads: the mini games' ad pacing the general settings carry
// ("miniGameAdvertisingSettings"; a settings file without it answers the defaults below), and the
// record of each rewarded video the game reports ("RegisterRewardedVideoSuccess"), kept once per
// request however often a durable request is sent again. The coins themselves arrive as free
// coins of the reason "RewardedVideo".

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;
struct BackendReply;

struct AdvertisingService {
    static nlohmann::json DefaultMiniGameAdvertisingSettings();
    // Adds the defaults to general settings that name no pacing of their own.
    static void AddDefaults(nlohmann::json& generalSettings);
    // The rewarded-video report ("RegisterRewardedVideoSuccess").
    static BackendReply RegisterRewardedVideo(BackendStore& store, const std::string& player,
                                              const nlohmann::json& request, int64_t now);
    // How many rewarded videos the player has reported.
    static int64_t RewardedVideos(BackendStore& store, const std::string& player);
};

}  // namespace backend
