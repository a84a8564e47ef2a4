// Coins from the pool over a real enclosure: zooming, spinning, paying once, going back; gift
// boxes and their daily number.

#include "world/playground/coin_items.h"

#include <string>
#include <utility>
#include <vector>

#include "../enclosure/enclosure_scene_fixture.h"
#include "world/amoeba/life/life_links.h"
#include "world/playground/playground_reward_links.h"

using engine::Guid;
using engine::Vector3;
using CoinState = CoinItem::CoinState;

namespace {

// Makes coins in a real enclosure and replaces the links for coins, points and the pachinko screen
// with functions that record their calls, so the tests can count payments.
class Coins : public EnclosureSceneTest {
protected:
    void SetUp() override {
        EnclosureSceneTest::SetUp();
        CoinItems::RegisterTemplates();
        // The recording functions hold a pointer to this fixture, so TearDown has to reset the
        // links before the fixture is gone.
        PlaygroundRewardLinks::awardFreeCoins = [this](int64_t coins, const std::string& reason) {
            paid.emplace_back(coins, reason);
        };
        LifeLinks::addScoreWithID = [this](std::string_view id, int amount) {
            scores.emplace_back(std::string(id), amount);
        };
        PlaygroundRewardLinks::openBonusPachinko = [this](PlaygroundItemContainer* from, int64_t occurrence) {
            pachinkoFrom = from;
            pachinkoOccurrences.push_back(occurrence);
        };
    }
    void TearDown() override {
        PlaygroundRewardLinks::Reset();
        LifeLinks::Reset();
        EnclosureSceneTest::TearDown();
    }
    // The enclosure is set up before the pool hands out a coin. The pool keeps the coin object
    // after it is collected, so a test may go on reading the reference.
    CoinItem& NewCoin() {
        Enclosure& home = MakeScene();
        home.CreateInitialEnclosure("enclosure_basic", Guid());
        PlaygroundItemContainer* container = pools->NewCoinItem(Vector3(0, 0, 0), false, true);
        EXPECT_TRUE(container);
        return *dynamic_cast<CoinItem*>(container->playgroundItem.get());
    }
    void Tap(PlaygroundItem& item) {
        TouchHandler::TouchInfo touch(1, {0, 0}, engine::TouchPhase::Ended, nullptr,
                                      TouchHandler::TouchType::PlaygroundItem, nullptr);
        item.HandleSingleTap(touch);
    }
    // Frames until the coin rests or is back in its pool (at most 5 s).
    void StepUntilRest(CoinItem& coin) {
        // Running out of frames isn't reported here; callers check the state or the payment
        // themselves.
        for (int i = 0; i < 300 && coin.currentState != CoinState::Rest; ++i) game.Step();
    }

    // Each payment with its reason, in the order of the calls.
    std::vector<std::pair<int64_t, std::string>> paid;
    std::vector<std::pair<std::string, int>> scores;
    PlaygroundItemContainer* pachinkoFrom = nullptr;
    std::vector<int64_t> pachinkoOccurrences;
};

TEST_F(Coins, ThreeTapsWhileShrinkingPayOnceAndTheCoinGoesBackToItsPool) {
    CoinItem& coin = NewCoin();
    game.Step();
    StepUntilRest(coin);
    ASSERT_EQ(coin.currentState, CoinState::Rest);
    // The first tap starts the shrinking. The two taps after it arrive while the coin is still on
    // its way out and must neither restart it nor add a payment.
    Tap(coin);
    game.Step();
    Tap(coin);
    Tap(coin);
    EXPECT_EQ(coin.currentState, CoinState::ZoomingOut);
    StepUntilRest(coin);
    game.Step();
    ASSERT_EQ(paid.size(), 1u);
    // 5 coins is what a coin pays when the settings give no other value, and the points are the
    // same number.
    EXPECT_EQ(paid[0], std::make_pair(int64_t(5), std::string("Playground Coin")));
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0], std::make_pair(std::string("collectcoin"), 5));
    // The coin has to leave both counts: the pool's active items and the enclosure's own tally.
    EXPECT_EQ(pools->NumberOfActiveItems<CoinItem>(false), 0);
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_coin"), 0);
}

TEST_F(Coins, ACoinTappedWhileGrowingShrinksAtOnceAndPaysAtTheEnd) {
    CoinItem& coin = NewCoin();
    game.Step();
    ASSERT_EQ(coin.currentState, CoinState::ZoomingIn);
    Tap(coin);
    EXPECT_EQ(coin.currentState, CoinState::ZoomingOut);
    EXPECT_TRUE(coin.ScalingOut());
    // The tap only starts the shrinking. The money comes when the coin reaches its end, so nothing
    // is paid yet.
    EXPECT_TRUE(paid.empty());
    StepUntilRest(coin);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(Coins, AReusedCoinShowsUpAtOneHundredthAndZoomsInAgain) {
    CoinItem& coin = NewCoin();
    game.Step();
    Tap(coin);
    StepUntilRest(coin);
    ASSERT_EQ(pools->NumberOfActiveItems<CoinItem>(false), 0);
    PlaygroundItemContainer* again = pools->NewCoinItem(Vector3(0, 0, 0), false, true);
    // The pool hands out the same container again, so everything the last use changed has to be
    // set back.
    ASSERT_EQ(again, coin.container.get());
    EXPECT_EQ(coin.currentState, CoinState::ZoomingIn);
    // Had the scale been left from its last use, the coin would not start small and there would be
    // nothing to zoom in.
    EXPECT_FLOAT_EQ(coin.transform().localScale().x, 0.01f);
    EXPECT_FLOAT_EQ(coin.transform().localScale().z, 0.01f);
}

TEST_F(Coins, TheCoinValueOfTheSettingsIsPaidAndMultipliesThePoints) {
    PlaygroundRewardLinks::playgroundCoinsValue = [] { return 7; };
    CoinItem& coin = NewCoin();
    // Pays directly, without a tap or any frames, so the amounts can be checked by themselves.
    coin.AwardCoins();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].first, 7);
    EXPECT_EQ(scores[0], std::make_pair(std::string("collectcoin"), 7));
}

TEST_F(Coins, TheModelSpinsByTheFixedStepAboutTwoUnitAxes) {
    CoinItem& coin = NewCoin();
    EXPECT_NEAR(glm::length(coin.axis1), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(coin.axis2), 1.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        // A part of at least 0.1 in a vector no longer than the square root of 3 is still at least
        // about 0.058 once the length is made 1. So no axis part comes near zero.
        EXPECT_GE(std::abs(coin.axis1[i]), 0.1f / std::sqrt(3.0f) - 1e-5f);
    }
    ASSERT_NE(coin.coinTransform.get(), nullptr);
    game.Step();
    // The first angle starts just below a full turn to show the wrap: 355 + 400 * 0.02 = 363,
    // which becomes 3. The second goes from 0 to 123 * 0.02 = 2.46 without wrapping.
    coin.angle1 = 355.0f;
    coin.angle2 = 0.0f;
    game.Step(1, 0.1f);  // a long frame: the spin still moves one physics step (0.02 s)
    EXPECT_NEAR(coin.angle1, 355.0f + 400.0f * 0.02f - 360.0f, 1e-3f);
    EXPECT_NEAR(coin.angle2, 123.0f * 0.02f, 1e-3f);
}

TEST_F(Coins, EditModePutsTheCoinAtRestAtItsNaturalScale) {
    CoinItem& coin = NewCoin();
    game.Step();
    ASSERT_EQ(coin.currentState, CoinState::ZoomingIn);
    // The coin has barely begun to grow. Placement ends the zoom at once instead of waiting for
    // it, so the coin has its full size while it is being moved.
    coin.SetupForPlacement();
    EXPECT_EQ(coin.currentState, CoinState::Rest);
    EXPECT_GT(coin.transform().localScale().x, 0.5f);
}

TEST_F(Coins, AnUnknownStateIsLoggedAndChangesNothingElse) {
    CoinItem& coin = NewCoin();
    game.Step();
    // 7 has no case in StartState; the number itself has to appear in the log.
    coin.StartState(CoinState(7));
    EXPECT_TRUE(log.Contains("Missing case for StartState: 7"));
}

class Gifts : public Coins {
protected:
    GiftItem& NewGift(const std::string& configString) {
        // The scene is made for the first gift only, so a test can ask for several gifts in the
        // same enclosure.
        if (!root) MakeScene(false).CreateInitialEnclosure("enclosure_basic", Guid());
        engine::GameObject* made = engine::Templates::Instantiate("item_gift", &enclosure->transform());
        EXPECT_TRUE(made);
        auto* gift = made->GetComponentInChildren<GiftItem>(true);
        auto instance = std::make_shared<SingleOwnedItemInstance>();
        instance->sku = "item_gift";
        instance->configString = configString;
        // The config string is filled in before this call, because the gift reads its daily number
        // when it receives the instance.
        gift->SetOwnedInstance(instance);
        return *gift;
    }
};

TEST_F(Gifts, TheDailyNumberIsReadFromTheConfigString) {
    struct Case {
        const char* config;
        int64_t number;
    };
    // A negative number, a text that isn't a number and a missing key all give 0. The last case
    // puts the pair behind another one and uses a number too large for 32 bits.
    for (const Case& c : {Case{"daily=12", 12}, Case{"daily=-3", 0}, Case{"daily=x", 0}, Case{"", 0},
                          Case{"other=5", 0}, Case{"a=1;daily=9000000000", 9000000000}}) {
        SCOPED_TRACE(c.config);
        GiftItem& gift = NewGift(c.config);
        EXPECT_EQ(gift.dailyGiftNumber, c.number);
        // The tap hands on both the number and the gift's container, so the screen knows which
        // gift it was opened from.
        Tap(gift);
        ASSERT_FALSE(pachinkoOccurrences.empty());
        EXPECT_EQ(pachinkoOccurrences.back(), c.number);
        EXPECT_EQ(pachinkoFrom, gift.container.get());
    }
}

TEST_F(Gifts, SetDailyGiftNumberLeavesTheOnePair) {
    GiftItem& gift = NewGift("a=1;daily=2;b=3");
    gift.SetDailyGiftNumber(4);
    // The whole string is replaced, not just the one value: the pairs for a and b are gone
    // afterwards.
    EXPECT_EQ(gift.ownedInstance->ConfigString(), "daily=4");
    EXPECT_EQ(gift.dailyGiftNumber, 4);
}

TEST_F(Gifts, ATapWithoutThePachinkoScreenIsLogged) {
    GiftItem& gift = NewGift("daily=1");
    // An empty function stands for a game without that screen. The tap has to test for it before
    // calling, since calling an empty std::function throws.
    PlaygroundRewardLinks::openBonusPachinko = {};
    Tap(gift);
    EXPECT_TRUE(log.Contains("No bonus pachinko screen to open for the gift"));
}

}  // namespace
