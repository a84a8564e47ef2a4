// Many players writing at the same moment: every acknowledged write is in the database afterwards,
// and a write that fails leaves nothing behind and takes no other player's write with it (on
// SQLite the writes of requests that arrive together are committed together).

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/sql_database.h"

namespace {

using Json = nlohmann::json;

std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-at-once-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    std::filesystem::remove(path);
    return path.string();
}

// A new database beside the one pg_virtualenv made.
std::string EmptyPostgresDatabase(const std::string& address) {
    std::string error;
    auto admin = backend::SqlDatabase::OpenPostgres(address, error);
    EXPECT_TRUE(admin) << error;
    std::string name = "zindelo_at_once_" + std::to_string(::getpid());
    EXPECT_TRUE(admin->Exec("DROP DATABASE IF EXISTS " + name, error)) << error;
    EXPECT_TRUE(admin->Exec("CREATE DATABASE " + name, error)) << error;
    return address.substr(0, address.rfind('/') + 1) + name;
}

int64_t CountRows(const std::string& address, const std::string& table) {
    std::string error;
    auto database = backend::SqlDatabase::Open(address, error);
    EXPECT_TRUE(database) << error;
    std::vector<backend::SqlRow> rows;
    EXPECT_TRUE(database->Exec("SELECT COUNT(*) FROM " + table, {}, &rows, error)) << error;
    return rows.empty() || !rows[0][0] ? -1 : std::stoll(*rows[0][0]);
}

Json Group(int players) {
    Json entries = Json::array();
    for (int i = 0; i < 30; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-%012d", i);
        entries.push_back(
            {{"directory", "amoebas"}, {"guid", guid}, {"file", "states"}, {"data", {{"n", i + players}}}});
    }
    return {{"eventKey", "UploadAndDeleteGameData"},
            {"dataIsGrouped", 1},
            {"data",
             {{"type", "RemoteUpdateManager+UpdateToServerGroup"},
              {"versionCode", 1},
              {"groupEntries", entries}}}};
}

// 12 new players log in and save 30 records each while 8 logins of one more new device race to
// create it: the racing logins that lose fail alone and leave no player, device or coin row.
void WritesAtOnce(const std::string& address) {
    constexpr int kPlayers = 12, kRacing = 8;
    std::vector<std::string> savedIds(kPlayers);
    std::vector<std::string> racedIds;
    std::mutex racedMutex;
    std::atomic<int> saveFailures{0};
    {
        std::string error;
        auto service = backend::BackendService::Open(address, {}, error);
        ASSERT_TRUE(service) << error;
        std::mutex gate;
        std::condition_variable open;
        bool go = false;
        std::vector<std::thread> threads;
        for (int i = 0; i < kPlayers + kRacing; ++i)
            threads.emplace_back([&, i] {
                {
                    std::unique_lock lock(gate);
                    open.wait(lock, [&] { return go; });
                }
                bool racing = i >= kPlayers;
                char device[40];
                std::snprintf(device, sizeof device, "%032d", racing ? 999 : i + 1);
                auto login = service->Handle(
                    "/v1/auth/device", {},
                    Json{{"deviceId", device}, {"deviceSecret", std::string(64, 'a')}}.dump());
                if (racing) {
                    // The losers of the race are told so; none is told it made a player it did not.
                    if (login.status == 200) {
                        std::lock_guard lock(racedMutex);
                        racedIds.push_back(login.body.value("userId", ""));
                    } else {
                        EXPECT_EQ(login.status, 500) << login.body.dump();
                    }
                    return;
                }
                ASSERT_EQ(login.status, 200) << login.body.dump();
                savedIds[static_cast<size_t>(i)] = login.body.value("userId", "");
                auto saved = service->Handle("/v1/event", login.body.value("authToken", ""), Group(i).dump());
                if (saved.status != 200 || !saved.body.contains("scriptData")) ++saveFailures;
            });
        {
            std::lock_guard lock(gate);
            go = true;
        }
        open.notify_all();
        for (auto& thread : threads) thread.join();
    }
    EXPECT_EQ(saveFailures.load(), 0);
    ASSERT_FALSE(racedIds.empty());
    EXPECT_EQ(std::set<std::string>(racedIds.begin(), racedIds.end()).size(), 1u);
    // One row each for the 12 players and the raced device: a lost race left nothing.
    EXPECT_EQ(CountRows(address, "players"), 13);
    EXPECT_EQ(CountRows(address, "devices"), 13);
    EXPECT_EQ(CountRows(address, "coin_transactions"), 13);
    EXPECT_EQ(CountRows(address, "records"), 12 * 30);
    // What was acknowledged is there for the next server on the database.
    std::string error;
    auto again = backend::BackendService::Open(address, {}, error);
    ASSERT_TRUE(again) << error;
    for (const std::string& id : savedIds)
        EXPECT_EQ(again->WithStore([&](auto& store) { return store.RecordCount(id); }).value_or(-1), 30);
}

TEST(BackendWritesAtOnce, SqliteStoresEveryAcknowledgedWriteAndAFailedOneAlone) {
    WritesAtOnce(TempDatabase());
}

TEST(BackendWritesAtOnce, PostgresStoresEveryAcknowledgedWriteAndAFailedOneAlone) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    if (!address) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    WritesAtOnce(EmptyPostgresDatabase(address));
}

// More players at once than the server has reading connections (16): each new player logs in,
// saves and logs in again, the second login reading its player after its session was written.
// Every request is answered, the second login ends the first session, and the saves are there.
void MorePlayersThanConnections(const std::string& address) {
    constexpr int kPlayers = 48;
    std::string error;
    auto service = backend::BackendService::Open(address, {}, error);
    ASSERT_TRUE(service) << error;
    std::vector<std::string> ids(kPlayers);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back([&, i] {
            char device[40];
            std::snprintf(device, sizeof device, "%032d", i + 1);
            std::string name = "Player " + std::to_string(i);
            Json credential{
                {"deviceId", device}, {"deviceSecret", std::string(64, 'a')}, {"displayName", name}};
            auto first = service->Handle("/v1/auth/device", {}, credential.dump());
            std::string token = first.body.value("authToken", "");
            auto saved = service->Handle("/v1/event", token, Group(i).dump());
            auto again = service->Handle("/v1/auth/device", {}, credential.dump());
            auto old = service->Handle("/v1/event", token, Json{{"eventKey", "GetGeneralSettings"}}.dump());
            ids[static_cast<size_t>(i)] = first.body.value("userId", "");
            bool right = first.status == 200 && first.body.value("newPlayer", false) &&
                         first.body.value("displayName", "") == name && saved.status == 200 &&
                         saved.body.contains("scriptData") && again.status == 200 &&
                         !again.body.value("newPlayer", true) && again.body.value("userId", "") == ids[i] &&
                         again.body.value("displayName", "") == name &&
                         again.body["scriptData"].value("facebookEmailOptIn", false) && old.status == 401;
            if (!right) ++wrong;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), static_cast<size_t>(kPlayers));
    for (const std::string& id : ids)
        EXPECT_EQ(service->WithStore([&](auto& store) { return store.RecordCount(id); }).value_or(-1), 30);
    EXPECT_EQ(CountRows(address, "sessions"), kPlayers);
}

TEST(BackendWritesAtOnce, SqliteServesMorePlayersAtOnceThanItHasConnections) {
    MorePlayersThanConnections(TempDatabase());
}

TEST(BackendWritesAtOnce, PostgresServesMorePlayersAtOnceThanItHasConnections) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    if (!address) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    MorePlayersThanConnections(EmptyPostgresDatabase(address));
}

}  // namespace
