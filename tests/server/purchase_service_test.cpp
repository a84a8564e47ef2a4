// The backend's store: its virtual goods, the account's coins, purchases charged once into a
// ledger that only its player reads, and the merchandise keys of the general settings. The
// purchase tests run on SQLite and, when ZINDELO_TEST_POSTGRES names a database, on PostgreSQL.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/crypto.h"

namespace {

using Json = nlohmann::json;

// The process id keeps test processes that run side by side apart, and the counter keeps the calls
// inside one process apart. A process id can come round again, so a file left under the same name
// is removed first, and each caller starts from an empty database.
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-purchases-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    std::filesystem::remove(path);
    return path.string();
}

// A backend opened on one address, with short forms of the requests the tests make. Requests go
// through Handle with a path, a session token and a JSON body, as a client's would. Only the coins
// that Player hands out and the rows that Ledger reads go straight to the store through WithStore.
class Store {
public:
    // A constructor cannot use the fatal ASSERT macros, because they return a value from the
    // function, so a failed opening is recorded here and the constructor runs on.
    explicit Store(const std::string& address, backend::BackendSettings settings = {}) {
        std::string error;
        service = backend::BackendService::Open(address, std::move(settings), error);
        EXPECT_TRUE(service) << error;
    }
    // A new device player with that many coins; its session token.
    std::string Player(const std::string& deviceId, int64_t coins, std::string* id = nullptr) {
        Json reply =
            Call("/v1/auth/device", {{"deviceId", deviceId}, {"deviceSecret", std::string(64, 'b')}}, "");
        // A missing userId reads as an empty string instead of throwing, so a refused login shows
        // up later as an empty player or token.
        const std::string player = reply.value("userId", "");
        if (id) *id = player;
        // The coins are added to the balance a new player already has. Tests that compare exact
        // balances therefore use CatalogueSettings, which sets the starting balance to 0.
        service->WithStore(
            [&](backend::BackendStore& s) { return s.CreditTransaction(player, "start", coins, 0, 0); });
        return reply.value("authToken", "");
    }
    // Only the body is handed back. The tests of this file tell success from refusal by the keys
    // scriptData and error, not by the status.
    Json Call(const std::string& path, const Json& body, const std::string& token) {
        return service->Handle(path, token, body.dump()).body;
    }
    // One purchase of quantity 1. The guid names the purchase, so sending the same one twice is a
    // repeat and not a second purchase. The extra GUIDs travel as one string separated by commas,
    // empty when there are none.
    Json Buy(const std::string& token, const std::string& sku, const std::string& guid,
             const std::string& extraGUIDs = "") {
        return Call("/v1/event",
                    {{"eventKey", "BuyStoreItemWithScore"},
                     {"sku", sku},
                     {"quantity", 1},
                     {"guid", guid},
                     {"extraGUIDs", extraGUIDs},
                     {"numberOfLaunches", 3},
                     {"numberOfUniqueDayLaunches", 2},
                     {"platform", "Android"}},
                    token);
    }
    // Reads the balance through the account route. If the reply has no currencies, the lookups
    // yield null and get throws, so a refused request fails the test instead of passing for a
    // balance of 0.
    int64_t Coins(const std::string& token) {
        return Call("/v1/account", Json::object(), token)["currencies"]["currency1"].get<int64_t>();
    }
    // WithStore returns an optional. When it holds no value, the ledger reads as empty here.
    std::vector<backend::PurchaseRow> Ledger(const std::string& player) {
        return service->WithStore([&](backend::BackendStore& s) { return s.Purchases(player); })
            .value_or(std::vector<backend::PurchaseRow>());
    }
    std::unique_ptr<backend::BackendService> service;
};

// The purchase test gives each GUID a fixed part. A is Ann's ball, which Bob then tries to reuse,
// and B is her toilet. C goes only into refused purchases at first, so it is still free to be an
// extra GUID of Bob's kit, which is bought under D.
const std::string kGuidA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kGuidB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
const std::string kGuidC = "16fd2706-8baf-433b-82eb-8c7fada847da";
const std::string kGuidD = "886313e1-3b8a-5372-9b90-0c9aee199e5d";

// The built-in catalogue with three entries laid over it: a toilet that a player may own once, a
// soap taken off sale, and a new kit that brings an add-on. Items left out here, such as item_ball
// at 50 coins, keep their built-in values.
backend::BackendSettings CatalogueSettings() {
    backend::BackendSettings settings;
    // The players are given their coins by the tests.
    settings.economy.startingBalance = 0;
    Json file = {{"storeCatalogue",
                  {{"items",
                    {{{"sku", "item_toilet"}, {"max", 1}},
                     {{"sku", "item_soap"}, {"disabled", true}},
                     {{"sku", "item_kit"},
                      {"name", "Starter Kit"},
                      {"price", 100},
                      {"addons", {{{"sku", "item_ball"}, {"quantity", 3}, {"totalcost", 30}}}}}}}}}};
    std::string error;
    EXPECT_TRUE(settings.storeCatalogue.LoadFrom(file, error)) << error;
    // LoadFrom has to take its key out of the JSON it is given, so that the catalogue does not
    // stay behind among the remaining settings.
    EXPECT_FALSE(file.contains("storeCatalogue"));
    return settings;
}

// The body shared by the SQLite and PostgreSQL runs. The steps build on each other: Ann goes from
// 500 coins to 450 with the ball and to 150 with the toilet, and Bob stays at 500 until the kit
// brings him to 370. A step put in between shifts the later numbers.
void PurchasesChargeOnceIntoTheLedger(const std::string& address) {
    Store store(address, CatalogueSettings());
    std::string annId, bobId;
    const std::string ann = store.Player(std::string(32, '3'), 500, &annId);
    const std::string bob = store.Player(std::string(32, '4'), 500, &bobId);

    Json reply = store.Buy(ann, "item_ball", kGuidA);
    ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
    // This refers into reply and is compared with the second answer further down, so reply must
    // stay alive and unchanged until then.
    const Json& success = reply["scriptData"]["buy-success"];
    EXPECT_EQ(success["sku"], "item_ball");
    EXPECT_EQ(success["guid"], kGuidA);
    EXPECT_EQ(success["cost"], 50);
    EXPECT_EQ(reply["scriptData"]["NewNumberOfCoins"], 450);

    // The same GUID again: the recorded receipt, no second charge, one row.
    Json again = store.Buy(ann, "item_ball", kGuidA);
    // The whole receipt is compared, so a repeated request must answer with every field as it was
    // the first time, the cost included.
    EXPECT_EQ(again["scriptData"]["buy-success"], success);
    EXPECT_EQ(store.Coins(ann), 450);
    auto ledger = store.Ledger(annId);
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].instanceGuid, kGuidA);
    EXPECT_EQ(ledger[0].sku, "item_ball");
    EXPECT_EQ(ledger[0].cost, 50);

    // Another player's GUID reads nothing of that purchase and buys nothing.
    Json stolen = store.Buy(bob, "item_ball", kGuidA);
    EXPECT_FALSE(stolen.contains("scriptData"));
    // The answer is the same as for a malformed GUID further down, so Bob is not told that the
    // GUID belongs to somebody's purchase.
    EXPECT_EQ(stolen["error"]["guid"], "INVALID");
    EXPECT_TRUE(store.Ledger(bobId).empty());
    EXPECT_EQ(store.Coins(bob), 500);

    // The four causes.
    struct Case {
        const char* sku;
        const char* cause;
    };
    // This purchase prepares two of the refusals below. It costs 300 and leaves 150 coins, too few
    // for the meadow at 500, and it uses up the single toilet a player may have.
    EXPECT_EQ(store.Buy(ann, "item_toilet", kGuidB)["scriptData"]["NewNumberOfCoins"], 150);
    // The last case also fixes an order of checks. A second toilet at 300 is more than the 150
    // coins left, yet the expected cause is the quantity, so the limit must be tested before the
    // balance.
    for (const Case& c : {Case{"enclosure_meadow", "INSUFFICIENT_FUNDS"}, Case{"item_nothing", "UNKNOWN"},
                          Case{"item_soap", "DISABLED"}, Case{"item_toilet", "EXCEEDS_MAX_QUANTITY"}}) {
        // All four attempts carry the same GUID. A refusal must not record it, or the next attempt
        // would be answered from that record and not with its own cause.
        Json refused = store.Buy(ann, c.sku, kGuidC);
        EXPECT_EQ(refused["error"]["buy-error"], c.cause) << c.sku;
    }
    EXPECT_EQ(store.Coins(ann), 150);
    EXPECT_EQ(store.Ledger(annId).size(), 2u);

    // GUIDs are checked: the bought one's and the extra ones.
    EXPECT_EQ(store.Buy(ann, "item_ball", "not-a-guid")["error"]["guid"], "INVALID");
    EXPECT_EQ(store.Buy(ann, "item_ball", kGuidC, "nope")["error"]["extraGUIDs"], "INVALID");
    // Here the extra GUID is well formed, but it repeats the GUID of the purchase itself, which is
    // refused as well.
    EXPECT_EQ(store.Buy(ann, "item_ball", kGuidC, kGuidC)["error"]["extraGUIDs"], "INVALID");

    // An add-on of quantity 3 with two extra GUIDs: both handed back, its cost charged with the item.
    Json kit = store.Buy(bob, "item_kit", kGuidD, kGuidB + "," + kGuidC);
    ASSERT_TRUE(kit.contains("scriptData")) << kit.dump();
    // The add-on has a quantity of 3 but only two GUIDs were sent, so the number of GUIDs need not
    // match the quantity.
    const Json& addon = kit["scriptData"]["buy-success"]["addons"][0];
    EXPECT_EQ(addon["sku"], "item_ball");
    EXPECT_EQ(addon["quantity"], 3);
    EXPECT_EQ(addon["totalcost"], 30);
    // Two plain strings in braces make a JSON array. The outer parentheses keep the comma between
    // them from splitting the macro's arguments.
    EXPECT_EQ(addon["guids"], (Json{kGuidB, kGuidC}));
    EXPECT_EQ(kit["scriptData"]["buy-success"]["cost"], 100);
    // The kit costs 100 and its add-on 30, so Bob pays 130 of his 500. The receipt's cost names
    // the kit's 100 alone, while the ledger row holds the full 130.
    EXPECT_EQ(store.Coins(bob), 370);
    ASSERT_EQ(store.Ledger(bobId).size(), 1u);
    EXPECT_EQ(store.Ledger(bobId)[0].cost, 130);
    EXPECT_EQ(store.Ledger(bobId)[0].extraGuids, kGuidB + "," + kGuidC);
}

TEST(PurchaseService, SqlitePurchasesChargeOnceIntoTheLedger) {
    PurchasesChargeOnceIntoTheLedger(TempDatabase());
}

// The shared body uses fixed device ids and GUIDs, so it counts on a database in which those GUIDs
// have not been bought yet.
TEST(PurchaseService, PostgresPurchasesChargeOnceIntoTheLedger) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    if (!address) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    PurchasesChargeOnceIntoTheLedger(address);
}

// One player buys at the same moment from 12 threads: 8 purchases of one GUID and 4 of others.
// The GUID is charged once, whatever the order; every answer of it that tells a success tells the
// one receipt.
void PurchasesAtOnceChargeEachGuidOnce(const std::string& address) {
    Store store(address, CatalogueSettings());
    std::string annId;
    // The 500 coins would pay for ten balls, while five are expected to be charged. A GUID charged
    // twice therefore shows as a lower balance and is not hidden by a refusal for lack of funds.
    const std::string ann = store.Player(std::string(32, 'e'), 500, &annId);
    // GUIDs of their own: the PostgreSQL database is shared with the other tests.
    auto newGuid = [] {
        // The cuts at 8, 12, 16 and 20 turn the 32 hex digits into the 8-4-4-4-12 form of a GUID.
        const std::string hex = backend::RandomHex(16);
        return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
               "-" + hex.substr(20, 12);
    };
    const std::string guid = newGuid();
    const std::vector<std::string> others = {newGuid(), newGuid(), newGuid(), newGuid()};
    // The vector gets its full size before any thread starts. Each thread then writes only its own
    // element and nothing is reallocated, so no lock is needed.
    std::vector<Json> sameGuid(8);
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop variable changes while the threads are
    // running.
    for (size_t i = 0; i < sameGuid.size(); ++i)
        threads.emplace_back([&, i] { sameGuid[i] = store.Buy(ann, "item_ball", guid); });
    for (const std::string& other : others)
        threads.emplace_back([&, other] {
            Json reply = store.Buy(ann, "item_ball", other);
            // These four GUIDs are sent once each, so they must all succeed. Without scriptData
            // the lookup yields null, for which contains is false, and the expectation fails
            // without an exception in the thread.
            EXPECT_TRUE(reply["scriptData"].contains("buy-success")) << reply.dump();
        });
    // Joining first makes the threads' writes visible here and lets all purchases finish before
    // the replies, the balance and the ledger are read.
    for (auto& thread : threads) thread.join();
    int bought = 0;
    for (const Json& reply : sameGuid) {
        // A request that ran into another one with the same GUID may be answered without a
        // success. That is allowed as long as at least one of the eight tells it.
        if (!reply.contains("scriptData")) continue;
        ++bought;
        EXPECT_EQ(reply["scriptData"]["buy-success"]["guid"], guid) << reply.dump();
    }
    EXPECT_GE(bought, 1);
    // 50 coins for each of the five GUIDs, and one ledger row each.
    EXPECT_EQ(store.Coins(ann), 250);
    EXPECT_EQ(store.Ledger(annId).size(), 5u);
}

TEST(PurchaseService, SqlitePurchasesAtOnceChargeEachGuidOnce) {
    PurchasesAtOnceChargeEachGuidOnce(TempDatabase());
}

TEST(PurchaseService, PostgresPurchasesAtOnceChargeEachGuidOnce) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    if (!address) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    PurchasesAtOnceChargeEachGuidOnce(address);
}

TEST(PurchaseService, TheVirtualGoodsAreTheTaggedEnabledItems) {
    Store store(TempDatabase(), CatalogueSettings());
    const std::string ann = store.Player(std::string(32, '5'), 7);
    Json goods = store.Call("/v1/virtualgoods", {{"tags", {"STOREITEM"}}}, ann);
    ASSERT_TRUE(goods["virtualGoods"].is_array());
    // Without this flag an empty list would pass, since the checks inside the loop would never
    // run.
    bool sawBall = false;
    for (const Json& good : goods["virtualGoods"]) {
        EXPECT_NE(good["shortCode"], "item_soap");  // disabled
        if (good["shortCode"] == "item_ball") {
            sawBall = true;
            EXPECT_EQ(good["currency1Cost"], 50);
            EXPECT_EQ(good["name"], "Ball");
        }
    }
    EXPECT_TRUE(sawBall);
    // The goods come in two forms: the list walked above, and a table keyed by sku that carries
    // the place in the store.
    EXPECT_TRUE(goods["scriptData"]["virtualGoodsData"]["item_ball"].contains("order"));
    EXPECT_EQ(goods["scriptData"]["rewardedvideocoins"], 10);
    EXPECT_TRUE(store.Call("/v1/virtualgoods", {{"tags", {"OTHER"}}}, ann)["virtualGoods"].empty());
    EXPECT_EQ(store.Coins(ann), 7);
    // Without a session nothing is answered.
    EXPECT_TRUE(store.Call("/v1/account", Json::object(), std::string(64, 'f')).contains("error"));
}

TEST(PurchaseService, TheColourTableGoesOnlyToAnOlderClient) {
    Store store(TempDatabase());
    const std::string ann = store.Player(std::string(32, '6'), 0);
    // Asks for the general settings as a client that already holds the given version of the colour
    // table.
    auto settings = [&](int version) {
        return store.Call("/v1/event",
                          {{"eventKey", "GetGeneralSettings"}, {"merchandiseColorsVersion", version}},
                          ann)["scriptData"];
    };
    Json older = settings(0);
    EXPECT_EQ(older["merchandiseSettings"]["realWorldPriceString"], "${0:n2}");
    ASSERT_TRUE(older.contains("merchandiseColorCodes"));
    EXPECT_EQ(older["merchandiseColorCodes"]["_version"], 1);
    // The table has version 1, so a client that names 1 is up to date. Only the colours are left
    // out then, and the other merchandise settings still come.
    Json current = settings(1);
    EXPECT_FALSE(current.contains("merchandiseColorCodes"));
    EXPECT_TRUE(current.contains("merchandiseSettings"));
}

TEST(PurchaseService, TheSettingsFilesCatalogueIsReadAndNotAGeneralSetting) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zindelo-catalogue-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream, so the text is fully on disk before the settings are
        // read from it.
        std::ofstream out(path);
        out << R"({"storeCatalogue": {"rewardedVideoCoins": 25, "items": [{"sku": "item_ball", "price": 70}]},
                   "other": 1})";
    }
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadGeneralSettings(path.string(), error)) << error;
    EXPECT_EQ(settings.storeCatalogue.Find("item_ball")->price, 70);
    // The file names only item_ball, so the meadow keeps its built-in price: entries are laid over
    // the catalogue and do not replace it.
    EXPECT_EQ(settings.storeCatalogue.Find("enclosure_meadow")->price, 500);
    EXPECT_EQ(settings.storeCatalogue.rewardedVideoCoins, 25);
    EXPECT_FALSE(settings.generalSettings.contains("storeCatalogue"));
    {
        std::ofstream out(path);
        out << R"({"storeCatalogue": {"items": [{"sku": "item_ball", "price": -3}]}})";
    }
    backend::BackendSettings bad;
    // A negative price makes the whole load fail, and the error has to name the sku so that the
    // entry can be found in the file.
    EXPECT_FALSE(bad.LoadGeneralSettings(path.string(), error));
    EXPECT_NE(error.find("item_ball"), std::string::npos);
    std::filesystem::remove(path);
}

// Each row's default price and store place come from its folder's store rows: the store's own and
// the toys'; a row without them is free and has no place.
TEST(PurchaseService, TheDefaultCatalogueTakesEachRowsPriceAndPlaceFromItsStoreRow) {
    struct Case {
        const char* sku;
        int64_t price, order;
    };
    // A catalogue made without any settings already holds the built-in rows, so nothing is loaded
    // here.
    const backend::StoreCatalogue catalogue;
    // Price and place are independent of each other: enclosure_meadow costs 500 but has place 0,
    // while enclosure_basic and item_poo have 0 for both.
    for (const Case& c :
         {Case{"enclosure_basic", 0, 0}, Case{"enclosure_meadow", 500, 0},
          Case{"custom_expandenclosure", 1000, 90}, Case{"item_foodpizza", 25, 34}, Case{"item_poo", 0, 0},
          Case{"item_tictactoe", 200, 70}, Case{"item_snail", 120, 112}, Case{"item_microscope", 600, 93},
          Case{"item_crayon", 40, 91}, Case{"item_bubbleblower", 200, 121}}) {
        const backend::StoreCatalogueItem* item = catalogue.Find(c.sku);
        ASSERT_NE(item, nullptr) << c.sku;
        EXPECT_EQ(item->price, c.price) << c.sku;
        EXPECT_EQ(item->order, c.order) << c.sku;
    }
}

TEST(PurchaseService, TheDefaultCatalogueSellsEveryDigitalRowOfTheGamesTable) {
    std::ifstream in(ZINDELO_STORE_TABLE);
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);  // the header
    backend::StoreCatalogue catalogue;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream row(line);
        // Splitting this way yields no last field when a line ends in a tab: "a", tab, "b", tab
        // gives two fields, not three. The check below asks for 11 because the description is read
        // at index 10.
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        ASSERT_GE(fields.size(), 11u) << line;
        const backend::StoreCatalogueItem* item = catalogue.Find(fields[0]);
        ASSERT_NE(item, nullptr) << fields[0];
        // The title and the description are the table's own.
        EXPECT_EQ(item->name, fields[5]);
        EXPECT_EQ(item->description, fields[10]);
        ++rows;
    }
    // Every row was found in the catalogue above. With no sku repeated in the table, equal counts
    // also mean that the catalogue holds nothing the table lacks.
    EXPECT_EQ(size_t(rows), catalogue.items.size());
}

}  // namespace
