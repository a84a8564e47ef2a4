// Clothes bought with coins on the backend: each item priced from the backend's own catalogue
// (never from the client's costs), unknown clothes refused whole, the charge and the owned items
// kept together, and a balance too small refused with the balance answered.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/backend_service.h"
#include "backend/backend_store.h"
#include "backend/purchase_service.h"

namespace {

using Json = nlohmann::json;

// The process id keeps test programs running side by side apart, and the counter separates the
// calls within one process. Removing the path first clears a file left by an earlier process that
// had the same id, so the backend opened on it starts without players.
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-clothes-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    std::filesystem::remove(path);
    return path.string();
}

// Open must run first in each test, because it sets the service, token and player that the other
// helpers use.
class ClothesPurchase : public ::testing::Test {
protected:
    // A test may call this more than once: each call opens another database and replaces service,
    // token and player, so nothing bought earlier is seen again. Settings passed in keep their
    // catalogue, but their log and clock are overwritten here.
    void Open(backend::BackendSettings settings = {}) {
        settings.log = [](const std::string&) {};
        // The clock stands still, so no result depends on when the test runs.
        settings.clock = [] { return int64_t(1'800'000'000); };
        std::string error;
        service = backend::BackendService::Open(TempDatabase(), std::move(settings), error);
        ASSERT_TRUE(service) << error;
        // Logging in the device creates the player, so this call goes out without a token; the
        // later ones carry the token it returns.
        Json reply = Call("/v1/auth/device", {{"deviceId", std::string(32, 'c')},
                                              {"deviceSecret", std::string(64, 'a')},
                                              {"displayName", "Player"}});
        token = reply.value("authToken", "");
        player = reply.value("userId", "");
        ASSERT_FALSE(token.empty());
    }
    // Only the reply's body is kept, so tests recognise a refusal by its "error" key and not by a
    // status.
    Json Call(const std::string& path, const Json& body, const std::string& bearer = {}) {
        return service->Handle(path, bearer, body.dump()).body;
    }
    // A purchase of the items, each with the client's own (ignored) prices.
    Json Buy(const Json& items) {
        // Each item is a pair of clothes id and variant id, with an empty string as the variant of
        // an item that has none. Every claimed price is 1, so a charge taken from the request
        // would show at once in the balance.
        Json list = Json::array();
        for (const Json& item : items)
            list.push_back({{"clothesId", item[0]},
                            {"variantId", item[1]},
                            {"totalCost", 1},
                            {"category", "Accessories"}});
        return Call("/v1/event",
                    {{"eventKey", "BuyAmoebaClothes"},
                     {"clothesItems", {{"items", list}}},
                     {"numberOfLaunches", 1},
                     {"numberOfUniqueDayLaunches", 1},
                     {"platform", "Android"},
                     {"combinedCost", 1}},
                    token);
    }
    // Asks the account route instead of trusting the purchase's own reply. The fallback of -1
    // cannot be mistaken for an expected balance.
    int64_t Coins() {
        return Call("/v1/account", Json::object(), token)["currencies"].value("currency1", int64_t(-1));
    }
    // Reads the purchases straight from the store, past the event replies. Sorting lets a test
    // compare the whole list without depending on the order of the rows.
    std::vector<std::string> OwnedSkus() {
        std::vector<std::string> skus;
        auto rows = service->WithStore([&](backend::BackendStore& store) { return store.Purchases(player); });
        if (rows)
            for (const backend::PurchaseRow& row : *rows) skus.push_back(row.sku);
        std::sort(skus.begin(), skus.end());
        return skus;
    }

    std::unique_ptr<backend::BackendService> service;
    std::string token, player;
};

TEST_F(ClothesPurchase, EachItemIsPricedFromTheCatalogueAndKeptForThePlayer) {
    Open();
    ASSERT_EQ(Coins(), 250);
    // The top hat costs 60 and the stars (an item without variants) 50, whatever the client says.
    const Json reply =
        Buy(Json::array({Json::array({"clothes_tophat", "red"}), Json::array({"clothes_stars", ""})}));
    ASSERT_FALSE(reply.contains("error")) << reply.dump();
    // 250 - 60 - 50 = 140, where the client's prices would have left 248 or 249.
    EXPECT_EQ(reply["scriptData"]["NewNumberOfCoins"], 140);
    EXPECT_EQ(Coins(), 140);
    // A sku is "clothes:", the clothes id, a dash and the variant id; without a variant the dash
    // stays at the end.
    EXPECT_EQ(OwnedSkus(),
              (std::vector<std::string>{"clothes:clothes_stars-", "clothes:clothes_tophat-red"}));
}

TEST_F(ClothesPurchase, RefusalsChargeNothingAndKeepNothing) {
    struct Case {
        const char* name;
        Json items;
        const char* code;
    };
    // The first case puts an item that can be bought ahead of the unknown one, so a backend that
    // charged item by item would leave 190 coins and one sku. The last case needs three crowns
    // that together cost more than 250.
    const Case cases[] = {
        {"unknown item",
         Json::array({Json::array({"clothes_tophat", "red"}), Json::array({"clothes_cape", "red"})}),
         "UNKNOWN_CLOTHES"},
        {"unknown variant", Json::array({Json::array({"clothes_tophat", "green"})}), "UNKNOWN_CLOTHES"},
        {"a variant of an item without variants", Json::array({Json::array({"clothes_stars", "night"})}),
         "UNKNOWN_CLOTHES"},
        {"more than the balance",
         Json::array({Json::array({"clothes_crown", "gold"}), Json::array({"clothes_crown", "gold"}),
                      Json::array({"clothes_crown", "gold"})}),
         "INSUFFICIENT_FUNDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new player, so the 250 coins and the empty list expected below cannot
        // be affected by the case before.
        Open();
        const Json reply = Buy(c.items);
        ASSERT_TRUE(reply.contains("error")) << reply.dump();
        EXPECT_EQ(reply["error"].value("errorcode", ""), c.code);
        EXPECT_EQ(Coins(), 250);
        EXPECT_TRUE(OwnedSkus().empty());
    }
}

TEST_F(ClothesPurchase, TooFewCoinsAnswersTheBalance) {
    Open();
    const Json reply =
        Buy(Json::array({Json::array({"clothes_crown", "gold"}), Json::array({"clothes_crown", "gold"}),
                         Json::array({"clothes_crown", "gold"})}));
    EXPECT_EQ(reply["error"].value("errorcode", ""), "INSUFFICIENT_FUNDS");
    // The refusal carries "scriptData" beside "error", so the client can correct the balance it
    // shows. The fallback of -1 makes a missing balance fail.
    EXPECT_EQ(reply["scriptData"].value("NewNumberOfCoins", int64_t(-1)), 250);
}

TEST_F(ClothesPurchase, TheSettingsCatalogueReplacesTheGamesOwn) {
    backend::BackendSettings settings;
    // A variant is priced in one of two ways: "deltaCost" is added to the item's cost, so red is
    // 30 + 5 = 35, while "cost" takes its place, so gold is 100 and not 130.
    settings.amoebaClothes = Json::parse(R"({"clothes": [{"clothesId": "clothes_cape", "cost": 30,
        "variants": [{"variantId": "red", "deltaCost": 5}, {"variantId": "gold", "cost": 100}]}]})");
    Open(std::move(settings));
    // The top hat is known to the built-in catalogue, so this refusal shows that the setting is
    // not merged with it. Nothing is charged, and the next purchase still starts from 250.
    EXPECT_EQ(Buy(Json::array({Json::array({"clothes_tophat", "red"})}))["error"].value("errorcode", ""),
              "UNKNOWN_CLOTHES");
    const Json reply =
        Buy(Json::array({Json::array({"clothes_cape", "red"}), Json::array({"clothes_cape", "gold"})}));
    EXPECT_EQ(reply["scriptData"]["NewNumberOfCoins"], 250 - 35 - 100) << reply.dump();
}

}  // namespace

namespace {

// The catalogue's placement formulas are passed to the game as they stand: one the game would not
// read (a formula past 16,384 characters, a number past 64) keeps the settings file out.
TEST(ClothesSettings, AFormulaTooLongForTheGameKeepsTheSettingsFileOut) {
    struct Case {
        std::string formula;
        bool loads;
    };
    // The cases sit on both sides of each limit. 64 digits load and 65 do not. A "1" padded with
    // spaces keeps the number short, so only the length counts: 1 + 16383 = 16384 characters load,
    // and one more does not.
    const Case cases[] = {
        {"eyeRadius * 2", true},
        {std::string(64, '9'), true},
        {std::string(65, '9'), false},
        {std::string(30000, '9'), false},
        {"1" + std::string(16383, ' '), true},
        {"1" + std::string(16384, ' '), false},
    };
    for (const Case& c : cases) {
        // The trace shows at most 40 characters and the full length, as some formulas run to
        // thousands of characters.
        SCOPED_TRACE(c.formula.substr(0, 40) + " " + std::to_string(c.formula.size()));
        const Json catalogue = {
            {"clothes",
             Json::array(
                 {{{"clothesId", "clothes_spots"},
                   {"cost", 40},
                   {"variants",
                    Json::array({{{"variantId", "pink"},
                                  {"positionings", Json::array({{{"pos", {c.formula, "0", "0"}}}})}}})}}})}};
        const auto path = std::filesystem::temp_directory_path() /
                          ("zindelo-clothes-formula-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // completely written before it is loaded.
        std::ofstream(path) << Json{{"amoebaClothes", catalogue}}.dump();
        backend::BackendSettings settings;
        std::string error;
        EXPECT_EQ(settings.LoadGeneralSettings(path.string(), error), c.loads) << error;
        if (!c.loads) {
            // The message must name the formula, so that a file refused for some other reason does
            // not pass.
            EXPECT_NE(error.find("\"pos\" formula"), std::string::npos) << error;
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
