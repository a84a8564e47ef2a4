// Coins and buying on the device's own balance, in their minimal form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/score_manager.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

class RecordingWorkflow : public InventoryManager::BuyItemWorkflow {
public:
    void BuyItemSucceeded(const std::string& sku, std::shared_ptr<SingleOwnedItemInstance> instance,
                          const std::string& message) override {
        answers.push_back("ok " + sku + " " + message);
        bought = std::move(instance);
    }
    void BuyItemFailed(const std::string& sku, const std::string& reason) override {
        answers.push_back("failed " + sku + " " + reason);
    }
    void BuyItemCancelledByUser(const std::string& sku) override { answers.push_back("cancelled " + sku); }

    std::vector<std::string> answers;
    std::shared_ptr<SingleOwnedItemInstance> bought;
};

class LocalBalance : public engine_test::EngineTest {
protected:
    void SetUp() override {
        auto& object = engine::GameObject::Create("Economy");
        iap = &object.AddComponent<IAPManager>();
        inventory = &object.AddComponent<InventoryManager>();
    }
    IAPManager* iap = nullptr;
    InventoryManager* inventory = nullptr;
};

TEST_F(LocalBalance, FreeCoinsRaiseTheBalanceAndAnswerTheCallback) {
    bool answered = false;
    iap->AwardFreeCoins(7, "Playground Coin", [&](const BackendEventResponse*, bool ok) { answered = ok; });
    EXPECT_EQ(iap->NumberOfCoins(), 7);
    EXPECT_TRUE(answered);
    iap->AwardFreeCoins(-3, "Nothing", [&](const BackendEventResponse*, bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(iap->NumberOfCoins(), 7);
}

TEST_F(LocalBalance, BuyingPaysThePriceOrFailsWithTooFewCoins) {
    RecordingWorkflow workflow;
    iap->AwardFreeCoins(499, "Test", {});
    inventory->StartBuyItemWorkflow(nullptr, workflow, "enclosure_meadow");
    ASSERT_EQ(workflow.answers.size(), 1u);
    EXPECT_EQ(workflow.answers[0], "failed enclosure_meadow You do not have enough coins.");
    EXPECT_EQ(iap->NumberOfCoins(), 499);

    iap->AwardFreeCoins(1, "Test", {});
    inventory->StartBuyItemWorkflow(nullptr, workflow, "enclosure_meadow");
    ASSERT_EQ(workflow.answers.size(), 2u);
    EXPECT_EQ(workflow.answers[1], "ok enclosure_meadow You bought Meadow Enclosure.");
    EXPECT_EQ(iap->NumberOfCoins(), 0);
    ASSERT_NE(workflow.bought, nullptr);
    EXPECT_EQ(workflow.bought->sku, "enclosure_meadow");
}

TEST_F(LocalBalance, AnotherPurchaseWhileOneRunsIsRefused) {
    RecordingWorkflow workflow;
    inventory->purchaseInProgress = true;
    inventory->StartBuyItemWorkflow(nullptr, workflow, "enclosure_basic");
    ASSERT_EQ(workflow.answers.size(), 1u);
    EXPECT_EQ(workflow.answers[0],
              "failed enclosure_basic A previous purchase has not yet completed. Please wait and try again.");
}

TEST_F(LocalBalance, CoinTextsGroupThousands) {
    EXPECT_EQ(InventoryManager::CoinsString(1, true), "1 coin");
    EXPECT_EQ(InventoryManager::CoinsString(0, true), "0 coins");
    EXPECT_EQ(InventoryManager::CoinsString(1234567, true), "1,234,567 coins");
    EXPECT_EQ(InventoryManager::CoinsString(999, false), "999");
    EXPECT_EQ(InventoryManager::CoinsString(1000, false), "1,000");
}

TEST_F(LocalBalance, APlaygroundCoinIsWorthFiveUnlessTheSettingsSayOtherwise) {
    auto& object = engine::GameObject::Create("Scores");
    ScoreManager& scores = object.AddComponent<ScoreManager>();
    EXPECT_EQ(scores.PlaygroundCoinsValue(), 5);
    scores.playgroundCoinsInfo.coinValue = 7;
    EXPECT_EQ(scores.PlaygroundCoinsValue(), 7);
}

}  // namespace
