/*
 * Sends a named event through the backend client, or posts an error reply when there is none, and
 * builds the mini games' score event.
 */
#include "base/online_events/log_event_requests.h"

#include "base/online_events/brick_client_manager.h"
#include "engine/services/services.h"

void LogEventRequest::Send(std::function<void(const BackendEventResponse&)> done) const {
    if (BrickClientManager* client = BrickClientManager::Manager()) {
        client->SendEvent(request_, durable_, std::move(done));
        return;
    }
    engine::Services::Get().mainThread().Post([done = std::move(done)] {
        BackendEventResponse reply;
        reply.HasErrors = true;
        reply.Errors = {{"error", "No backend client"}};
        if (done) done(reply);
    });
}

std::optional<LogEventRequest> LogEventRequest::ScoreEvent(const std::string& leaderboardGameId) {
    if (leaderboardGameId.empty()) return std::nullopt;
    // An id of "StupidFish" gives the event "SubmitStupidFishScore"; the empty id was turned away
    // above, so "SubmitScore" cannot arise.
    LogEventRequest request("Submit" + leaderboardGameId + "Score");
    request.SetDurable(true);
    return request;
}
