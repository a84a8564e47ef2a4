// Requests sent together that each read a count, a balance or a limit and then write it: 20 at
// once give exactly the outcome that the same requests one after the other give (one purchase of
// an item limited to one per player, the day's cap to the coin, one pay of a babysitting visit, a
// code redeemed once, a prize paid once, clothes bought with the coins there are, share ids that
// are all new). Each case runs on SQLite and, under pg_virtualenv, on PostgreSQL, each on a new
// database of its own.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/sql_database.h"
#include "backend_client.h"

namespace {

using Json = nlohmann::json;

// Sends the same kind of request from many threads to one service and compares the outcome with
// fixed numbers. A Case brings its settings, preparation, request, test of success and the
// expected gains of two players. EachCheckThenWriteHoldsAtOnce opens a new database for it, logs
// both players in, prepares, reads the balances, lets AtOnce run the requests and compares.
// ShareIdsAtOnceAreAllNew uses AtOnce in the same way for ids. The expected numbers are worked out
// for 20 requests, so check them when this count changes.
constexpr int kAtOnce = 20;
// Signs the client's tokens and is also given to the service; the two must match or no login
// succeeds.
const std::string kKey = "a signing key for the requests at once";
const std::string kAmoeba = "22222222-3333-4444-5555-666666666666";
// The babysitting case stores a group with this guid whose list names kAmoeba.
const std::string kGroup = "11111111-2222-3333-4444-555555555555";

// A new database for each case: a SQLite file, or a database beside the one pg_virtualenv made.
std::string NewDatabase(const std::string& store) {
    static int counter = 0;
    // Letters, digits and underscores only, so that the name can stand unquoted in the SQL below;
    // a hyphen would need quotes.
    const std::string name = "zindelo_checks_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (store == "sqlite") {
        auto path = std::filesystem::temp_directory_path() / (name + ".sqlite");
        std::filesystem::remove(path);
        return path.string();
    }
    // The variable must be set, as a string cannot be made from null; the PostgreSQL tests check
    // it and skip before they come here.
    const std::string address = std::getenv("ZINDELO_TEST_POSTGRES");
    std::string error;
    // The new database cannot be created from within itself, so the statements go through a
    // connection to the one that already exists.
    auto admin = backend::SqlDatabase::OpenPostgres(address, error);
    EXPECT_TRUE(admin) << error;
    if (!admin) return {};
    // Clears a database left by an earlier process with the same id. DROP and CREATE go as
    // separate statements, since PostgreSQL refuses both inside a transaction.
    EXPECT_TRUE(admin->Exec("DROP DATABASE IF EXISTS " + name, error)) << error;
    EXPECT_TRUE(admin->Exec("CREATE DATABASE " + name, error)) << error;
    // Replaces what follows the last slash, so an address ending in /main becomes one ending in
    // /zindelo_checks_77_3. The address must therefore be a URL that ends with the database name.
    return address.substr(0, address.rfind('/') + 1) + name;
}

struct Backend : backend_test::BackendClient {
    explicit Backend(const std::string& address, backend::BackendSettings settings) {
        signingKey = kKey;
        // The time stands still, so no daily limit can start afresh between two requests, and the
        // tokens' expiry of 99999999999 stays ahead.
        settings.clock = [] { return int64_t(1'800'000'000); };  // one day throughout
        settings.log = [](const std::string&) {};
        settings.socialSigningKey = kKey;
        settings.socialNames = {{"10004", "Dee Example"}, {"10005", "Eve Example"}};
        // The friendship is entered from both sides; the babysitting case lets one of the two
        // visit an amoeba of the other.
        settings.socialFriends = {{"10004", {"10005"}}, {"10005", {"10004"}}};
        std::string error;
        service = backend::BackendService::Open(address, std::move(settings), error);
        EXPECT_TRUE(service) << error;
    }
    // Reads the balance from the store and not from a reply, so it shows what was really written.
    // A missing player gives -1.
    int64_t Coins(const Login& who) {
        return service->WithStore([&](backend::BackendStore& store) {
            auto row = store.FindPlayer(who.id);
            return row ? row->coins : int64_t(-1);
        });
    }
};

// The replies of `kAtOnce` requests let go at the same moment.
std::vector<Json> AtOnce(const std::function<Json(int)>& request) {
    // Sized beforehand, so each thread writes its own element and the vector never moves; the
    // replies need no lock.
    std::vector<Json> replies(kAtOnce);
    std::mutex gate;
    std::condition_variable open;
    bool go = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < kAtOnce; ++i)
        threads.emplace_back([&, i] {
            {
                std::unique_lock lock(gate);
                // The condition is tested before waiting, so a thread that starts after the gate
                // has opened goes straight through and cannot miss the signal.
                open.wait(lock, [&] { return go; });
            }
            // Runs after the lock is released; with the gate still held the requests would go one
            // by one and test nothing.
            replies[size_t(i)] = request(i);
        });
    {
        std::lock_guard lock(gate);
        go = true;
    }
    open.notify_all();
    // The threads refer to locals of this function and to request, so all must have ended before
    // it returns.
    for (std::thread& thread : threads) thread.join();
    return replies;
}

int Succeeded(const std::vector<Json>& replies, const std::function<bool(const Json&)>& success) {
    int count = 0;
    for (const Json& reply : replies) count += success(reply) ? 1 : 0;
    return count;
}

struct World {
    Backend& backend;
    Backend::Login dee, eve;
};

// The settings and before members may be null and are tested before they are called. The successes
// count replies that pass the success test, and the gains are net changes in coins, negative for a
// purchase.
struct Case {
    const char* name;
    std::function<void(backend::BackendSettings&)> settings;
    std::function<void(World&)> before;
    std::function<Json(World&, int)> request;
    std::function<bool(const Json&)> success;
    int successes;
    int64_t deeGains;
    int64_t eveGains;
};

// The plain test of success, for events whose reply needs no closer look.
bool HasScript(const Json& reply) {
    return reply.contains("scriptData") && !reply.contains("error");
}

// The cases keep no state of their own: their functions get all they use as arguments, so the
// table is built once and serves both stores.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"an item limited to one per player is bought once",
         [](backend::BackendSettings& s) {
             backend::StoreCatalogueItem item;
             item.sku = "item_one_each";
             item.price = 100;
             item.max = 1;
             s.storeCatalogue.items = {item};
         },
         nullptr,
         [](World& w, int i) {
             char guid[40];
             // Each purchase has its own guid, so the 19 refusals come from the limit of one and
             // not from a repeated guid.
             std::snprintf(guid, sizeof guid, "aaaaaaaa-0000-0000-0000-%012d", i);
             return w.backend.Event(
                 w.dee, {{"eventKey", "BuyStoreItemWithScore"}, {"sku", "item_one_each"}, {"guid", guid}});
         },
         [](const Json& r) { return r.contains("scriptData") && r["scriptData"].contains("buy-success"); }, 1,
         -100, 0},
        {"the day's free coins stop at 20,000 to the coin",
         [](backend::BackendSettings& s) { s.economy.freeCoinsCeilings["RewardedVideo"] = 1500; }, nullptr,
         [](World& w, int) {
             // 20 requests of 1500 ask for 30000. One after the other, 13 are paid in full, which
             // makes 19500, the next gets the last 500, and the rest get nothing but are still
             // answered without an error, so all 20 count as successes.
             return w.backend.Event(
                 w.dee, {{"eventKey", "FreeCoins"}, {"Reason", "RewardedVideo"}, {"NumberOfCoins", 1500}});
         },
         HasScript, kAtOnce, 20000, 0},
        {"the offline batches stop at the day's 20,000 coins", nullptr, nullptr,
         [](World& w, int i) {
             // Each batch has its own transaction id, so none is taken for a repeat. Together they
             // ask for 100000, and the day's cap leaves 20000.
             const Json coins = {{"transactionId", "batch-" + std::to_string(i)}, {"coins", 5000}};
             return w.backend.Event(w.dee, {{"eventKey", "UnauthenticatedData"}, {"dataA", coins.dump()}});
         },
         HasScript, kAtOnce, 20000, 0},
        {"the alien ship gives two gifts a day", nullptr, nullptr,
         [](World& w, int) {
             return w.backend.Event(
                 w.dee, {{"eventKey", "FreeCoins"}, {"Reason", "Alien Gift"}, {"NumberOfCoins", 100}});
         },
         HasScript, 2, 200, 0},
        {"a babysitting visit pays once", nullptr,
         [](World& w) {
             // Stores an amoeba and a group that lists it for the second player, so that the first
             // has something to visit.
             Json records = Json::array(
                 {{{"directory", "amoebas"},
                   {"guid", kAmoeba},
                   {"file", "traits"},
                   {"data", {{"type", "AmoebaTraits+TraitsValues"}, {"name", "Wobbly"}}}},
                  {{"directory", "groups"},
                   {"guid", kGroup},
                   {"file", "group"},
                   {"data",
                    {{"type", "AmoebaGroup+AmoebaGroupValues"}, {"amoebaGUIDs", Json::array({kAmoeba})}}}}});
             Json reply = w.backend.Event(w.eve, {{"eventKey", "UploadAndDeleteGameData"},
                                                  {"dataIsGrouped", 1},
                                                  {"data", {{"groupEntries", records}}}});
             ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
         },
         [](World& w, int) {
             return w.backend.Event(w.dee, {{"eventKey", "RegisterBabysit"}, {"amoebaGUIDs", kAmoeba}});
         },
         [](const Json& r) {
             // Having scriptData is not enough here; a visit counts only when it paid the visitor
             // something.
             return r.contains("scriptData") && r["scriptData"].value("GivingCoins", 0) > 0;
         },
         1, 50, 25},
        {"a code for one use per player is redeemed once",
         [](backend::BackendSettings& s) {
             backend::RedeemCode code;
             code.awards = Json::array({{{"coins", 300}}});
             // The same 300 as in the awards; it must reach the balance once, whatever the number
             // of requests.
             code.coins = 300;
             code.usesPerPlayer = 1;
             s.redeemCodes.codes["ONCE"] = code;
         },
         nullptr,
         [](World& w, int) {
             return w.backend.Event(w.dee, {{"eventKey", "RedeemCode"}, {"code", "ONCE"}});
         },
         [](const Json& r) { return r.contains("scriptData") && r["scriptData"].value("success", false); }, 1,
         300, 0},
        {"a prize table pays one prize", nullptr,
         [](World& w) {
             Json reply = w.backend.Event(w.dee, {{"eventKey", "GetBonusSettings"},
                                                  {"bonusVersion", 0},
                                                  {"bonusId", "bonuspachinko"},
                                                  {"bonusOccurrence", 1}});
             // The requests claim 100 coins, so the table handed out must really hold that prize;
             // this checks it before they are sent.
             ASSERT_EQ(reply["scriptData"]["settings"]["slots"][3].value("coins", 0), 100) << reply.dump();
         },
         [](World& w, int) {
             return w.backend.Event(
                 w.dee, {{"eventKey", "FreeCoins"}, {"Reason", "BonusPachinko"}, {"NumberOfCoins", 100}});
         },
         HasScript, 1, 100, 0},
        {"clothes are bought with the coins there are", nullptr, nullptr,
         [](World& w, int) {
             // The request claims a cost of 1, yet six purchases take 240 coins, so 40 is charged
             // for each. The starting 250 pays for six and leaves 10, too little for a seventh.
             return w.backend.Event(w.dee, {{"eventKey", "BuyAmoebaClothes"},
                                            {"clothesItems",
                                             {{"items", Json::array({{{"clothesId", "clothes_spots"},
                                                                      {"variantId", "pink"},
                                                                      {"totalCost", 1}}})}}}});
         },
         HasScript, 6, -240, 0},
    };
    return cases;
}

void EachCheckThenWriteHoldsAtOnce(const std::string& store) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        backend::BackendSettings settings;
        // Both limits lie above the single paid visit, so it is the repeated visit that is refused
        // and not these limits that stop it.
        settings.maxGivingBabysits = 7;
        settings.maxReceivingBabysits = 4;
        if (c.settings) c.settings(settings);
        Backend b(NewDatabase(store), settings);
        ASSERT_TRUE(b.service);
        // The logins in the braces run from left to right, after the database is open, and both
        // players exist before the preparation needs them.
        World w{b, b.Social("10004"), b.Social("10005")};
        ASSERT_FALSE(w.dee.id.empty());
        ASSERT_FALSE(w.eve.id.empty());
        if (c.before) c.before(w);
        // Read after the preparation, so coins it may move are not counted as gains.
        const int64_t dee = b.Coins(w.dee), eve = b.Coins(w.eve);
        const std::vector<Json> replies = AtOnce([&](int i) { return c.request(w, i); });
        EXPECT_EQ(Succeeded(replies, c.success), c.successes) << replies.front().dump();
        EXPECT_EQ(b.Coins(w.dee) - dee, c.deeGains);
        EXPECT_EQ(b.Coins(w.eve) - eve, c.eveGains);
        // None of them failed for the store's sake: each was answered as it would be alone.
        for (const Json& reply : replies)
            EXPECT_FALSE(reply.contains("error") && reply["error"].contains("server")) << reply.dump();
    }
}

// Share ids drawn at once are each new, and none of the requests fails.
void ShareIdsAtOnceAreAllNew(const std::string& store) {
    Backend b(NewDatabase(store), backend::BackendSettings{});
    ASSERT_TRUE(b.service);
    const Backend::Login dee = b.Social("10004");
    // One id is drawn alone first. On a new database it must be 1, which gives the later check a
    // lower bound.
    const Json first = b.Event(dee, {{"eventKey", "GetAnimatedGIFShareID"}});
    ASSERT_EQ(first["scriptData"].value("shareid", int64_t(0)), 1) << first.dump();
    const std::vector<Json> replies = AtOnce([&](int) {
        return b.Event(dee, {{"eventKey", "GetAnimatedGIFShareID"}});
    });
    std::set<int64_t> ids;
    for (const Json& reply : replies) {
        ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
        ids.insert(reply["scriptData"].value("shareid", int64_t(0)));
    }
    // A set drops duplicates, so 20 entries mean 20 different ids.
    EXPECT_EQ(ids.size(), size_t(kAtOnce));
    // The smallest must be above 1, so the id drawn before was not given again; a reply without an
    // id would count as 0 and fail here too.
    EXPECT_GT(*ids.begin(), 1);
}

TEST(BackendChecksAtOnce, SqliteGivesEachCheckThenWriteItsOneAllowedOutcome) {
    EachCheckThenWriteHoldsAtOnce("sqlite");
}

TEST(BackendChecksAtOnce, PostgresGivesEachCheckThenWriteItsOneAllowedOutcome) {
    // Must come first, because NewDatabase reads the same variable without a check.
    if (!std::getenv("ZINDELO_TEST_POSTGRES"))
        GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    EachCheckThenWriteHoldsAtOnce("postgres");
}

TEST(BackendChecksAtOnce, SqliteGifShareIdsAtOnceAreAllNew) {
    ShareIdsAtOnceAreAllNew("sqlite");
}

TEST(BackendChecksAtOnce, PostgresGifShareIdsAtOnceAreAllNew) {
    if (!std::getenv("ZINDELO_TEST_POSTGRES"))
        GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    ShareIdsAtOnceAreAllNew("postgres");
}

}  // namespace
