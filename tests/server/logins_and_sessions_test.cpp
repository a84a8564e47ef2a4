// Password logins under their attempt limits, log-outs, session expiry, the settings of the
// server's limits and the upgrade of a database made by an earlier server. The store tests run on
// SQLite and, when ZINDELO_TEST_POSTGRES names a database, on PostgreSQL.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/sql_database.h"

namespace {

using Json = nlohmann::json;

std::string TempPath(const std::string& extension) {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-logins-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + extension);
    std::filesystem::remove(path);
    return path.string();
}

class Logins : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgres" && !std::getenv("ZINDELO_TEST_POSTGRES"))
            GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
        settings.clock = [this] { return now.load(); };
    }
    void Open() {
        address = TempPath(".sqlite");
        if (GetParam() == "postgres") address = std::getenv("ZINDELO_TEST_POSTGRES");
        std::string error;
        service = backend::BackendService::Open(address, settings, error);
        ASSERT_TRUE(service) << error;
    }
    // A user name of its own for each run, since the PostgreSQL database is shared by the runs.
    std::string Name(const std::string& base) { return base + std::to_string(::getpid()); }
    backend::BackendReply Call(const std::string& path, const Json& body, const std::string& token = {},
                               const std::string& caller = {}) {
        return service->Handle(path, token, body.dump(), caller);
    }
    int LogIn(const std::string& user, const std::string& password, const std::string& caller = {}) {
        return Call("/v1/auth/login", {{"userName", user}, {"password", password}}, {}, caller).status;
    }
    void Register(const std::string& user) {
        auto reply = Call("/v1/auth/register", {{"userName", user}, {"password", "correct horse"}});
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
    }

    std::atomic<int64_t> now{1'000'000};
    backend::BackendSettings settings;
    std::string address;
    std::unique_ptr<backend::BackendService> service;
};

TEST_P(Logins, TheSixthWrongPasswordInAMinuteWaitsForTheRestOfTheMinute) {
    Open();
    std::string ann = Name("ann"), bob = Name("bob");
    Register(ann);
    Register(bob);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        now = 1'000'000 + attempt;
        EXPECT_EQ(LogIn(ann, "wrong horse"), 401) << attempt;
    }
    // The first failure came at 1,000,001: the minute ends at 1,000,061.
    now = 1'000'010;
    auto refused = Call("/v1/auth/login", {{"userName", ann}, {"password", "wrong horse"}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"]["DETAILS"], "too many attempts, retry in 51 s");
    EXPECT_EQ(refused.retryAfterSeconds, 51);
    // The right password waits too; another account does not.
    EXPECT_EQ(LogIn(ann, "correct horse"), 429);
    EXPECT_EQ(LogIn(bob, "correct horse"), 200);
    now = 1'000'060;
    EXPECT_EQ(LogIn(ann, "correct horse"), 429);
    now = 1'000'061;
    EXPECT_EQ(LogIn(ann, "correct horse"), 200);
}

TEST_P(Logins, WrongPasswordsFromOneAddressAreCountedAcrossAccounts) {
    settings.limits.loginFailuresPerAddress = 3;
    Open();
    std::vector<std::string> users;
    for (const char* base : {"cid", "dan", "eve", "fay"}) {
        users.push_back(Name(base));
        Register(users.back());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LogIn(users[static_cast<size_t>(i)], "wrong horse", "203.0.113.7"), 401);
    EXPECT_EQ(LogIn(users[3], "correct horse", "203.0.113.7"), 429);
    EXPECT_EQ(LogIn(users[3], "correct horse", "198.51.100.1"), 200);
    // Right passwords do not use up the address's attempts.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LogIn(users[3], "correct horse", "198.51.100.1"), 200) << i;
}

TEST_P(Logins, ALogOutEndsTheSessionAndASessionEndsAfterItsTime) {
    settings.limits.sessionSeconds = 3600;
    Open();
    auto device = [&](char digit) {
        return Call("/v1/auth/device",
                    {{"deviceId", std::string(31, digit) + std::to_string(::getpid() % 10)},
                     {"deviceSecret", std::string(64, 'a')}})
            .body.value("authToken", "");
    };
    auto status = [&](const std::string& token) {
        return Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, token).status;
    };
    std::string token = device('7');
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(status(token), 200);
    EXPECT_EQ(Call("/v1/auth/logout", Json::object(), token).status, 200);
    EXPECT_EQ(status(token), 401);
    EXPECT_EQ(Call("/v1/auth/logout", Json::object(), token).status, 401);

    // A new login of the device ends its earlier session.
    std::string first = device('8');
    std::string second = device('8');
    EXPECT_EQ(status(first), 401);
    now += 3599;
    EXPECT_EQ(status(second), 200);
    now += 1;
    EXPECT_EQ(status(second), 401);
}

// Behind a load balancer a player's requests go to any process: a last-seen time that another
// process stored a moment ago is not written again.
TEST_P(Logins, ALastSeenTimeStoredByAnotherProcessIsNotWrittenAgainWithinTenSeconds) {
    Open();
    std::string error;
    auto other = backend::BackendService::Open(address, settings, error);
    ASSERT_TRUE(other) << error;
    auto database = backend::SqlDatabase::Open(address, error);
    ASSERT_TRUE(database) << error;
    // A device of its own for each run, since the PostgreSQL database is shared by the runs.
    char device[40];
    std::snprintf(device, sizeof device, "5555%028lld",
                  static_cast<long long>(std::chrono::system_clock::now().time_since_epoch().count() %
                                         1'000'000'000'000'000));
    auto login =
        Call("/v1/auth/device", {{"deviceId", std::string(device)}, {"deviceSecret", std::string(64, 'b')}})
            .body;
    std::string token = login.value("authToken", ""), player = login.value("userId", "");
    ASSERT_EQ(token.size(), 64u) << login.dump();
    auto stored = [&] {
        std::vector<backend::SqlRow> rows;
        EXPECT_TRUE(database->Exec("SELECT last_seen FROM players WHERE id = $1", {player}, &rows, error))
            << error;
        return rows.empty() || !rows[0][0] ? int64_t{-1} : std::stoll(*rows[0][0]);
    };
    // SQLite's writer commits a last-seen time with the next group of writes, a moment later.
    auto storedSoon = [&](int64_t expected) {
        for (int wait = 0; wait < 200 && stored() != expected; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return stored();
    };
    auto request = [&](backend::BackendService& through) {
        return through.Handle("/v1/event", token, Json{{"eventKey", "GetGeneralSettings"}}.dump()).status;
    };
    now = 1'000'100;
    EXPECT_EQ(request(*service), 200);
    EXPECT_EQ(storedSoon(1'000'100), 1'000'100);
    now = 1'000'109;
    EXPECT_EQ(request(*other), 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stored(), 1'000'100);
    now = 1'000'110;
    EXPECT_EQ(request(*other), 200);
    EXPECT_EQ(storedSoon(1'000'110), 1'000'110);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Logins, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, Logins, ::testing::Values("postgres"));

TEST(BackendSettingsFile, TheServerObjectSetsTheLimitsAndRefusesWhatItDoesNotKnow) {
    struct Case {
        Json server;
        std::string error;  // a part of the refusal, empty when taken
    };
    const std::string key(32, 'k');
    for (const Case& c : std::vector<Case>{
             {{{"readTimeoutSeconds", 1}, {"maxConnectionsPerAddress", 5000}, {"fileSigningKey", key}}, ""},
             {{{"readTimeout", 1}}, "unknown setting \"readTimeout\""},
             {{{"readTimeoutSeconds", 0}}, "\"readTimeoutSeconds\" must be a whole number of at least 1"},
             {{{"loginFailuresPerAccount", "5"}}, "\"loginFailuresPerAccount\" must be a whole number"},
             {{{"fileSigningKey", std::string(31, 'k')}}, "at least 32 characters"},
             {Json::array(), "\"server\" is not an object"}}) {
        std::string path = TempPath(".json");
        std::ofstream(path) << Json({{"server", c.server}, {"other", 1}}).dump();
        backend::BackendSettings settings;
        std::string error;
        bool loaded = settings.LoadGeneralSettings(path, error);
        std::filesystem::remove(path);
        EXPECT_EQ(loaded, c.error.empty()) << c.server.dump() << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (!loaded) continue;
        EXPECT_EQ(settings.limits.readTimeoutSeconds, 1);
        EXPECT_EQ(settings.limits.maxConnectionsPerAddress, 5000);
        EXPECT_EQ(settings.fileSigningKey, key);
        // The limits stay on the server: the players' general settings keep only the rest.
        EXPECT_FALSE(settings.generalSettings.contains("server"));
        EXPECT_EQ(settings.generalSettings.value("other", 0), 1);
    }
}

// A database as the server before the upgrades left it: tables without a version, a player with
// three messages.
void MakeEarlierDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* statements =
        "CREATE TABLE players (id TEXT PRIMARY KEY, display_name TEXT NOT NULL, email_opt_in BIGINT NOT "
        "NULL, "
        "coins BIGINT NOT NULL, points BIGINT NOT NULL, created BIGINT NOT NULL, social_id TEXT UNIQUE, "
        "social_profile TEXT, push_os TEXT, push_id TEXT);"
        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id), "
        "expires BIGINT NOT NULL);"
        "CREATE TABLE messages (player_id TEXT NOT NULL REFERENCES players(id), message_id BIGINT NOT NULL, "
        "sender TEXT NOT NULL, subject TEXT NOT NULL, body TEXT NOT NULL, icon TEXT NOT NULL, sent BIGINT "
        "NOT NULL, "
        "is_read BIGINT NOT NULL, PRIMARY KEY (player_id, message_id));"
        "INSERT INTO players VALUES ('p1', 'Ann', 1, 0, 0, 0, NULL, NULL, NULL, NULL);"
        "INSERT INTO messages VALUES ('p1', 1, 'a', 's', 'b', '', 0, 1), ('p1', 2, 'a', 's', 'b', '', 0, 0), "
        "('p1', 3, 'a', 's', 'b', '', 0, 0);";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(BackendUpgrade, AnEarlierDatabaseIsUpgradedAndANewerOneRefused) {
    std::string path = TempPath(".sqlite");
    MakeEarlierDatabase(path);
    std::string error;
    for (int opening = 0; opening < 2; ++opening) {
        auto service = backend::BackendService::Open(path, {}, error);
        ASSERT_TRUE(service) << error;
        // The player's messages go on from the last number; the new column is there.
        auto id = service->SendMessage("p1", "Bob", "Hi", "Hello", false, error);
        EXPECT_EQ(id.value_or(-1), 4 + opening) << error;
        EXPECT_EQ(service->WithStore([](auto& s) { return s.FindPlayer("p1"); })->lastSeen, 0);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(backend::BackendService::Open(path, {}, error));
    EXPECT_NE(error.find("version 99, newer than this server knows"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// A store file emptied while the server was away (or under it) is refused, not made anew with no
// players: every device would get a new one. Where no file is, a new store is made.
TEST(BackendUpgrade, AnEmptiedStoreFileIsRefusedAndAMissingOneMadeAnew) {
    const std::string path = TempPath(".sqlite");
    std::string error;
    std::string player;
    {
        auto service = backend::BackendService::Open(path, {}, error);
        ASSERT_TRUE(service) << error;
        auto login = service->Handle(
            "/v1/auth/device", {},
            nlohmann::json{{"deviceId", std::string(32, '7')}, {"deviceSecret", std::string(64, 'a')}}
                .dump());
        ASSERT_EQ(login.status, 200);
        player = login.body.value("userId", "");
    }
    ASSERT_FALSE(player.empty());
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::resize_file(path, 0);
    EXPECT_FALSE(backend::BackendService::Open(path, {}, error));
    EXPECT_NE(error.find("The store " + path + " is an empty file"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << "left as it is";
    std::filesystem::remove(path);
    auto fresh = backend::BackendService::Open(path, {}, error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_FALSE(fresh->WithStore([&](auto& s) { return s.FindPlayer(player); }));
    fresh.reset();
    std::filesystem::remove(path);
}

}  // namespace
