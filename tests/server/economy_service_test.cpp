// The backend's economy over its store: free coins within their ceilings, offline batches capped
// and settled, points counted into levels with one badge and its coins per level, notified
// levels, friends' badges and the settings file's economy keys. Each flow runs on SQLite and, when
// ZINDELO_TEST_POSTGRES names a database, on PostgreSQL.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/backend_service.h"

namespace {

using Json = nlohmann::json;

// The name is unique by process id and call, and a leftover file is removed, so each SQLite flow
// starts with new players at their starting balance.
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-economy-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    std::filesystem::remove(path);
    return path.string();
}

// The log and clock callbacks hold this object's address, so it must stay where it was built and
// not be copied or moved. The service is declared last and therefore destroyed first, while the
// clock value and the log lines that its callbacks use still exist.
struct Backend {
    Backend(const std::string& address, backend::BackendSettings settings) {
        settings.log = [this](const std::string& line) { logged.push_back(line); };
        // The clock reads the member at each call, so a test moves the backend to another day by
        // adding to "now".
        settings.clock = [this] { return now; };
        std::string error;
        service = backend::BackendService::Open(address, std::move(settings), error);
        EXPECT_TRUE(service) << error;
    }
    // A device of its own for each flow (the PostgreSQL database is shared by the test programs).
    std::string Login(char device) {
        // "ec0" and 29 repeated characters make a device id of 32. The same character logs the
        // same player in again with a new token, and each login appends to ids, so ids[0] belongs
        // to the first login.
        Json reply = Call("/v1/auth/device", {{"deviceId", "ec0" + std::string(29, device)},
                                              {"deviceSecret", std::string(64, 'a')},
                                              {"displayName", std::string("Player ") + device}});
        ids.push_back(reply.value("userId", ""));
        return reply.value("authToken", "");
    }
    Json Call(const std::string& path, const Json& body, const std::string& token = {}) {
        return service->Handle(path, token, body.dump()).body;
    }
    Json Event(const std::string& token, Json request) { return Call("/v1/event", request, token); }
    // The balance comes from a separate event, so it confirms what an award's own reply said; -1
    // stands for a reply without a balance.
    int64_t Coins(const std::string& token) {
        return Event(token, {{"eventKey", "AccountDetails"}})["scriptData"].value("virtualCurrency1",
                                                                                  int64_t(-1));
    }
    int64_t now = 1'800'000'000;  // a fixed day
    std::vector<std::string> logged, ids;
    std::unique_ptr<backend::BackendService> service;
};

Json FreeCoins(const std::string& reason, int64_t coins) {
    return {{"eventKey", "FreeCoins"}, {"Reason", reason}, {"NumberOfCoins", coins}};
}

// The occurrence tells one gift from the next: asking again with the same number returns the same
// table, while a new number brings a table that can pay again.
Json BonusTable(int64_t occurrence) {
    return {{"eventKey", "GetBonusSettings"}, {"bonusVersion", 0},     {"bonusId", "bonuspachinko"},
            {"bonusOccurrence", occurrence},  {"numberOfLaunches", 3}, {"numberOfUniqueDayLaunches", 2}};
}

// Works through one player's day until its ceiling is used up, then moves to the next day.
void FreeCoinsStayWithinTheirCeilings(const std::string& address) {
    backend::BackendSettings settings;
    settings.economy.dailyFreeCoins = 1200;
    Backend b(address, settings);
    std::string ann = b.Login('1');
    EXPECT_EQ(b.Coins(ann), 250) << "a new player's starting balance";

    struct Case {
        const char* reason;
        int64_t asked;
        int64_t balance;  // after the award
    };
    // The order matters, since each balance builds on the one before. The first awards take 5 + 5
    // + 400 + 100 = 510 of the day's 1200, so the pachinko's 1000 is cut to the remaining 690: 760
    // + 690 = 1450. The last gift is still answered without an error, but adds nothing.
    const Case cases[] = {
        {"Playground Coin", 5, 255},                                 // the coin value
        {"Playground Coin", 500, 260},                               // capped at the coin value
        {"Alien Gift", 400, 660},      {"RewardedVideo", 150, 760},  // capped at 100
        {"BonusPachinko", 1000, 1450},                               // capped by the day's 1200
        {"Alien Gift", 10, 1450},                                    // nothing more today
    };
    // The pachinko's award is paid from a prize table the player was issued.
    ASSERT_FALSE(b.Event(ann, BonusTable(1)).contains("error"));
    for (const Case& c : cases) {
        Json reply = b.Event(ann, FreeCoins(c.reason, c.asked));
        EXPECT_EQ(reply["scriptData"]["NewNumberOfCoins"], c.balance) << c.reason << " " << c.asked;
    }
    EXPECT_FALSE(b.logged.empty()) << "the excess is reported";
    b.now += 86400;
    // The same device gives the same player, whose 1450 coins carry over to the new day.
    ann = b.Login('1');  // the day's session ended
    EXPECT_EQ(b.Event(ann, FreeCoins("Alien Gift", 10))["scriptData"]["NewNumberOfCoins"], 1460)
        << "the next day has its own ceiling";

    // Unknown reasons and amounts of 0 or less are refused and credit nothing.
    for (const Json& bad :
         {FreeCoins("Cheat", 5), FreeCoins("Playground Coin", 0), FreeCoins("Alien Gift", -5),
          Json{{"eventKey", "FreeCoins"}, {"Reason", "Alien Gift"}}})
        EXPECT_TRUE(b.Event(ann, bad).contains("error")) << bad.dump();
    EXPECT_EQ(b.Coins(ann), 1460);
}

// The alien ship's gifts: each within the largest award of the daily alien's visit kinds, and no
// more of them in a day than the schedule sends visits.
void AlienGiftsStayWithinTheVisits(const std::string& address) {
    // The two visit kinds listed under "settingskeys" allow two gifts a day, and the larger of
    // their maxima, 350 and not 200, limits each gift whatever its turn.
    backend::BackendSettings settings;
    settings.bonusSettings["dailyalien"] = {{"settingskeys", {"first", "later"}},
                                            {"first", {{"awardCoinsMax", 200}}},
                                            {"later", {{"awardCoinsMax", 350}}}};
    Backend b(address, settings);
    std::string player = b.Login('7');
    struct Case {
        int64_t asked;
        bool refused;
        int64_t balance;  // after the award
    };
    // An amount that is too large is trimmed, but a gift too many is an error: 250 + 350 = 600,
    // then 600 + 120 = 720, and the third changes nothing although it asks for only 10.
    const Case cases[] = {
        {400, false, 600},  // capped at the larger visit's 350
        {120, false, 720},  // the day's second visit
        {10, true, 720},    // a third gift in a day
    };
    for (const Case& c : cases) {
        Json reply = b.Event(player, FreeCoins("Alien Gift", c.asked));
        EXPECT_EQ(reply.contains("error"), c.refused) << c.asked << " " << reply.dump();
        // Read through the account, because a refused gift must leave the balance as it was too.
        EXPECT_EQ(b.Coins(player), c.balance) << c.asked;
    }
    b.now += 86400;
    player = b.Login('7');
    EXPECT_EQ(b.Event(player, FreeCoins("Alien Gift", 10))["scriptData"]["NewNumberOfCoins"], 730)
        << "the next day's visits give again";
}

// Each gift's prize table is issued once and pays one award of a value it holds.
void EachPrizeTablePaysOneAwardOfItsOwn(const std::string& address) {
    // The steps depend on their order: each award needs a table issued before it, and uses that
    // table up.
    Backend b(address, backend::BackendSettings{});
    std::string player = b.Login('5');
    EXPECT_TRUE(b.Event(player, FreeCoins("BonusPachinko", 100)).contains("error")) << "no table issued yet";
    const Json table = b.Event(player, BonusTable(1))["scriptData"]["settings"];
    std::vector<int64_t> prizes;
    // The slots are read in the order the table gives them, and the comparison below expects that
    // order as well.
    for (const Json& slot : table["slots"]) prizes.push_back(slot["coins"].get<int64_t>());
    EXPECT_EQ(prizes, (std::vector<int64_t>{10, 25, 50, 100, 1000}));
    // Asking again for the same gift issues no second table.
    EXPECT_EQ(b.Event(player, BonusTable(1))["scriptData"]["settings"], table);
    // Unlike the other free coins, a wrong amount is refused here and not trimmed. The refusal
    // does not use up the table, as the award of 100 that follows is still paid.
    EXPECT_TRUE(b.Event(player, FreeCoins("BonusPachinko", 99)).contains("error"))
        << "a value not in the table";
    EXPECT_EQ(b.Event(player, FreeCoins("BonusPachinko", 100))["scriptData"]["NewNumberOfCoins"], 350);
    EXPECT_TRUE(b.Event(player, FreeCoins("BonusPachinko", 100)).contains("error")) << "a second award";
    EXPECT_EQ(b.Coins(player), 350);
    // The next gift's table pays once more.
    ASSERT_FALSE(b.Event(player, BonusTable(2)).contains("error"));
    // 350 + 1000 = 1350; the second table pays although the first is spent.
    EXPECT_EQ(b.Event(player, FreeCoins("BonusPachinko", 1000))["scriptData"]["NewNumberOfCoins"], 1350);
    EXPECT_TRUE(b.Event(player, FreeCoins("BonusPachinko", 10)).contains("error"));
    EXPECT_EQ(b.Coins(player), 1350);
}

void OfflineBatchesAreCappedAndSettle(const std::string& address) {
    backend::BackendSettings settings;
    // The two ceilings differ so that each can be seen at work: the first batch meets the limit of
    // 1000, the second the day's limit of 1500.
    settings.economy.unauthenticatedBatchCoins = 1000;
    settings.economy.unauthenticatedDailyCoins = 1500;
    Backend b(address, settings);
    std::string ann = b.Login('2');
    // The batch travels as JSON text inside the event's "dataA" field, which is why it is dumped
    // to a string before the event itself is. Its transaction id decides whether a batch counts as
    // new.
    auto batch = [](const std::string& id, int64_t coins) {
        return Json{{"eventKey", "UnauthenticatedData"},
                    {"dataA", Json{{"transactionId", id}, {"coins", coins}, {"points", 0}}.dump()},
                    {"dataB", ""},
                    {"deviceAccountGUID", ""}};
    };
    // 5000 is cut to 1000, giving 250 + 1000 = 1250. Sending t1 again adds nothing and answers the
    // current balance instead of an error. Of t2's 800 only 1500 - 1000 = 500 fit, giving 1750,
    // and a negative batch cannot take coins away.
    EXPECT_EQ(b.Event(ann, batch("t1", 5000))["scriptData"]["NewNumberOfCoins"], 1250) << "capped at 1000";
    EXPECT_EQ(b.Event(ann, batch("t1", 5000))["scriptData"]["NewNumberOfCoins"], 1250) << "once per batch";
    EXPECT_EQ(b.Event(ann, batch("t2", 800))["scriptData"]["NewNumberOfCoins"], 1750) << "the day's 1500";
    EXPECT_EQ(b.Event(ann, batch("t3", -40))["scriptData"]["NewNumberOfCoins"], 1750) << "below 0 counts 0";
}

void LevelsGiveOneBadgeAndTheirCoinsOnce(const std::string& address) {
    backend::BackendSettings settings;
    // The two numbers of a level are its coins and then its threshold in points; the third level,
    // with 30 coins at 1000 points, shows which is which.
    settings.economy.levels = {{"Pond Visitor", "Pond", 10, 10},
                               {"Amoeba Sitter", "Droplet", 20, 20},
                               {"Amoeba Keeper", "Bubble", 30, 1000}};
    Backend b(address, settings);
    std::string ann = b.Login('3');
    // Four "collectpoo" at the default 5 points each make 20 points. That passes the threshold of
    // 10 and exactly meets the one of 20, so one upload brings two levels and 250 + 10 + 20 = 280
    // coins.
    Json score = {{"eventKey", "AddScore"},
                  {"points", 0},
                  {"requestId", "r1"},
                  {"scoreEntries", {{"entries", {{{"scoreID", "collectpoo"}, {"scoreMultiplier", 4}}}}}}};
    Json reply = b.Event(ann, score)["scriptData"];
    ASSERT_EQ(reply["result"]["notnotified"].size(), 2u) << reply.dump();
    EXPECT_EQ(reply["result"]["notnotified"][0]["LevelNo"], 1);
    EXPECT_EQ(reply["result"]["notnotified"][1]["LevelTitle"], "Amoeba Sitter");
    EXPECT_EQ(reply["result"]["nextbadge"]["LevelNo"], 3);
    EXPECT_EQ(reply["NewNumberOfCoins"], 280);
    // The durable request again, and more points within the same levels: no badge, no coins.
    EXPECT_EQ(b.Event(ann, score)["scriptData"]["NewNumberOfCoins"], 280);
    // A new request id makes the same entries count again: 40 points, still far from the 1000 of
    // the third level.
    score["requestId"] = "r2";
    EXPECT_EQ(b.Event(ann, score)["scriptData"]["NewNumberOfCoins"], 280);

    Json all = b.Event(ann, {{"eventKey", "GetUserBadges"}, {"known", ""}})["scriptData"]["result"];
    EXPECT_EQ(all["userbadges"].size(), 2u);
    // "known" lists the levels the game already has, so only the badge of level 2 is sent.
    Json some = b.Event(ann, {{"eventKey", "GetUserBadges"}, {"known", "1"}})["scriptData"]["result"];
    ASSERT_EQ(some["userbadges"].size(), 1u);
    EXPECT_EQ(some["userbadges"][0]["LevelNo"], 2);

    // Of this list only 2 is a level the player has reached. The empty entry, the unreached 7 and
    // the "x" are dropped without failing the request, and the reply names what was marked.
    Json marked = b.Event(ann, {{"eventKey", "MarkLevelsNotified"}, {"levels", "2,,7,x"}});
    EXPECT_EQ(marked["scriptData"]["levels"], "2");
    // An upload of 0 points changes no score but still lists the levels not yet notified; level 2
    // is gone from the list and level 1 remains.
    reply = b.Event(ann, {{"eventKey", "AddScore"}, {"points", 0}})["scriptData"];
    ASSERT_EQ(reply["result"]["notnotified"].size(), 1u);
    EXPECT_EQ(reply["result"]["notnotified"][0]["LevelNo"], 1);

    // Points beyond one upload's ceiling are not counted.
    Json huge = {{"eventKey", "AddScore"}, {"points", int64_t(1) << 40}};
    reply = b.Event(ann, huge)["scriptData"];
    EXPECT_EQ(reply["NewNumberOfCoins"], 310) << "the third level, its coins once";
    // The total shows what was counted: 20 from r1, 20 from r2 and 100000 as the most one upload
    // may add. The repeated r1 added nothing, or the sum would be 20 higher.
    EXPECT_EQ(b.service->WithStore([&](auto& s) { return s.Points(b.ids[0]); }).value_or(-1),
              20 + 20 + 100000);
}

// Each flow takes an address, so the same checks run on both stores; the SQLite tests give each
// flow its own file.
TEST(EconomyBackend, FreeCoinsStayWithinTheirCeilingsSqlite) {
    FreeCoinsStayWithinTheirCeilings(TempDatabase());
}
TEST(EconomyBackend, AlienGiftsStayWithinTheVisitsSqlite) {
    AlienGiftsStayWithinTheVisits(TempDatabase());
}
TEST(EconomyBackend, EachPrizeTablePaysOneAwardOfItsOwnSqlite) {
    EachPrizeTablePaysOneAwardOfItsOwn(TempDatabase());
}
TEST(EconomyBackend, OfflineBatchesAreCappedAndSettleSqlite) {
    OfflineBatchesAreCappedAndSettle(TempDatabase());
}
TEST(EconomyBackend, LevelsGiveOneBadgeAndTheirCoinsOnceSqlite) {
    LevelsGiveOneBadgeAndTheirCoinsOnce(TempDatabase());
}

// The flows share one database here. They stay apart because each logs in with a different device
// character, and each expects a new player with 250 coins.
TEST(EconomyBackend, RunOnPostgres) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    if (!address) GTEST_SKIP() << "ZINDELO_TEST_POSTGRES names no database";
    FreeCoinsStayWithinTheirCeilings(address);
    AlienGiftsStayWithinTheVisits(address);
    EachPrizeTablePaysOneAwardOfItsOwn(address);
    OfflineBatchesAreCappedAndSettle(address);
    LevelsGiveOneBadgeAndTheirCoinsOnce(address);
}

TEST(EconomyBackend, TheSettingsFileSetsTheEconomyAndKeepsItFromTheGame) {
    auto path =
        std::filesystem::temp_directory_path() / ("zindelo-economy-" + std::to_string(::getpid()) + ".json");
    // The stream closes at the end of the statement, so the load below reads a complete file.
    std::ofstream(path) << R"({"startingBalance": 40, "pointsPerScore": {"collectpoo": 2},
        "levels": [{"title": "First", "icon": "Pond", "coins": 5, "threshold": 4}],
        "freeCoins": {"ceilings": {"FishPlatform": 60}, "daily": 100, "alienGiftsPerDay": 1}, "other": 1})";
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadGeneralSettings(path.string(), error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(settings.economy.startingBalance, 40);
    EXPECT_EQ(settings.economy.levels.size(), 1u);
    EXPECT_EQ(settings.economy.alienGiftsPerDay, 1);
    Backend b(TempDatabase(), settings);
    std::string ann = b.Login('4');
    Json general = b.Event(ann, {{"eventKey", "GetGeneralSettings"}})["scriptData"];
    // The economy's keys stay on the server; the game gets the rest and the coin settings.
    for (const char* key : {"startingBalance", "pointsPerScore", "levels", "freeCoins"})
        EXPECT_FALSE(general.contains(key)) << key;
    EXPECT_EQ(general["other"], 1);
    EXPECT_EQ(general["playgroundCoinsSettings"],
              Json({{"coinValue", 5}, {"coinPeriod", 40}, {"coin3Period", 60}}));
    // 90 is cut to the file's ceiling of 60 for this reason: 40 + 60 = 100 coins.
    EXPECT_EQ(b.Event(ann, FreeCoins("FishPlatform", 90))["scriptData"]["NewNumberOfCoins"], 100);
    // Two entries at the file's 2 points each make 4 points, exactly the threshold of "First",
    // which pays its 5 coins.
    Json reply = b.Event(
        ann, {{"eventKey", "AddScore"},
              {"points", 0},
              {"scoreEntries", {{"entries", {{{"scoreID", "collectpoo"}, {"scoreMultiplier", 2}}}}}}});
    EXPECT_EQ(reply["scriptData"]["NewNumberOfCoins"], 105);

    // Writing to the same path again replaces the content. The second threshold, 3, lies below the
    // first, 4, so the whole file is refused.
    std::ofstream(path) << R"({"levels": [{"title": "First", "icon": "Pond", "coins": 5, "threshold": 4},
        {"title": "Second", "icon": "Drop", "coins": 5, "threshold": 3}]})";
    backend::BackendSettings bad;
    EXPECT_FALSE(bad.LoadGeneralSettings(path.string(), error)) << "thresholds must rise";
    std::filesystem::remove(path);
}

}  // namespace
