/*
 * Answers the award contests straight from the general settings' JSON and turns share requests
 * into rows whose id comes from the store. The functions share no state, so everything they use
 * arrives as an argument. The award list is passed on as it stands: only CheckAwards looks at its
 * shape.
 */
#include "backend/gif_share_service.h"

#include <optional>

#include "backend/backend_store.h"
#include "backend/event_reply.h"

namespace backend {

using Json = nlohmann::json;

bool GifShareService::CheckAwards(const Json& awards, std::string& error) {
    if (!awards.is_array()) {
        error = "\"animatedGIFAwards\" is not a list";
        return false;
    }
    for (const Json& award : awards) {
        if (!award.is_object()) {
            error = "\"animatedGIFAwards\" holds an entry that is not an object";
            return false;
        }
        // The game reads a deadline of at most 64 characters; a longer one is no deadline there.
        auto deadline = award.find("deadline");
        // Counted in bytes: 64 pass, 65 are refused. A missing deadline, or one that is not a
        // text, passes.
        if (deadline != award.end() && deadline->is_string() && deadline->get<std::string>().size() > 64) {
            error = "\"animatedGIFAwards\" holds a \"deadline\" longer than 64 characters";
            return false;
        }
    }
    return true;
}

void GifShareService::AddDefaults(Json& generalSettings) {
    if (!generalSettings.is_object()) return;
    // A key that is present keeps its value, even null.
    if (!generalSettings.contains("animatedGIFAwards")) generalSettings["animatedGIFAwards"] = Json::array();
}

BackendReply GifShareService::AwardsInfo(const Json& generalSettings) {
    // Settings that are not an object give end() too, so the one comparison below covers both
    // cases with an empty list.
    auto awards =
        generalSettings.is_object() ? generalSettings.find("animatedGIFAwards") : generalSettings.end();
    return Script({{"animatedGIFAwards", awards != generalSettings.end() ? *awards : Json::array()}});
}

BackendReply GifShareService::ShareId(BackendStore& store, const BackendLimits& limits,
                                      const std::string& player, const Json& request, int64_t now) {
    GifShareRow row;
    row.player = player;
    row.amoebaNames = StringOf(request, "amoebaNames");
    row.firstLaunch = StringOf(request, "firstLaunch");
    // Both length checks come before the store is called, so a refused request takes no id.
    if (row.amoebaNames.size() > limits.maxTextBytes) return EventError("amoebaNames", "TOO_LONG");
    if (row.firstLaunch.size() > 64) return EventError("firstLaunch", "TOO_LONG");
    // A missing, fractional or text value counts as 0; negative whole numbers are kept.
    row.version = IntOf(request, "animatedGIFShareVersion").value_or(0);
    row.numberOfLaunches = IntOf(request, "numberOfLaunches").value_or(0);
    row.numberOfUniqueDayLaunches = IntOf(request, "numberOfUniqueDayLaunches").value_or(0);
    row.created = now;
    std::optional<int64_t> id = store.AddGifShare(row);
    if (!id) return EventError("server", "UPDATE_FAILED");
    return Script({{"shareid", *id}});
}

}  // namespace backend
