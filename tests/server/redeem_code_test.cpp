// Codes redeemed with the backend: the awards of a code of the settings file, credited once per
// player in one transaction, the refusals with their error codes, and the settings' checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/backend_service.h"

namespace {

using Json = nlohmann::json;

// The counter moves on with each call, so the settings file and the database of one test never
// share a name, even with the same suffix.
std::string TempPath(const std::string& suffix) {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-codes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix);
    std::filesystem::remove(path);
    return path.string();
}

// The codes cover one rule each. OLD ended at 1000, before the fixture's clock of 5000. ONCEFORALL
// has one use among all players. MANY sets usesPerPlayer to 0, which lifts the limit per player,
// while WELCOME leaves it out and is then good for one use by each player.
const char* kCodes = R"({"redeemCodes": {
    "WELCOME": {"awards": [{"coins": 50}, {"coins": 25, "points": 10},
                           {"items": [{"sku": "item_ball", "count": 2}]}],
                "extraText": "Thanks for scanning!"},
    "ONCEFORALL": {"awards": [{"coins": 5}], "totalUses": 1},
    "OLD": {"awards": [{"coins": 5}], "expires": 1000},
    "NEWSCANNER": {"awards": [{"coins": 5}], "scannerVersion": 3},
    "MANY": {"awards": [{"coins": 2000000000}, {"coins": 2000000000}], "usesPerPlayer": 0}}})";

// Each test gets a backend of its own, with a new database, the codes above and a clock that
// stands still at now.
class Codes : public ::testing::Test {
protected:
    void SetUp() override {
        backend::BackendSettings settings;
        const std::string file = TempPath(".json");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is loaded.
        std::ofstream(file) << kCodes;
        std::string error;
        ASSERT_TRUE(settings.LoadGeneralSettings(file, error)) << error;
        // The clock must be set before the settings are moved into the backend. It reads the
        // fixture's member, which is declared before service and so outlives it.
        settings.clock = [this] { return now; };
        service = backend::BackendService::Open(TempPath(".sqlite"), std::move(settings), error);
        ASSERT_TRUE(service) << error;
    }
    std::string Player(const std::string& deviceId, std::string* id = nullptr) {
        Json reply =
            Call("/v1/auth/device", {{"deviceId", deviceId}, {"deviceSecret", std::string(64, 'c')}}, "");
        if (id) *id = reply.value("userId", "");
        return reply.value("authToken", "");
    }
    Json Call(const std::string& path, const Json& body, const std::string& token) {
        return service->Handle(path, token, body.dump()).body;
    }
    // Returns the scriptData of the reply, where both an award and a refusal are told. The place
    // fields are fixed, and only the text and the scanner's version vary.
    Json Redeem(const std::string& token, const std::string& text, int64_t scannerVersion = 1) {
        return Call("/v1/event",
                    {{"eventKey", "RedeemCode"},
                     {"scannerVersion", scannerVersion},
                     {"code", text},
                     {"latitude", "0"},
                     {"longitude", "0"},
                     {"altitude", "0"},
                     {"horizontalAccuracy", "0"},
                     {"hasGeo", 0}},
                    token)["scriptData"];
    }
    int64_t Coins(const std::string& token) {
        return Call("/v1/account", Json::object(), token)["currencies"]["currency1"].get<int64_t>();
    }
    int64_t now = 5000;
    std::unique_ptr<backend::BackendService> service;
};

TEST_F(Codes, ACodeCreditsItsCoinsAndPointsOnceAndRepliesItsAwards) {
    std::string id;
    const std::string token = Player(std::string(32, 'a'), &id);
    // The starting balance is left at its default here, so the test compares with what the player
    // had and not with a fixed number.
    const int64_t before = Coins(token);
    Json reply = Redeem(token, "https://zindelo.example/s/?c=WELCOME&m=u");
    EXPECT_TRUE(reply.value("success", false));
    // Two of the three awards carry coins, and they are added up: 50 + 25 = 75.
    EXPECT_EQ(reply["NewNumberOfCoins"], before + 75);
    // The awards are answered one by one in the order of the settings file and not merged, so the
    // items are at index 2.
    EXPECT_EQ(reply["awards"].size(), 3u);
    EXPECT_EQ(reply["awards"][2]["items"][0]["sku"], "item_ball");
    EXPECT_EQ(reply["extraText"], "Thanks for scanning!");
    EXPECT_FALSE(reply.contains("errorcode"));
    EXPECT_EQ(Coins(token), before + 75);
    // Read from the store itself. An optional without a value is unequal to 10, so a failed read
    // fails the check too.
    auto points = service->WithStore([&](backend::BackendStore& s) { return s.Points(id); });
    EXPECT_EQ(points, 10);

    // The whole text is the code too; a second use by the same player is refused.
    Json again = Redeem(token, "WELCOME");
    // A refusal leaves the success key out altogether and does not send it as false.
    EXPECT_FALSE(again.contains("success"));
    EXPECT_EQ(again["errorcode"], "used");
    EXPECT_EQ(again["errormessage"], "You have already redeemed this code.");
    EXPECT_EQ(Coins(token), before + 75);
}

TEST_F(Codes, RefusalsCarryTheirErrorCode) {
    const std::string first = Player(std::string(32, 'b'));
    const std::string second = Player(std::string(32, 'd'));
    struct Case {
        std::string token;
        std::string text;
        int64_t scannerVersion;
        std::string errorcode;
    };
    // The first player takes the only use of this code, which is what makes the second player's
    // attempt below end in usedup.
    EXPECT_TRUE(Redeem(first, "ONCEFORALL").contains("success"));
    // The second case shows that upper and lower case count: WELCOME exists, welcome does not.
    for (const Case& c :
         {Case{first, "NOSUCHCODE", 1, "unknowncode"}, Case{first, "welcome", 1, "unknowncode"},
          Case{second, "ONCEFORALL", 1, "usedup"}, Case{first, "OLD", 1, "expired"},
          Case{first, "NEWSCANNER", 2, "requiresupgrade"}}) {
        SCOPED_TRACE(c.text);
        Json reply = Redeem(c.token, c.text, c.scannerVersion);
        EXPECT_FALSE(reply.contains("success"));
        EXPECT_EQ(reply["errorcode"], c.errorcode);
        EXPECT_FALSE(reply.value("errormessage", "").empty());
    }
    // The refused attempt with version 2 has not used up the code, so the same player can redeem
    // it with version 3, the lowest it accepts.
    EXPECT_TRUE(Redeem(first, "NEWSCANNER", 3).contains("success"));
}

TEST_F(Codes, CoinsAddUpBeyondInt32AndTheBalanceStopsAtItsTop) {
    const std::string token = Player(std::string(32, 'e'));
    // The two awards make 4,000,000,000, which a 32-bit sum would turn into -294,967,296. The sum
    // has to be made in 64 bits and only then held to the top of 2,147,483,647.
    Json reply = Redeem(token, "MANY");
    EXPECT_EQ(reply["NewNumberOfCoins"], 2147483647);
    // A full balance is no reason to refuse: the code succeeds again and the coins stay at the
    // top.
    EXPECT_TRUE(Redeem(token, "MANY").contains("success"));
    EXPECT_EQ(Coins(token), 2147483647);
}

TEST(CodeSettings, AnItemTheStoreDoesNotSellOrACountPast100IsRefusedAtLoad) {
    struct Case {
        const char* item;
        const char* error;
    };
    // The counts 101 and 0 lie just outside the range, and the file loaded after the loop has 100,
    // the highest count that is accepted.
    for (const Case& c : {Case{R"({"sku": "item_nosuchthing", "count": 1})", "which the store does not sell"},
                          Case{R"({"sku": "item_ball", "count": 101})", "not 1 to 100"},
                          Case{R"({"sku": "item_ball", "count": 0})", "not 1 to 100"}}) {
        SCOPED_TRACE(c.item);
        const std::string file = TempPath(".json");
        std::ofstream(file) << R"({"redeemCodes": {"X": {"awards": [{"items": [)" << c.item << "]}]}}}";
        backend::BackendSettings settings;
        std::string error;
        EXPECT_FALSE(settings.LoadGeneralSettings(file, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    const std::string file = TempPath(".json");
    std::ofstream(file)
        << R"({"redeemCodes": {"X": {"awards": [{"items": [{"sku": "item_ball", "count": 100}]}]}},
                              "other": 1})";
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadGeneralSettings(file, error)) << error;
    EXPECT_EQ(settings.redeemCodes.codes.count("X"), 1u);
    EXPECT_FALSE(settings.generalSettings.contains("redeemCodes"));
}

TEST(CodeSettings, TheCodeIsTheCParameterOfAnAddressOrTheWholeText) {
    struct Case {
        const char* text;
        const char* code;
    };
    // The cases show that c is found behind other parameters and that %20 is decoded to a space.
    // An address without c, and a text that is no address though it contains ?c=, are taken whole.
    for (const Case& c : {Case{"https://zindelo.example/s/?c=ABC", "ABC"},
                          Case{"https://zindelo.example/s/?x=1&c=A%20B&m=u", "A B"},
                          Case{"https://zindelo.example/s/?x=1", "https://zindelo.example/s/?x=1"},
                          Case{"PLAIN?c=1", "PLAIN?c=1"}, Case{"SUMMER2026", "SUMMER2026"}}) {
        EXPECT_EQ(backend::RedeemService::CodeOf(c.text), c.code) << c.text;
    }
}

}  // namespace
