// The links through which the UI widgets read the life model's state rows, the points manager's
// new badges and send analytics, as the start-up fills them.

#include <gtest/gtest.h>

#include "activities/economy/score_manager.h"
#include "base/ui/ui_links.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"
#include "startup/game_scenes.h"

namespace {

// The links are shared by the whole process. Each test therefore clears them, lets
// GameScenes::Register fill them, and clears them again at the end so that no later test calls a
// link left over from this one.
class UiLinksTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        UiLinks::Clear();
        GameScenes::Register();
    }
    void TearDown() override { UiLinks::Clear(); }
};

TEST_F(UiLinksTest, StateRowsAreTheTenStatesInOrder) {
    ASSERT_TRUE(UiLinks::stateInfo);
    std::vector<UiLinks::StateRow> rows = UiLinks::stateInfo();
    // Must stop the test on a wrong count, since rows are read by index up to 9 below.
    ASSERT_EQ(rows.size(), 10u);
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"moo", "hun", "str", "bor", "int", "cur", "phy", "fri", "cre",
                                              "drt"}));
    EXPECT_EQ(rows[6].title, "PhysicalAbility");
    EXPECT_TRUE(rows[0].ShouldShowAtDetailLevel(UiLinks::DetailLevel::Low));
    // A higher detail level shows more rows: "moo" is there at Low, "int" at High but not at
    // Medium, and "drt" not even at High.
    EXPECT_FALSE(rows[4].ShouldShowAtDetailLevel(UiLinks::DetailLevel::Medium));
    EXPECT_TRUE(rows[4].ShouldShowAtDetailLevel(UiLinks::DetailLevel::High));
    EXPECT_FALSE(rows[9].ShouldShowAtDetailLevel(UiLinks::DetailLevel::High));
}

TEST_F(UiLinksTest, NewBadgesComeFromThePointsManager) {
    EXPECT_EQ(UiLinks::numberOfNewlyNotifiedBadges(), 0);  // no manager
    EXPECT_FALSE(UiLinks::lastNewlyNotifiedBadge());
    // The links look for the manager when they are called, so the ones that answered 0 and empty
    // above see this one without a new Register.
    auto& score = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    ScoreManager::BadgeInfo first, second;
    first.coins = 500;
    second.coins = 1000;
    second.levelNumber = 4;
    second.levelTitle = "Collector";
    score.newNotifiedBadges = {first, second};
    ScoreManager::BadgeInfo next;
    next.levelTitle = "Curator";
    score.userBadges.nextBadge = next;
    EXPECT_EQ(UiLinks::numberOfNewlyNotifiedBadges(), 2);
    // The sum over both new badges: 500 + 1000.
    EXPECT_EQ(UiLinks::newlyNotifiedBadgesCoins(), 1500);
    ASSERT_TRUE(UiLinks::lastNewlyNotifiedBadge());
    EXPECT_EQ(UiLinks::lastNewlyNotifiedBadge()->levelTitle, "Collector");
    EXPECT_TRUE(UiLinks::hasNextLevel());
    EXPECT_EQ(UiLinks::nextLevelTitle(), "Curator");
    // Has to empty the manager's own list, because the next count is read from there.
    UiLinks::clearNewlyNotifiedBadgesList();
    EXPECT_EQ(UiLinks::numberOfNewlyNotifiedBadges(), 0);
}

}  // namespace
