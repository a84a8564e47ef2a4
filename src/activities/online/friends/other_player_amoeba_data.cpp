/*
 * Fills one player's result object from a backend reply: Populate sends the request, ReadReply
 * turns the script data into the amoeba list and the babysitting limits, and the caller's callback
 * then gets the object. An error reply sets the failure flag and skips the reading. A reply that
 * lacks parts is read as far as it goes, so those fields keep their defaults.
 */
#include "activities/online/friends/other_player_amoeba_data.h"

#include "activities/online/backend_dates.h"
#include "base/online_events/log_event_requests.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"

using Json = nlohmann::json;

void OtherPlayerAmoebaData::Populate(Callback callback) {
    loadingFailed_ = false;
    LogEventRequest_GetPlayerAmoebaInfoWithBabysitting request;
    request.Set_targetPlayerId(playerId_);
    // The request's handler holds this reference, so the object outlives a caller that lets go of
    // it early. shared_from_this needs the object to be owned by a shared_ptr already; otherwise
    // it throws.
    std::shared_ptr<OtherPlayerAmoebaData> self = shared_from_this();
    request.Send([self, callback](const BackendEventResponse& reply) {
        if (reply.HasErrors) {
            engine::Log::Error("Error getting player amoeba info: " + engine::JsonUtil::ToText(reply.Errors));
            self->loadingFailed_ = true;
        } else {
            self->ReadReply(reply.ScriptData);
        }
        // Runs after both branches, so the caller hears of failures too and has to ask
        // LoadingFailed().
        if (callback) callback(*self);
    });
}

void OtherPlayerAmoebaData::ReadReply(const Json& scriptData) {
    const Json* success = engine::JsonUtil::GetObject(scriptData, "info-success");
    // The failure flag stays false here: such a reply looks like a player without amoebas.
    if (!success) return;
    if (const Json* list = engine::JsonUtil::GetArray(*success, "amoebaInfo"))
        for (const Json& item : *list) {
            AmoebaInfo info;
            auto amoeba = engine::Guid::Parse(engine::JsonUtil::GetString(item, "amoebaGUID").value_or(""));
            auto group = engine::Guid::Parse(engine::JsonUtil::GetString(item, "groupGUID").value_or(""));
            auto born = ParseBackendDate(engine::JsonUtil::GetString(item, "dateOfBirth").value_or(""));
            // One unusable amoeba is logged and skipped, and the rest of the list is still read.
            if (!amoeba || !group || !born) {
                engine::Log::Error(
                    "Exception populating other player's amoeba data: an amoeba without its GUID, group or "
                    "birth");
                continue;
            }
            info.amoebaGUID = *amoeba;
            info.groupGUID = *group;
            info.dateOfBirth = *born;
            info.name = engine::JsonUtil::GetString(item, "name").value_or("");
            info.snapshotUploadId = engine::JsonUtil::GetString(item, "snapshotUploadId").value_or("");
            info.playerId = playerId_;
            info.giverAwardedBabysit =
                static_cast<int32_t>(engine::JsonUtil::GetInt(item, "giverAwardedBabysit").value_or(0));
            info.receiverAwardedBabysit =
                static_cast<int32_t>(engine::JsonUtil::GetInt(item, "receiverAwardedBabysit").value_or(0));
            const Json* color = engine::JsonUtil::GetArray(item, "bodyColor");
            // Needs at least three numbers and ignores further ones: [0.2, 0.5, 0.1, 0.3] gives
            // alpha 1, not 0.3. Otherwise the colour stays at its default, with alpha 0.
            if (color && color->size() >= 3 && (*color)[0].is_number() && (*color)[1].is_number() &&
                (*color)[2].is_number())
                info.bodyColor = engine::Color((*color)[0].get<float>(), (*color)[1].get<float>(),
                                               (*color)[2].get<float>(), 1.0f);
            info.lastActiveTime =
                ParseBackendDate(engine::JsonUtil::GetString(item, "lastActiveTime").value_or(""))
                    .value_or(engine::DateTime::MinValue());
            amoebaInfo.push_back(std::move(info));
        }
    // Read after the list, so a reply without limits still leaves the amoebas filled in and both
    // limits unchanged.
    const Json* limits = engine::JsonUtil::GetObject(*success, "currentPlayerBabysitInfo");
    if (!limits) {
        engine::Log::Error("Could not get currentPlayerBabysitInfo");
        return;
    }
    maxGivingAwardedBabysits =
        static_cast<int32_t>(engine::JsonUtil::GetInt(*limits, "maxGivingBabysits").value_or(0));
    maxReceivingAwardedBabysits =
        static_cast<int32_t>(engine::JsonUtil::GetInt(*limits, "maxReceivingBabysits").value_or(0));
}
