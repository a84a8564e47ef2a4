// The two leaderboard requests and the mini games' durable score events, through the backend
// client to the in-process backend.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/online_events/brick_client_manager.h"
#include "base/online_events/leaderboard_requests.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// No transport is set on the client, so its requests go to the in-process backend and no server
// has to be started.
class LeaderboardRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        // The login gets no callback; its success is seen by stepping until `IsAuthenticated`
        // holds.
        client->DeviceAuthentication("Ann", Json::object(), {});
        ASSERT_TRUE(StepUntil([&] { return client->IsAuthenticated(); }));
    }
    void TearDown() override { engine::Preferences::ResetForTests(); }
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The `true` makes the event a durable one, kept until it is answered. Waiting for the answer
    // keeps the rounds in order and settles each before the leaderboard is asked.
    void SubmitRound(int score, int coins, const std::string& duration) {
        bool answered = false;
        client->SendEvent({{"eventKey", "SubmitStupidFishScore"},
                           {"levelID", "hard"},
                           {"score", score},
                           {"coins", coins},
                           {"duration", duration}},
                          true, [&](const BackendEventResponse&) { answered = true; });
        ASSERT_TRUE(StepUntil([&] { return answered; }));
    }

    engine_test::HeadlessEngine game;
    BrickClientManager* client = nullptr;
};

TEST_F(LeaderboardRequestsTest, AnOverLimitRoundIsDeliveredButUnlistedAndTheBestIsRanked) {
    SubmitRound(20, 4, "44.25");
    // Vevidi Zaru's 50 points in 10 s are refused: answered, so no longer owed.
    SubmitRound(50, 0, "10");
    EXPECT_EQ(client->durableCount(), 0u);

    // Empty until the reply comes, so the optional is also the sign that it has arrived. It is
    // declared outside the request because the callback runs during later steps.
    std::optional<LeaderboardDataResponse> rows;
    LeaderboardDataRequest()
        .SetLeaderboardShortCode("StupidFish.levelID.hard")
        .SetEntryCount(100)
        .SetSocial(false)
        .SetDontErrorOnNotSocial(true)
        .Send([&](const LeaderboardDataResponse& reply) { rows = reply; });
    ASSERT_TRUE(StepUntil([&] { return rows.has_value(); }));
    ASSERT_FALSE(rows->HasErrors) << rows->Errors.dump();
    // One row for two rounds: had the refused round counted, the score below would be 50 and not
    // 20.
    ASSERT_EQ(rows->Data.size(), 1u);
    EXPECT_EQ(rows->Data[0].Rank, 1);
    EXPECT_EQ(rows->Data[0].UserId, client->userId());
    EXPECT_EQ(rows->Data[0].UserName, "Ann");
    EXPECT_EQ(rows->Data[0].ScriptData["score"], 20);

    std::optional<BackendEventResponse> mine;
    GetLeaderboardEntriesRequest()
        .SetLeaderboards({"StupidFish.levelID.hard", "StupidFish.levelID.easy"})
        .SetSocial(true)
        .Send([&](const BackendEventResponse& reply) { mine = reply; });
    ASSERT_TRUE(StepUntil([&] { return mine.has_value(); }));
    ASSERT_FALSE(mine->HasErrors) << mine->Errors.dump();
    // The reply is keyed by the leaderboards' short codes. A board on which the player has no
    // score, such as the easy one here, is left out altogether.
    EXPECT_EQ(mine->ScriptData["StupidFish.levelID.hard"]["rank"], 1);
    EXPECT_EQ(mine->ScriptData["StupidFish.levelID.hard"]["score"], 20);
    EXPECT_FALSE(mine->ScriptData.contains("StupidFish.levelID.easy"));
}

TEST_F(LeaderboardRequestsTest, AFriendsListOfAPlayerWithoutASocialAccountIsAnErrorUnlessAskedNotTo) {
    std::optional<LeaderboardDataResponse> reply;
    // `SetDontErrorOnNotSocial` is not called, unlike in the test above. The player logged in by
    // device alone, so asking for friends must give an error and no rows, not an empty list that
    // looks like success.
    LeaderboardDataRequest()
        .SetLeaderboardShortCode("Doduvavere.levelID.easy")
        .SetEntryCount(100)
        .SetSocial(true)
        .Send([&](const LeaderboardDataResponse& r) { reply = r; });
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->HasErrors);
    EXPECT_TRUE(reply->Data.empty());
}

}  // namespace
