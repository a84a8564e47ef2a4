/*
 * Fills in the default ad pacing of the general settings and counts the rewarded videos a player
 * reports. A report marks its request id and raises the counter in one transaction, so a failure
 * keeps neither and the same report can be sent again.
 */
#include "backend/advertising_service.h"

#include <optional>

#include "backend/backend_store.h"
#include "backend/event_reply.h"

namespace backend {

using Json = nlohmann::json;

namespace {
constexpr const char* rewardedVideosCounter = "rewarded_videos";
}

Json AdvertisingService::DefaultMiniGameAdvertisingSettings() {
    return {{"allowSkipAfter", 5},
            {"showInternalAdEveryN", 5},
            {"pointsForFirstAd", 100},
            {"pointsForSubsequentAd", 100},
            {"miniGames", Json::array()}};
}

// A pacing block that is present is kept whole: keys it lacks are not filled in.
void AdvertisingService::AddDefaults(Json& generalSettings) {
    if (!generalSettings.is_object()) return;
    if (!generalSettings.contains("miniGameAdvertisingSettings"))
        generalSettings["miniGameAdvertisingSettings"] = DefaultMiniGameAdvertisingSettings();
}

BackendReply AdvertisingService::RegisterRewardedVideo(BackendStore& store, const std::string& player,
                                                       const Json& request, int64_t now) {
    const std::optional<int64_t> coins = IntOf(request, "coins");
    if (!coins || *coins < 0) return EventError("coins", "INVALID");
    if (StringOf(request, "date").size() > 64 || StringOf(request, "platform").size() > 64)
        return EventError("date", "TOO_LONG");
    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    bool apply = true;
    const std::string requestId = StringOf(request, "requestId");
    // Without an id a repeat cannot be told from a new report, so each one counts.
    if (!requestId.empty()) {
        auto fresh = store.MarkRequestApplied(player, requestId, now);
        if (!fresh) {
            store.Rollback();
            return EventError("server", "UNAVAILABLE");
        }
        // False for an id applied before: the counter stays, yet the answer is still success.
        apply = *fresh;
    }
    if ((apply && !store.NextNumber(player, rewardedVideosCounter)) || !store.Commit()) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    return Script();
}

int64_t AdvertisingService::RewardedVideos(BackendStore& store, const std::string& player) {
    return store.CounterValue(player, rewardedVideosCounter).value_or(0);
}

}  // namespace backend
