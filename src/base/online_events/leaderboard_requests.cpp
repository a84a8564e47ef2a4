/*
 * Sends the two leaderboard requests through the backend client and turns what comes back into the
 * caller's reply. Each Send builds a JSON body from its fields and passes a callback that holds
 * `done` but not the request, so the request object may be gone when the answer comes. The row
 * request checks the reply's shape and copies it into typed rows; the entries request passes the
 * event on unchanged.
 */
#include "base/online_events/leaderboard_requests.h"

#include "base/online_events/brick_client_manager.h"
#include "engine/services/services.h"

namespace {

// Without the backend client the reply is an error, in a later frame like any other.
template <class Reply>
void NoClient(std::function<void(const Reply&)> done) {
    engine::Services::Get().mainThread().Post([done = std::move(done)] {
        Reply reply;
        reply.HasErrors = true;
        reply.Errors = {{"error", "No backend"}};
        if (done) done(reply);
    });
}

}  // namespace

void LeaderboardDataRequest::Send(std::function<void(const LeaderboardDataResponse&)> done) const {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return NoClient(std::move(done));
    nlohmann::json body = {{"leaderboardShortCode", shortCode_},
                           {"entryCount", entryCount_},
                           {"social", social_},
                           {"dontErrorOnNotSocial", dontErrorOnNotSocial_}};
    client->LeaderboardRequest(
        BrickClientManager::leaderboardDataPath, body,
        [done = std::move(done)](const BackendEventResponse& event, const nlohmann::json& reply) {
            LeaderboardDataResponse response;
            response.HasErrors = event.HasErrors;
            response.Errors = event.Errors;
            // Only an object has members to find; for any other reply end() stands for "no rows",
            // so the next test covers both cases.
            auto rows = reply.is_object() ? reply.find("data") : reply.end();
            // The end() test comes first because an end iterator must not be dereferenced. An
            // error from the backend keeps its own Errors and is not replaced by MISSING.
            if (!response.HasErrors && (rows == reply.end() || !rows->is_array())) {
                response.HasErrors = true;
                response.Errors = {{"data", "MISSING"}};
            }
            if (!response.HasErrors)
                for (const nlohmann::json& row : *rows) {
                    // Such a row is dropped, so Data can be shorter than the list received; a row
                    // with an unusable field is kept, with that field at its default.
                    if (!row.is_object()) continue;
                    LeaderboardDataRow out;
                    // A rank sent as 3.0 or "3" is not a JSON integer and leaves Rank empty.
                    if (auto rank = row.find("rank"); rank != row.end() && rank->is_number_integer())
                        out.Rank = rank->get<int64_t>();
                    if (auto name = row.find("userName"); name != row.end() && name->is_string())
                        out.UserName = name->get<std::string>();
                    if (auto id = row.find("userId"); id != row.end() && id->is_string())
                        out.UserId = id->get<std::string>();
                    if (auto data = row.find("scriptData"); data != row.end() && data->is_object())
                        out.ScriptData = *data;
                    response.Data.push_back(std::move(out));
                }
            if (done) done(response);
        });
}

void GetLeaderboardEntriesRequest::Send(std::function<void(const BackendEventResponse&)> done) const {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return NoClient(std::move(done));
    nlohmann::json body = {{"leaderboards", leaderboards_}, {"social", social_}};
    client->LeaderboardRequest(
        BrickClientManager::leaderboardEntriesPath, body,
        [done = std::move(done)](const BackendEventResponse& event, const nlohmann::json&) {
            if (done) done(event);
        });
}
