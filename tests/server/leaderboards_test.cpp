// The mini games' score events and leaderboards, and their coin awards, over the backend's
// handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "backend/backend_service.h"
#include "backend/leaderboard_service.h"
#include "backend_client.h"

namespace {

using Json = nlohmann::json;

// Goes to both the test client and the backend in SetUp; social logins signed with one key and
// checked with another would be refused.
const std::string kKey = "a signing key for the leaderboard tests";

// Each call names a new file, so a test's leaderboards start empty and no rows from an earlier
// test disturb its ranks.
std::string TempDatabase() {
    static int counter = 0;
    auto path =
        std::filesystem::temp_directory_path() /
        ("zindelo-leaderboards-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite");
    std::filesystem::remove(path);
    return path.string();
}

// Score, coins and duration are Json and not numbers, so that tests can send text, fractions and
// negative values. The game's name becomes part of the event key: StupidFish gives
// SubmitStupidFishScore.
Json Round(const std::string& game, const std::string& level, Json score, Json coins, Json duration) {
    return {{"eventKey", "Submit" + game + "Score"},
            {"levelID", level},
            {"score", score},
            {"coins", coins},
            {"duration", duration}};
}

// The parameter names the store to run on. The client base brings the logins and the calls, which
// go to the service that SetUp opens.
class Leaderboards : public ::testing::TestWithParam<std::string>, protected backend_test::BackendClient {
protected:
    void SetUp() override {
        signingKey = kKey;
        settings.socialSigningKey = kKey;
        settings.socialNames = {{"20001", "Ann"}, {"20002", "Bob"}, {"20003", "Cid"}};
        settings.socialFriends = {{"20001", {"20002"}}, {"20002", {"20001"}}};
        // The backend reads the fixture's own time through this, so a test moves the clock by
        // adding to now, without sleeping.
        settings.clock = [this] { return now; };
        settings.log = [](const std::string&) {};
        std::string address = TempDatabase();
        if (GetParam() == "postgres") {
            const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
            // Skipping in SetUp keeps the test's body from running, so no test goes on without a
            // service.
            if (!postgres) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
            address = postgres;
        }
        std::string error;
        // The settings stay in the fixture after opening, so a test can change them and open
        // another service with the same clock, names and friends.
        service = backend::BackendService::Open(address, settings, error);
        ASSERT_TRUE(service) << error;
    }
    // With dontError set, a player without a social account who asks for friends gets a list and
    // not an error. The default count of 100 is far above the few players any test here creates.
    Json Top(const Login& who, const std::string& id, bool social, int count = 100, bool dontError = true) {
        return Call("/v1/leaderboard/data",
                    {{"leaderboardShortCode", id},
                     {"entryCount", count},
                     {"social", social},
                     {"dontErrorOnNotSocial", dontError}},
                    who.token);
    }
    // The answer is keyed by leaderboard id, and a board on which the player has no entry is left
    // out of it.
    Json Mine(const Login& who, const Json& ids, bool social) {
        return Call("/v1/leaderboard/entries", {{"leaderboards", ids}, {"social", social}}, who.token);
    }

    int64_t now = 1767225600;  // 2026-01-01
    backend::BackendSettings settings;
};

// The store's statements on both databases; the tests after it read leaderboards they expect empty,
// which a PostgreSQL database shared by the whole run does not keep.
using LeaderboardsOnEveryStore = Leaderboards;

TEST_P(LeaderboardsOnEveryStore, EachPlayersBestIsListedBestFirstWithRanks) {
    Login ann = Social("20001"), bob = Social("20002"), cid = Social("20003");
    ASSERT_FALSE(ann.token.empty());
    // A board is named by the game, the word levelID and the level, so each level of a game has
    // its own ranking.
    const std::string id = "StupidFish.levelID.easy";
    EXPECT_TRUE(Event(ann, Round("StupidFish", "easy", 30, 10, "70.5")).contains("scriptData"));
    // Time has to move between the rounds, because equal scores are ordered by when they were
    // made. Ann's 30 is at the start, and Cid's equal 30 comes 20 seconds later.
    now += 10;
    EXPECT_TRUE(Event(ann, Round("StupidFish", "easy", 12, 0, "30")).contains("scriptData"));
    now += 10;
    Json reply = Event(bob, Round("StupidFish", "easy", 40, 3, 90.25));
    ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
    EXPECT_EQ(reply["scriptData"]["score"], 40);
    Event(cid, Round("StupidFish", "easy", 30, 0, "100"));
    // Cid's round on another level must leave the easy board alone; it is read back below as rank
    // 1 on the hard one.
    Event(cid, Round("StupidFish", "hard", 5, 0, "100"));

    Json rows = Top(ann, id, false)["data"];
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    EXPECT_EQ(rows[0]["userName"], "Bob");
    EXPECT_EQ(rows[0]["userId"], bob.id);
    EXPECT_EQ(rows[0]["scriptData"]["score"], 40);
    EXPECT_EQ(rows[0]["rank"], 1);
    // Ann's 30 came first: the lower 12 afterwards does not replace it, and of equal scores the
    // earlier ranks above.
    EXPECT_EQ(rows[1]["userName"], "Ann");
    EXPECT_EQ(rows[1]["scriptData"]["score"], 30);
    EXPECT_EQ(rows[1]["rank"], 2);
    EXPECT_EQ(rows[2]["userName"], "Cid");
    EXPECT_EQ(rows[2]["rank"], 3);
    EXPECT_EQ(Top(ann, id, false, 2)["data"].size(), 2u);

    // Friends only: Ann and Bob are friends, Cid is no one's.
    Json friends = Top(ann, id, true)["data"];
    ASSERT_EQ(friends.size(), 2u) << friends.dump();
    EXPECT_EQ(friends[0]["userName"], "Bob");
    EXPECT_EQ(friends[1]["userName"], "Ann");
    EXPECT_EQ(Top(cid, id, true)["data"].size(), 1u);

    // Asks for three boards at once: one where Cid is third, one where Cid is alone and one
    // without a round by Cid.
    Json mine = Mine(cid, Json::array({id, "StupidFish.levelID.hard", "StupidFish.levelID.medium"}), false);
    ASSERT_TRUE(mine.contains("scriptData")) << mine.dump();
    EXPECT_EQ(mine["scriptData"][id]["score"], 30);
    EXPECT_EQ(mine["scriptData"][id]["rank"], 3);
    EXPECT_EQ(mine["scriptData"]["StupidFish.levelID.hard"]["rank"], 1);
    EXPECT_FALSE(mine["scriptData"].contains("StupidFish.levelID.medium")) << "no entry there";
    EXPECT_EQ(Mine(ann, Json::array({id}), true)["scriptData"][id]["rank"], 2);
}

TEST_P(Leaderboards, ARoundOutsideWhatTheGameGivesIsRefusedAndUnlisted) {
    Login ann = Social("20001");
    struct Case {
        const char* what;
        Json round;
    };
    // Each over-limit row is one past its limit, for a round of ten seconds unless noted: 10 / 2 +
    // 1 = 6, so 7 fails; 10 x 40 + 60 = 460, so 461 fails; 10 x 10 + 2 = 102, so 103 fails. The
    // coins work the same way: 400, 200 and 140 are the limits, and 401, 201 and 141 fail.
    const Case cases[] = {
        {"an unknown level", Round("StupidFish", "nightmare", 3, 0, "10")},
        {"a negative score", Round("InsectSquasher", "easy", -1, 0, "10")},
        {"negative coins", Round("InsectSquasher", "easy", 1, -1, "10")},
        {"a score that is no whole number", Round("InsectSquasher", "easy", 1.5, 0, "10")},
        {"a length that is no number", Round("InsectSquasher", "easy", 1, 0, "ten")},
        {"an endless length", Round("InsectSquasher", "easy", 1, 0, "inf")},
        {"no number", Round("InsectSquasher", "easy", 1, 0, "nan")},
        {"a negative length", Round("InsectSquasher", "easy", 1, 0, "-1")},
        {"a day long", Round("InsectSquasher", "easy", 1, 0, "86400")},
        // Vevidi Zaru: at most one point for each two seconds and one more.
        {"an over-limit score", Round("StupidFish", "easy", 7, 0, "10")},
        {"an over-limit score of the second fish game", Round("StupidFish2", "easy", 7, 0, "10")},
        // Doduvavere: at most 40 points a second and 60 more.
        {"an over-limit score of Doduvavere", Round("Doduvavere", "easy", 461, 0, "10")},
        // Zorev Oderudidu: a point per item, and its largest field holds 30, however long the round.
        {"an over-limit score of Zorev Oderudidu", Round("AlienOrganizer", "easy", 31, 0, "45")},
        {"an over-limit score of a long Zorev Oderudidu round",
         Round("AlienOrganizer", "hard", 31, 0, "4000")},
        // Dovora Rarezava: at most 10 points a second of the round and 2 more.
        {"an over-limit score of Dovora Rarezava", Round("InsectSquasher", "easy", 103, 0, "10")},
        {"an over-limit score of an instant Dovora Rarezava round",
         Round("InsectSquasher", "hard", 3, 0, "0")},
        // Twice maxCoins (200) x coinValue (1).
        {"over-limit coins", Round("StupidFish", "easy", 1, 401, "100")},
        {"over-limit coins of Veri vad Uveduz", Round("VeriVadUveduz", "easy", 1, 201, "100")},
        {"over-limit coins of Zorev Oderudidu", Round("AlienOrganizer", "easy", 1, 141, "100")},
    };
    for (const Case& c : cases) {
        // Calls the handler directly and not through Event, because the status has to be checked
        // along with the body.
        auto reply = service->Handle("/v1/event", ann.token, c.round.dump());
        // Answered, not failed: the game's durable queue counts it delivered.
        EXPECT_EQ(reply.status, 200) << c.what;
        EXPECT_TRUE(reply.body.contains("error")) << c.what << ": " << reply.body.dump();
    }
    // A refusal must also leave nothing behind. An error in the answer alone would not show that
    // the round was kept off the board.
    for (const char* id :
         {"StupidFish.levelID.easy", "StupidFish2.levelID.easy", "InsectSquasher.levelID.easy",
          "VeriVadUveduz.levelID.easy", "AlienOrganizer.levelID.easy"})
        EXPECT_TRUE(Top(ann, id, false)["data"].empty()) << id;
    EXPECT_TRUE(Mine(ann, Json::array({"StupidFish.levelID.easy"}), false)["scriptData"].empty());

    // The edges themselves pass.
    EXPECT_TRUE(Event(ann, Round("StupidFish", "easy", 6, 400, "10")).contains("scriptData"));
    // The coins are at their limit, and the length is half a second below the 86400 refused above,
    // so both edges are tried in one round.
    EXPECT_TRUE(Event(ann, Round("VeriVadUveduz", "easy", 1, 200, "86399.5")).contains("scriptData"));
    EXPECT_TRUE(Event(ann, Round("AlienOrganizer", "easy", 1, 140, "45")).contains("scriptData"));
    // Thirty points in no time at all pass, since this game's limit does not depend on the length
    // of the round.
    EXPECT_TRUE(Event(ann, Round("AlienOrganizer", "hard", 30, 0, "0")).contains("scriptData"));
    EXPECT_TRUE(Event(ann, Round("Doduvavere", "easy", 0, 0, "0")).contains("scriptData"));
    // Score and coins both sit exactly on their limits, 460 and 400, which shows that the limits
    // themselves are allowed.
    EXPECT_TRUE(Event(ann, Round("Doduvavere", "medium", 460, 400, "10")).contains("scriptData"));
    EXPECT_TRUE(Event(ann, Round("InsectSquasher", "medium", 102, 0, "10")).contains("scriptData"));
    EXPECT_TRUE(Event(ann, Round("InsectSquasher", "hard", 2, 0, "0")).contains("scriptData"));
    // The score of 6 is listed, and neither of the refused 3 on an unknown level nor the 7 has
    // taken its place.
    EXPECT_EQ(Top(ann, "StupidFish.levelID.easy", false)["data"][0]["scriptData"]["score"], 6);
}

TEST_P(Leaderboards, VeriVadUveduzScoresAPointPerTwoSecondsAndThreeMoreOnFiveLevels) {
    Login ann = Social("20001");
    // The limit is half the seconds plus 3: 10 seconds allow 8, an instant round 3, and 100
    // seconds 53. Grandmaster is refused with a single point because it is not one of the five
    // levels; easy, medium, hard, expert and master are.
    const struct {
        const char* level;
        int score;
        const char* duration;
        bool listed;
    } cases[] = {
        {"easy", 8, "10", true},     {"master", 8, "10", true},    {"master", 9, "10", false},
        {"medium", 3, "0", true},    {"hard", 4, "0", false},      {"grandmaster", 1, "10", false},
        {"expert", 53, "100", true}, {"expert", 54, "100", false},
    };
    for (const auto& c : cases) {
        const Json reply = Event(ann, Round("VeriVadUveduz", c.level, c.score, 0, c.duration));
        EXPECT_EQ(reply.contains("scriptData"), c.listed)
            << c.level << " " << c.score << " in " << c.duration;
    }
    // The 9 was refused after the 8 had been stored, so the board still shows 8.
    EXPECT_EQ(Top(ann, "VeriVadUveduz.levelID.master", false)["data"][0]["scriptData"]["score"], 8);
}

TEST_P(Leaderboards, TheCoinLimitFollowsTheGamesSettings) {
    // The limit becomes twice 10 coins at a value of 5, which is 100, so 101 is refused and 100
    // passes. The default would have allowed 400.
    settings.miniGameSettings = {
        {"StupidFish", {{"settingsVersion", 3}, {"maxCoins", 10}, {"coinValue", 5}}}};
    std::string error;
    // SetUp opened its service before these settings were there, so a new one is opened with them.
    // It has a new database, which is why Ann logs in only afterwards.
    service = backend::BackendService::Open(TempDatabase(), settings, error);
    ASSERT_TRUE(service) << error;
    Login ann = Social("20001");
    EXPECT_TRUE(Event(ann, Round("StupidFish", "easy", 1, 101, "10")).contains("error"));
    EXPECT_TRUE(Event(ann, Round("StupidFish", "easy", 1, 100, "10")).contains("scriptData"));
}

TEST_P(Leaderboards, ADurableRoundCountsOnce) {
    Login ann = Social("20001");
    Json round = Round("StupidFish", "easy", 5, 0, "20");
    // The id marks the second sending as the same round and not as another one with the same
    // score.
    round["requestId"] = "round-1";
    EXPECT_TRUE(Event(ann, round).contains("scriptData"));
    now += 5;
    Login bob = Social("20002");
    // Bob's equal score falls between Ann's round and its repeat. If the repeat gave Ann a new
    // time, Bob would be the earlier of the two and stand first.
    Event(bob, Round("StupidFish", "easy", 5, 0, "20"));
    now += 5;
    // The repeat is answered like the first sending and not with an error, so a sender that missed
    // the first answer can stop trying.
    EXPECT_TRUE(Event(ann, round).contains("scriptData"));
    EXPECT_EQ(Top(ann, "StupidFish.levelID.easy", false)["data"][0]["userName"], "Ann")
        << "the repeat left Ann's first time alone";
}

TEST_P(Leaderboards, APlayerWithoutFriendsSeesOnlyThemselvesOrAnError) {
    // A device login has no social account, and therefore no friends to list.
    Login device = Device('d');
    Event(device, Round("Doduvavere", "hard", 9, 0, "30"));
    Json rows = Top(device, "Doduvavere.levelID.hard", true)["data"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["userId"], device.id);
    // The same question with dontErrorOnNotSocial off gives an error in place of the player's own
    // row.
    EXPECT_TRUE(Top(device, "Doduvavere.levelID.hard", true, 100, false).contains("error"));
    EXPECT_EQ(service->Handle("/v1/leaderboard/data", "", Json{{"leaderboardShortCode", "x"}}.dump()).status,
              401);
}

TEST_P(Leaderboards, AGamesCoinsAreCappedPerRoundAndPerDay) {
    Login ann = Social("20001");
    // Returns the balance after the award and not the amount paid, so the checks below compare
    // running totals. An award that pays less than asked, or nothing, still has to be answered
    // with scriptData.
    auto award = [&](const char* reason, int64_t coins) {
        Json reply = Event(ann, {{"eventKey", "FreeCoins"}, {"Reason", reason}, {"NumberOfCoins", coins}});
        EXPECT_TRUE(reply.contains("scriptData")) << reply.dump();
        return reply.contains("scriptData") ? reply["scriptData"].value("NewNumberOfCoins", int64_t(-1)) : -1;
    };
    // There is no separate call for the balance, so one coin is awarded and taken off again to
    // find where Ann started. That coin counts towards the day's allowance too.
    const int64_t start = award("StupidFish", 1) - 1;
    // One round of Vevidi Zaru pays at most 400 coins.
    EXPECT_EQ(award("StupidFish", 1000), start + 1 + 400);
    int64_t balance = start + 401;
    // 401 coins are already paid, so 7599 remain of 8000. Eighteen rounds of 400 bring the total
    // to 7601, the nineteenth pays only the last 399, and the other eleven pay nothing.
    for (int round = 0; round < 30; ++round) balance = award("StupidFish", 400);
    // Twenty rounds' worth a day: 8,000 coins.
    EXPECT_EQ(balance, start + 8000);
    // Another game has its own allowance.
    EXPECT_EQ(award("InsectSquasher", 400), start + 8400);
    // A full day later the allowance starts again: 8400 so far and one more round of 400 make
    // 8800. The balance itself carries over into the new session.
    now += 86400;
    ann = Social("20001");  // the session of a day ago has ended
    EXPECT_EQ(award("StupidFish", 400), start + 8800) << "a new day";
}

// Both suites use the same fixture, but only this one is also run on PostgreSQL; the others expect
// empty boards and get a new SQLite file each.
INSTANTIATE_TEST_SUITE_P(Sqlite, LeaderboardsOnEveryStore, ::testing::Values("sqlite"));
// Without the environment variable that SetUp looks for, these runs are reported as skipped and
// not as failed.
INSTANTIATE_TEST_SUITE_P(Postgres, LeaderboardsOnEveryStore, ::testing::Values("postgres"));
INSTANTIATE_TEST_SUITE_P(Sqlite, Leaderboards, ::testing::Values("sqlite"));

// A file that cannot be opened gives an empty text and no error, so a caller has to check for that
// itself.
std::string FileText(const char* path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The server's score rules are the ones the build gathers from the games' folders, and a game
// planted in a folder of its own adds its leaderboard, its levels, its limit and its coins to them.
TEST(LeaderboardRules, AGamesFolderBringsItsLeaderboardItsLimitAndItsCoinsToTheServersRules) {
    using backend::LeaderboardService;
    const std::string gathered = FileText(ZINDELO_SCORE_RULES),
                      planted = FileText(ZINDELO_PLANTED_SCORE_RULES);
    // Without this check, a missing file and an empty built-in table would compare as equal and
    // the test would pass on nothing.
    ASSERT_FALSE(gathered.empty());
    // The table built into the server must match the gathered file byte for byte, so a stale build
    // shows up here.
    EXPECT_EQ(LeaderboardService::gameScoreRules, gathered);

    const auto rules = LeaderboardService::RulesOfTable(planted);
    // Exactly one more: a planted game that replaced another one would leave the number the same.
    ASSERT_EQ(rules.size(), LeaderboardService::Rules().size() + 1);
    for (const auto& [leaderboard, rule] : LeaderboardService::Rules()) {
        // Stops here if a board is missing, since at() below would throw and the failure would not
        // name the board.
        ASSERT_EQ(rules.count(leaderboard), 1u) << leaderboard;
        EXPECT_EQ(rules.at(leaderboard).levels, rule.levels) << leaderboard;
        EXPECT_EQ(rules.at(leaderboard).settingsName, rule.settingsName) << leaderboard;
        EXPECT_EQ(rules.at(leaderboard).scorePerSecond, rule.scorePerSecond) << leaderboard;
        EXPECT_EQ(rules.at(leaderboard).scoreAllowance, rule.scoreAllowance) << leaderboard;
        EXPECT_EQ(rules.at(leaderboard).roundCoins, rule.roundCoins) << leaderboard;
    }
    ASSERT_EQ(rules.count("PlantedGame"), 1u);
    const backend::MiniGameScoreRule& rule = rules.at("PlantedGame");
    EXPECT_EQ(rule.settingsName, "PlantedGame");
    EXPECT_EQ(rule.levels, (std::set<std::string>{"easy", "hard"}));
    EXPECT_DOUBLE_EQ(rule.scorePerSecond, 2);
    EXPECT_DOUBLE_EQ(rule.scoreAllowance, 5);
    using Coins = std::vector<std::pair<std::string, int64_t>>;
    // Each pair is a settings key with the number that holds when the settings leave it out. The
    // last is a fixed 20 that no setting changes.
    EXPECT_EQ(rule.roundCoins, (Coins{{"maxCoins", 50}, {"bonusCoins", 80}, {"", 20}}));

    std::vector<std::string> reasons = LeaderboardService::CoinReasons();
    reasons.push_back("PlantedGame");
    std::vector<std::string> plantedReasons = LeaderboardService::CoinReasonsOfTable(planted);
    // Only the set of reasons matters and not the order in which a table lists them, so both are
    // sorted before they are compared.
    std::sort(reasons.begin(), reasons.end());
    std::sort(plantedReasons.begin(), plantedReasons.end());
    EXPECT_EQ(plantedReasons, reasons);
}

// A round's coins are what each game's own rules name: its settings' keys with their defaults, or
// a fixed number; a round pays at most twice the largest x coinValue.
TEST(LeaderboardRules, EachGamesRoundCoinsComeFromItsOwnRules) {
    using backend::LeaderboardService;
    // The limit is 2 x the largest coin number x coinValue. Level2Coins of 90 at a value of 2
    // gives 360. A maxCoins of 500 changes nothing for AlienOrganizer, whose rules do not name
    // that key, so its 70 still gives 140. A game without rules gets 0.
    const struct {
        const char* game;
        Json settings;
        int64_t limit;
    } cases[] = {
        {"StupidFish", Json::object(), 400},
        {"Doduvavere", Json::object(), 400},
        {"InsectSquasher", Json::object(), 400},
        {"VeriVadUveduz", Json::object(), 200},
        {"VeriVadUveduz", {{"maxCoins", 10}, {"coinValue", 5}}, 100},
        // The largest field of Zorev Oderudidu, 70 coins, unless the settings say otherwise.
        {"AlienOrganizer", Json::object(), 140},
        {"AlienOrganizer", {{"level2Coins", 90}, {"coinValue", 2}}, 360},
        {"AlienOrganizer", Json{{"maxCoins", 500}}, 140},
        // The tutorial's 30 coins, which the settings never send.
        {"AlienOrganizer", {{"level0Coins", 0}, {"level1Coins", 0}, {"level2Coins", 0}}, 60},
        {"NoSuchGame", Json::object(), 0},
    };
    for (const auto& c : cases) {
        Json settings = Json::object();
        // The limit is looked up in the settings of all games by name, so each case is put under
        // its own game. An empty object leaves every default in force.
        settings[c.game] = c.settings;
        EXPECT_EQ(LeaderboardService::RoundCoinLimit(c.game, settings), c.limit)
            << c.game << " " << c.settings;
    }

    // A planted game's coins come from its folder's rules alone.
    const auto planted = LeaderboardService::RulesOfTable(FileText(ZINDELO_PLANTED_SCORE_RULES));
    ASSERT_EQ(planted.count("PlantedGame"), 1u);
    const backend::MiniGameScoreRule& rule = planted.at("PlantedGame");
    // The numbers are maxCoins 50, bonusCoins 80 and a fixed 20. With no settings, 2 x 80 = 160. A
    // bonus of 5 leaves 50 the largest, giving 100. With both at zero the fixed 20 gives 40. A
    // maxCoins of 90 at a value of 3 gives 2 x 90 x 3 = 540.
    const struct {
        Json settings;
        int64_t limit;
    } plantedCases[] = {
        {Json::object(), 160},
        {Json{{"bonusCoins", 5}}, 100},
        {Json{{"maxCoins", 0}, {"bonusCoins", 0}}, 40},
        {Json{{"maxCoins", 90}, {"coinValue", 3}}, 540},
    };
    // Passes the rule itself and not a game's name, because the server's built-in table does not
    // contain the planted game.
    for (const auto& c : plantedCases)
        EXPECT_EQ(LeaderboardService::RoundCoinLimit(rule, Json{{"PlantedGame", c.settings}}), c.limit)
            << c.settings;
}

}  // namespace
