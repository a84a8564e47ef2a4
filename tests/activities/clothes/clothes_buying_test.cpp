// Buying clothes with coins: the checks on the device come first and send nothing, the event
// carries one item per variant, and the backend's answer sets the balance before the outcome is
// called back.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../online/recording_transport.h"
#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/economy/iap_manager.h"
#include "activities/online/account_manager.h"
#include "backend/backend_service.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/in_process_backend.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;
using Status = ClothesManager::BuyClothesStatus;

// Runs the managers against a real backend service on its own database file, with a transport
// between them that records what is sent and can give prepared answers. The service is declared
// here and the client is destroyed in TearDown, so the service outlives the transport that refers
// to it.
class ClothesBuying : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are cleared before and after each test, so no state saved there carries over
        // into the next.
        engine::Preferences::ResetForTests();
        // This is a static callback, so it is replaced by one that does nothing for the test and
        // emptied again in TearDown.
        AccountManager::restartMainScene = [] {};
        std::string error;
        service =
            backend::BackendService::Open(engine::Files::Combine(game.dataFolder().path(), "clothes.sqlite"),
                                          backend::BackendSettings{}, error);
        ASSERT_TRUE(service) << error;
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        auto owned = std::make_unique<RecordingTransport>(*service);
        // The plain pointer is taken before the client receives ownership; it is valid only as
        // long as the client keeps this transport.
        transport = owned.get();
        client->SetTransport(std::move(owned));
        account = &root->AddComponent<AccountManager>();
        iap = &root->AddComponent<IAPManager>();
        manager = &root->AddComponent<ClothesManager>();
        game.Step(2);
        hat.clothesId = "clothes_tophat";
        hat.clothesName = "Top Hat";
        hat.category = ClothesInfo::Category::Accessories;
        hat.clothesCost = 60;
        for (const char* id : {"red", "blue"}) {
            // The variant points back to hat, which therefore has to stay at the same address; as
            // a member of the fixture it does. The variants get no cost of their own here, so they
            // sell at the item's 60.
            auto variant = std::make_shared<ClothesInfo::ClothesVariant>(&hat);
            variant->variantId = id;
            variant->variantName = std::string(id) + " Band";
            hat.variants.push_back(variant);
        }
    }
    // Lifts the forced connection state first, since it sits in the device service and not in the
    // objects destroyed here. The frames after Destroy let the managers finish before their
    // callback is emptied.
    void TearDown() override {
        SetOnline(std::nullopt);
        engine::Destroy(*root);
        game.Step(2);
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // Forces the connection on with true or off with false; nullopt removes the forcing. Without a
    // desktop device it does nothing.
    static void SetOnline(std::optional<bool> online) {
        if (auto* device = engine::Services::Get().desktopDevice())
            device->ForceReachabilityForTests(
                online ? std::optional(*online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable)
                       : std::nullopt);
    }
    // Waits for the login and then for requests still under way, so that no late answer can change
    // a balance the test sets afterwards. Both waits stop after 300 frames, so a failed login
    // returns false and does not hang the run.
    bool LoggedIn() {
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        for (int i = 0; i < 300 && client->inFlightCount() > 0; ++i) game.Step(1);
        return account->isAuthenticated();
    }
    // Buys and steps until the answer is in; the outcome and the message called back.
    std::optional<std::pair<Status, std::string>> Buy(
        const std::vector<ClothesInfo::ClothesVariant*>& variants, bool* sent = nullptr) {
        std::optional<std::pair<Status, std::string>> outcome;
        // The callback may run inside this call or in a later frame, and the loop below covers
        // both. A result of nullopt means that no answer came within 300 frames.
        const bool wasSent =
            manager->BuyClothes(variants, [&](const auto& back, Status status, const std::string& m) {
                // The callback must hand back the same variants in the same order, as pointers and
                // not as copies.
                EXPECT_EQ(back, variants);
                outcome = {status, m};
            });
        if (sent) *sent = wasSent;
        for (int i = 0; i < 300 && !outcome; ++i) game.Step(1);
        return outcome;
    }
    ClothesInfo::ClothesVariant* Variant(int i) { return hat.variants[size_t(i)].get(); }

    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    engine::GameObject* root = nullptr;
    BrickClientManager* client = nullptr;
    RecordingTransport* transport = nullptr;
    AccountManager* account = nullptr;
    IAPManager* iap = nullptr;
    ClothesManager* manager = nullptr;
    ClothesInfo hat;
};

TEST_F(ClothesBuying, TooFewCoinsRefusesOnTheDeviceBeforeTheConnectionIsAsked) {
    // Two variants of 6 and 5 coins: a balance of 10 is below their 11, a balance of exactly 11
    // passes the coin check and meets the next one, the missing connection.
    Variant(0)->cost = 6;
    Variant(1)->cost = 5;
    // The connection is off for both balances, so the status shows the order of the checks: with
    // 10 coins both checks would fail, and the coins are reported.
    SetOnline(false);
    for (const auto& [coins, status] :
         {std::pair{10, Status::NotEnoughCoins}, std::pair{11, Status::NoInternet}}) {
        iap->SetNumberOfCoins(coins);
        // Starts as true so that the false expected below must come from the call.
        bool sent = true;
        const auto outcome = Buy({Variant(0), Variant(1)}, &sent);
        EXPECT_FALSE(sent) << coins;
        ASSERT_TRUE(outcome) << coins;
        EXPECT_EQ(outcome->first, status) << coins;
        EXPECT_EQ(outcome->second, "") << coins;
    }
    EXPECT_TRUE(transport->Sent("BuyAmoebaClothes").empty());
}

TEST_F(ClothesBuying, TheEventCarriesEachVariantAndAnEmptyListSendsNoItems) {
    ASSERT_TRUE(LoggedIn());
    // This figure only gets the purchase past the coin check on the device. The answer replaces
    // it, which is why the last balance is 250 - 60 = 190 and not 500 - 60 = 440.
    iap->SetNumberOfCoins(500);
    // An empty list is not refused on the device: it costs nothing, is sent and gets an answer.
    // The test does not fix which status that answer has.
    const auto none = Buy({});
    ASSERT_TRUE(none);
    ASSERT_EQ(transport->Sent("BuyAmoebaClothes").size(), 1u);
    // The items are an empty array inside an object, not null and not a missing key.
    EXPECT_EQ(transport->Sent("BuyAmoebaClothes")[0]["clothesItems"], Json({{"items", Json::array()}}));

    const auto bought = Buy({Variant(0)});
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->first, Status::Success);
    // The empty purchase was recorded first, so this one is the last entry.
    const Json event = transport->Sent("BuyAmoebaClothes").back();
    EXPECT_EQ(event["clothesItems"]["items"],
              Json::parse(R"([{"clothesId": "clothes_tophat", "variantId": "red", "clothesName": "Top Hat",
                               "variantName": "red Band", "fullClothesId": "clothes_tophat-red", "totalCost": 60,
                               "category": "Accessories"}])"));
    EXPECT_EQ(event["platform"], "Android");
    EXPECT_EQ(event["combinedCost"], 60);
    // The balance is the backend's: its 250 coins of a new player less the hat.
    EXPECT_EQ(iap->NumberOfCoins(), 190);
}

TEST_F(ClothesBuying, TheBackendsRefusalsSetTheBalanceFirst) {
    ASSERT_TRUE(LoggedIn());
    struct Case {
        const char* name;
        Json reply;
        Status status;
        const char* message;
        int coins;
    };
    // The prepared replies differ in what they carry: a known error code with a new balance, an
    // unknown code without one, and an error with neither code nor text, which gives Unknown and
    // an empty message.
    const Case cases[] = {
        {"too few coins on the backend",
         Json::parse(R"({"error": {"errorcode": "INSUFFICIENT_FUNDS", "errormessage": "Not enough coins"},
                         "scriptData": {"NewNumberOfCoins": 7}})"),
         Status::NotEnoughCoins, "Not enough coins", 7},
        {"another error",
         Json::parse(R"({"error": {"errorcode": "UNKNOWN_CLOTHES", "errormessage": "Unknown"}})"),
         Status::Unknown, "Unknown", 500},
        {"errors without an error object", Json::parse(R"({"transportError": "broken"})"), Status::Unknown,
         "", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case: the 7 coins left by the first would not pay for the hat at 60,
        // and the next purchase would be refused before reaching the transport.
        iap->SetNumberOfCoins(500);
        transport->answers["BuyAmoebaClothes"] = c.reply;
        std::optional<int> coinsWhenCalled;
        std::optional<Status> status;
        std::string message;
        // Calls the manager directly and not through Buy, because the balance has to be read
        // inside the callback. Read after the loop, it could not show whether it was set before or
        // after the call.
        manager->BuyClothes({Variant(0)}, [&](const auto&, Status s, const std::string& m) {
            coinsWhenCalled = iap->NumberOfCoins();
            status = s;
            message = m;
        });
        for (int i = 0; i < 100 && !status; ++i) game.Step(1);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, c.status);
        EXPECT_EQ(message, c.message);
        // Compares the optional itself, so a callback that never stored a balance fails here too.
        EXPECT_EQ(coinsWhenCalled, c.coins);
    }
}

// What the store tells the player after a purchase of one variant or of two.
TEST(ClothesPurchaseNotices, TheOutcomeOfOneEntryOrOfTwo) {
    // The count of variants picks the wording, "this item" for 1 and "these items" for 2, as the
    // two NotEnoughCoins rows show.
    struct Case {
        Status status;
        int variants;
        const char* message;
    };
    const Case cases[] = {
        {Status::NotEnoughCoins, 1, "You do not have enough coins to purchase this item."},
        {Status::NotEnoughCoins, 2, "You do not have enough coins to purchase these items."},
        {Status::NoInternet, 1, "Please connect to the Internet and try again."},
        {Status::NotAuthenticated, 2,
         "You are still being authenticated. Please wait a moment and try again."},
        {Status::Unknown, 1, "An unknown error occurred, please try again later."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClothesScreenOrganizer::PurchaseFailedMessage(c.status, c.variants), c.message)
            << c.variants;
    EXPECT_EQ(ClothesScreenOrganizer::PurchaseSucceededMessage(1), "Successfully purchased your item!");
    EXPECT_EQ(ClothesScreenOrganizer::PurchaseSucceededMessage(2), "Successfully purchased your items!");
}

}  // namespace
