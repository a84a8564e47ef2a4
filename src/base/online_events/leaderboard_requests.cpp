#include "base/online_events/leaderboard_requests.h"

#include "engine/services/services.h"

namespace {

nlohmann::json NotAnswered() {
    return {{"error", "Leaderboards are not available"}};
}

}  // namespace

// Minimal form: answered with an error until the backend serves leaderboards.
void LeaderboardDataRequest::Send(std::function<void(const LeaderboardDataResponse&)> done) const {
    engine::Services::Get().mainThread().Post([done = std::move(done)] {
        LeaderboardDataResponse reply;
        reply.HasErrors = true;
        reply.Errors = NotAnswered();
        if (done) done(reply);
    });
}

void GetLeaderboardEntriesRequest::Send(std::function<void(const BackendEventResponse&)> done) const {
    engine::Services::Get().mainThread().Post([done = std::move(done)] {
        BackendEventResponse reply;
        reply.HasErrors = true;
        reply.Errors = NotAnswered();
        if (done) done(reply);
    });
}
