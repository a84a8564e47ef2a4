// Coins on the device's own balance.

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

// Checks coins with just the IAPManager on an object, without client or account manager, together
// with the coin texts and the worth of a playground coin. Awards change the balance and answer
// their callback within the call, so no frame is stepped here.
class LocalBalance : public engine_test::EngineTest {
protected:
    void SetUp() override {
        auto& object = engine::GameObject::Create("Economy");
        iap = &object.AddComponent<IAPManager>();
    }
    IAPManager* iap = nullptr;
};

TEST_F(LocalBalance, FreeCoinsRaiseTheBalanceAndAnswerTheCallback) {
    bool answered = false;
    iap->AwardFreeCoins(7, "Playground Coin", [&](const BackendEventResponse*, bool ok) { answered = ok; });
    EXPECT_EQ(iap->NumberOfCoins(), 7);
    EXPECT_TRUE(answered);
    // The flag is still true from the first award, so false shows that the refusal was answered
    // too. The balance stays at 7.
    iap->AwardFreeCoins(-3, "Nothing", [&](const BackendEventResponse*, bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(iap->NumberOfCoins(), 7);
}

TEST_F(LocalBalance, CoinTextsGroupThousands) {
    // The second argument adds the unit, singular only for 1; without it just the grouped number
    // is given.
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
    // A coin value in the settings takes the place of the default 5 at once.
    scores.playgroundCoinsInfo.coinValue = 7;
    EXPECT_EQ(scores.PlaygroundCoinsValue(), 7);
}

}  // namespace
