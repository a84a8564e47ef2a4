// The food tracker's banner over a real enclosure and the engine's real-time clock.

#include "world/enclosure/food_tracker.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "enclosure_scene_fixture.h"
#include "world/care/food_templates.h"

using engine::Guid;
using engine::Vector3;

namespace {

class FoodTrackerTest : public EnclosureSceneTest {
protected:
    // The enclosure is filled before the tracker is added, and the tracker gets its banners before
    // a frame is stepped, because its first frame already shows one.
    FoodTracker& Tracker() {
        Enclosure& home = MakeScene();
        home.CreateInitialEnclosure("enclosure_basic", Guid());
        banners = &root->AddComponent<OnScreenNotifications>();
        tracker = &root->AddComponent<FoodTracker>();
        tracker->notifications = banners;
        return *tracker;
    }
    bool Showing() {
        return banners->HasNotification(OnScreenNotifications::NotificationID::NoFood, nullptr);
    }
    void Hide() {
        banners->RemoveNotification(OnScreenNotifications::NotificationID::NoFood, nullptr, false);
    }

    OnScreenNotifications* banners = nullptr;
    FoodTracker* tracker = nullptr;
};

TEST_F(FoodTrackerTest, NoFoodShowsOnTheFirstFrameAndEveryNinetySeconds) {
    FoodTracker& food = Tracker();
    game.Step();
    EXPECT_TRUE(Showing());
    Hide();
    // Just short of the ninety seconds. The next 0.6 bring the total to 90.1, so the banner
    // returns and the timer starts again near 90.
    game.Advance(89.5);
    EXPECT_FALSE(Showing());
    game.Advance(0.6);
    EXPECT_TRUE(Showing());
    EXPECT_GT(food.timeUntilNextWarning, 89.0f);
}

TEST_F(FoodTrackerTest, FoodTakesTheBannerAwayAndTheLastOneGoingBringsItBack) {
    Tracker();
    game.Step();
    ASSERT_TRUE(Showing());
    FoodTemplates::Register();
    PlaygroundItemContainer* apple = enclosure->AddTransientPlaygroundItem(
        std::string(FoodTemplates::AppleTemplate), Vector3(0, 0, 0), false);
    ASSERT_TRUE(apple);
    // No frame is stepped since the apple was added, so the banner must go with the add notice
    // itself.
    EXPECT_FALSE(Showing());
    EXPECT_EQ(tracker->allFoodItems.size(), 1u);
    // Longer than the ninety seconds, to show that the warning stays away while there is food.
    game.Advance(100);
    EXPECT_FALSE(Showing());
    enclosure->RemoveTransientPlaygroundItem(*apple, true);
    EXPECT_TRUE(tracker->allFoodItems.empty());
    game.Step();
    EXPECT_TRUE(Showing());
}

// The apple is there before the tracker exists, so no add notice can tell it. It has to look
// through the enclosure when it starts.
TEST_F(FoodTrackerTest, FoodAlreadyThereIsFoundAtStart) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    FoodTemplates::Register();
    home.AddTransientPlaygroundItem(std::string(FoodTemplates::AppleTemplate), Vector3(0, 0, 0), false);
    banners = &root->AddComponent<OnScreenNotifications>();
    tracker = &root->AddComponent<FoodTracker>();
    tracker->notifications = banners;
    game.Step();
    EXPECT_EQ(tracker->allFoodItems.size(), 1u);
    EXPECT_FALSE(Showing());
    engine::DestroyImmediate(*tracker);
    // The tracker must unregister itself when destroyed, or the enclosure would keep a listener
    // that is gone.
    EXPECT_EQ(home.ListenerCount(), 0u);
}

}  // namespace
