// The client half of buying with coins: the backend's answer turned into owned items, add-ons and
// the player's reason, the variant drawn for a family of items, and a purchase that cannot start.
// The purchase against the game's own backend is tested in tests/game/buying_test.cpp.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../base/storage/storage_fixture.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "engine/core/random.h"
#include "engine_test/headless_engine.h"
#include "recording_workflow.h"

namespace {

using Json = nlohmann::json;

// Each row needs all twelve tab-separated columns, so the trailing tabs matter even where the
// cells are empty. Family, light and heavy belong together: the first is sold, the other two are
// its variants and are not shown in the store.
const std::string kTable =
    "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon\t"
    "AltTutorialIcon\tDescription\tTutorial\n"
    "item_ball\t\tSTOREITEM\tDigital\tToys\tBall\t2\tY\t\t\t\t\n"
    "enclosure_meadow\t\tSTOREITEM\tDigital\tEnclosures\tMeadow\t\tN\t\t\t\t\n"
    "item_family\t\tSTOREITEM\tDigital\tToys\tFamily\t\tY\t\t\t\t\n"
    "item_light\t\tSTOREITEM\tDigital\tToys\tLight\t\tN\t\t\t\t\n"
    "item_heavy\t\tSTOREITEM\tDigital\tToys\tHeavy\t\tN\t\t\t\t\n";

class BuyingTest : public StorageTest {
protected:
    // The base set-up runs first, then the table is loaded so that SKUs can be looked up. The
    // family's variants carry weights 1 and 3, which the drawing test turns into expected shares
    // of a quarter and three quarters.
    void SetUp() override {
        StorageTest::SetUp();
        AmoebaFile::ConnectOwnedInstanceSaver();
        inventory.PopulateAvailable(kTable);
        inventory.playgroundItemPrefabs = {{"item_family", {{1.0f, "item_light"}, {3.0f, "item_heavy"}}}};
    }
    // A purchase of the entry waiting for the backend's answer, as after "BuyStoreItemWithScore".
    InventoryItem& Waiting(const std::string& sku) {
        // The result is dereferenced without a check, so the SKU must be one of those in the
        // table.
        InventoryItem* item = inventory.GetInventoryItemBySKU(sku);
        // Handling a reply clears the item in progress, so a test has to call this again before
        // each further reply.
        inventory.buyItemInProgress = item;
        inventory.buyItemWorkflow = &workflow;
        return *item;
    }
    // Wraps the given fields under "buy-success", where the reply handler looks for a completed
    // purchase. Leaving fields out is allowed and is how the tests try a missing cost or GUID.
    static BackendEventResponse Success(Json buySuccess) {
        BackendEventResponse reply;
        reply.ScriptData = {{"buy-success", std::move(buySuccess)}};
        return reply;
    }

    // Members are constructed in the order written, so the engine exists before the managers and
    // is destroyed after them.
    engine_test::HeadlessEngine game;
    IAPManager iap;
    InventoryManager inventory;
    RecordingWorkflow workflow;
    const engine::Guid guid = engine::Guid::NewGuid();
};

TEST_F(BuyingTest, ABackendChargeGivesTheItemWhateverTheLocalBalance) {
    // Ten coins against a cost of 100: the backend has already decided, so the item is given
    // anyway and the local balance stops at 0 instead of going to -90.
    iap.SetNumberOfCoins(10);
    InventoryItem& ball = Waiting("item_ball");
    inventory.HandleBuyReply(ball, guid,
                             Success({{"sku", "item_ball"}, {"guid", guid.ToString()}, {"cost", 100}}));
    ASSERT_EQ(workflow.answers.size(), 1u);
    EXPECT_EQ(workflow.answers[0], "succeeded item_ball: Successfully purchased one Ball!");
    ASSERT_NE(workflow.bought, nullptr);
    EXPECT_EQ(workflow.bought->guid, guid);
    EXPECT_EQ(workflow.bought->buyCost, 100);
    EXPECT_EQ(iap.NumberOfCoins(), 0);
    EXPECT_EQ(inventory.buyItemInProgress, nullptr);

    // The same GUID answered again makes no second item.
    InventoryItem& again = Waiting("item_ball");
    inventory.HandleBuyReply(again, guid,
                             Success({{"sku", "item_ball"}, {"guid", guid.ToString()}, {"cost", 100}}));
    // The count is still 1, so an answer delivered twice is harmless to the inventory: the GUID
    // identifies the purchase.
    EXPECT_EQ(inventory.GetNumberOfOwnedItemsBySKU("item_ball"), 1);
}

TEST_F(BuyingTest, ACostOfNothingOrNoneLeavesTheBalance) {
    iap.SetNumberOfCoins(40);
    for (Json reply : {Json{{"sku", "item_ball"}, {"cost", 0}}, Json{{"sku", "item_ball"}}}) {
        // A new GUID each round, because a repeated one would not make another item and the check
        // would find the earlier one. The replies carry no GUID, so the item takes the one passed
        // in.
        const engine::Guid bought = engine::Guid::NewGuid();
        inventory.HandleBuyReply(Waiting("item_ball"), bought, Success(reply));
        EXPECT_NE(inventory.GetOwnedInstanceByGUID(bought), nullptr);
        EXPECT_EQ(iap.NumberOfCoins(), 40);
    }
}

TEST_F(BuyingTest, AnAddOnMakesOneItemPerGuidTheFirstCarryingItsCost) {
    iap.SetNumberOfCoins(1000);
    const engine::Guid first = engine::Guid::NewGuid(), second = engine::Guid::NewGuid();
    // The first add-on asks for 3 but names two GUIDs, and those two become items. The whole cost
    // of 30 sits on the first and the second carries 0, so summing the items' costs does not count
    // it twice. The second add-on has quantity 0, so it gives no item.
    Json addons = {{{"sku", "item_family"},
                    {"guids", {first.ToString(), second.ToString()}},
                    {"quantity", 3},
                    {"totalcost", 30}},
                   {{"sku", "item_light"},
                    {"guids", {engine::Guid::NewGuid().ToString()}},
                    {"quantity", 0},
                    {"totalcost", 5}}};
    inventory.HandleBuyReply(Waiting("item_ball"), guid,
                             Success({{"sku", "item_ball"}, {"cost", 50}, {"addons", addons}}));
    ASSERT_EQ(workflow.answers.size(), 1u);
    EXPECT_EQ(inventory.GetOwnedInstanceByGUID(first)->buyCost, 30);
    EXPECT_EQ(inventory.GetOwnedInstanceByGUID(second)->buyCost, 0);
    EXPECT_EQ(inventory.GetNumberOfOwnedItemsBySKU("item_light"), 0);
    // Leaves 920. The 5 coins of the add-on with quantity 0 are not taken.
    EXPECT_EQ(iap.NumberOfCoins(), 1000 - 50 - 30);
}

// Only the four known causes have their own sentence. An unfamiliar cause and an error with no
// cause at all both fall back to the unknown error, so the player always gets a reason in these
// cases.
TEST_F(BuyingTest, EachRefusalHasThePlayersReason) {
    struct Case {
        const char* cause;
        const char* reason;
    };
    for (const Case& c :
         {Case{"INSUFFICIENT_FUNDS", "Your purchase was canceled due to insufficient funds."},
          Case{"UNKNOWN", "Your purchase was canceled due to an unknown item."},
          Case{"DISABLED", "Your purchase was canceled due to the item being disabled."},
          Case{"EXCEEDS_MAX_QUANTITY",
               "Your purchase was canceled due to exceeding the maximum quantity of the item."},
          Case{"SOMETHING_ELSE", "Your purchase was canceled due to an unknown error."},
          Case{"", "Your purchase was canceled due to an unknown error."}}) {
        workflow.answers.clear();
        BackendEventResponse reply;
        reply.HasErrors = true;
        // For the empty cause the error list stays empty while HasErrors is set, which tests a
        // refusal that gives no details.
        if (*c.cause) reply.Errors = {{"buy-error", c.cause}};
        inventory.HandleBuyReply(Waiting("item_ball"), guid, reply);
        ASSERT_EQ(workflow.answers.size(), 1u) << c.cause;
        EXPECT_EQ(workflow.answers[0], std::string("failed item_ball: ") + c.reason);
    }
    // Checked once after all the rounds: none of the refusals may have left an item behind.
    EXPECT_FALSE(inventory.HasInventory());
}

// These replies are not flagged as errors, yet their content is unusable: no "buy-success" at all,
// an add-on with a SKU missing from the table, and an add-on whose GUID cannot be parsed. Each
// must end in exactly one failure answer, so the workflow is not left waiting.
TEST_F(BuyingTest, AnAnswerThatCannotBeUsedIsAnError) {
    for (Json reply :
         {Json::object(),
          Json{{"buy-success", {{"addons", {{{"sku", "item_nothing"}, {"quantity", 1}, {"guids", {"x"}}}}}}}},
          Json{{"buy-success",
                {{"addons", {{{"sku", "item_light"}, {"quantity", 1}, {"guids", {"not-a-guid"}}}}}}}}}) {
        workflow.answers.clear();
        BackendEventResponse response;
        response.ScriptData = reply;
        inventory.HandleBuyReply(Waiting("item_ball"), engine::Guid::NewGuid(), response);
        ASSERT_EQ(workflow.answers.size(), 1u);
        EXPECT_EQ(workflow.answers[0], "failed item_ball: An error occurred while purchasing your item");
    }
}

TEST_F(BuyingTest, AVariantIsDrawnByItsWeight) {
    // Not logged in: each purchase ends at once, naming the variant it was for.
    engine::Random::InitState(7);
    std::map<std::string, int> drawn;
    InventoryItem* family = inventory.GetInventoryItemBySKU("item_family");
    for (int i = 0; i < 400; ++i) {
        workflow.answers.clear();
        EXPECT_FALSE(inventory.StartBuyItemWorkflow(nullptr, workflow, *family));
        ASSERT_EQ(workflow.answers.size(), 1u);
        const std::string& answer = workflow.answers[0];
        // Cuts the SKU out of the answer: "failed " is 7 characters, and in "failed item_light:
        // ..." the colon is at 17, leaving the 10 characters of item_light.
        drawn[answer.substr(7, answer.find(':') - 7)]++;
    }
    // The two counts making up all 400 shows that no purchase was made for the family itself.
    EXPECT_EQ(drawn["item_light"] + drawn["item_heavy"], 400);
    // Weight 3 out of 4 gives 300 of 400 draws. The standard deviation is about 8.7, so 30 leaves
    // ample room yet would still catch an even split of 200.
    EXPECT_NEAR(drawn["item_heavy"], 300, 30);
    EXPECT_EQ(workflow.answers[0].substr(workflow.answers[0].find(": ") + 2),
              "Could not connect with server. Ensure you are connected to the Internet and try again.");
}

}  // namespace
