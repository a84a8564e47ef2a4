// The visitors' minimal forms: one crossing per switch-on, the alien's one gift per visit.

#include "world/playground/flying_visitors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"
#include "world/playground/playground_reward_links.h"

namespace {

class VisitorsTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        PlaygroundRewardLinks::awardFreeCoins = [this](int64_t coins, const std::string& reason) {
            gifts.push_back(coins);
            reasons.push_back(reason);
        };
    }
    void TearDown() override { PlaygroundRewardLinks::Reset(); }

    template <class T>
    T& Make() {
        return engine::GameObject::Create("Visitor").AddComponent<T>();
    }

    std::vector<int64_t> gifts;
    std::vector<std::string> reasons;
};

TEST_F(VisitorsTest, AVisitorCrossesOnceAndSwitchesItselfOff) {
    auto& butterfly = Make<ButterflyItem>();
    EXPECT_TRUE(butterfly.IsRunning());
    game.Advance(19.0, 0.1f);
    EXPECT_TRUE(butterfly.gameObject().activeSelf());
    game.Advance(1.5, 0.1f);
    EXPECT_FALSE(butterfly.gameObject().activeSelf());
    EXPECT_FALSE(butterfly.IsRunning());
    butterfly.gameObject().SetActive(true);
    EXPECT_TRUE(butterfly.IsRunning());
    EXPECT_NEAR(std::abs(butterfly.transform().localPosition().x), butterfly.crossingHalfWidth, 1e-3f);
}

TEST_F(VisitorsTest, TheAlienGivesOneGiftPerVisitWithinItsParameters) {
    auto& ship = Make<AlienShipItem>();
    ship.gameObject().SetActive(false);
    AlienShipItem::AlienParameters parms;
    parms.awardCoinsAverage = 30;
    parms.awardCoinsMin = 25;
    parms.awardCoinsMax = 35;
    parms.awardCoinsStdDev = 50;
    parms.isValid = true;
    ship.LoadParameters(&parms);
    for (int visit = 1; visit <= 2; ++visit) {
        ship.RestartAlien();
        EXPECT_TRUE(ship.IsRunning());
        game.Advance(17.0, 0.1f);
        EXPECT_FALSE(ship.IsRunning());
        ASSERT_EQ(gifts.size(), size_t(visit));
        EXPECT_GE(gifts.back(), 25);
        EXPECT_LE(gifts.back(), 35);
        EXPECT_EQ(reasons.back(), "Alien Gift");
        EXPECT_EQ(ship.GetGiftString(), std::to_string(gifts.back()) + " coins");
    }
    EXPECT_EQ(ship.visitsStarted(), 2);
}

TEST_F(VisitorsTest, WithoutAValidSetTheAlienTakesItsOwnValues) {
    auto& ship = Make<AlienShipItem>();
    AlienShipItem::AlienParameters invalid;
    invalid.awardCoinsAverage = 999;
    ship.LoadParameters(&invalid);
    EXPECT_EQ(ship.parameters.awardCoinsAverage, AlienShipItem::DefaultParameters().awardCoinsAverage);
    ship.LoadParameters(nullptr);
    EXPECT_TRUE(ship.parameters.isValid);
}

}  // namespace
