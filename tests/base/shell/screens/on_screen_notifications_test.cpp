/*
 * Raises notifications on a headless engine and follows them from the queue to the showing list
 * and off the screen. ShowNotification only queues; a later frame moves an entry into
 * notifications and gives it a panel, and an entry that is exiting stays listed until its panel
 * has gone. Make builds the banners under a canvas, Shown and SettleIn watch the front panel, and
 * ScreenLinks carries the store and name callbacks. Many tests run one frame right after Make,
 * which clears the warm-up banner before they raise their own.
 */
#include "base/shell/screens/on_screen_notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/shell/screens/notification_panel.h"
#include "base/shell/screens/playground_screen_base.h"
#include "base/shell/screens/screen_links.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine_test/headless_engine.h"

namespace {

using ID = OnScreenNotifications::NotificationID;

// Gives the banners a bottom padding that a test can change between frames. Some tests also put it
// on a plain object where ShowNotification needs a component to stand for an amoeba.
class PaddedPlayground : public PlaygroundScreenBase {
public:
    float padding = 0;
    float CurrentBottomPadding() const override { return padding; }
};

class BannerTest : public engine_test::EngineTest {
protected:
    // The 800 by 600 view is the base of the positions expected below, and the icon is twice as
    // wide as it is high. ScreenLinks and Screen are global, so they are cleared here as well as
    // in TearDown.
    void SetUp() override {
        engine::Screen::Reset();
        engine::Screen::SetResolution(800, 600);
        ScreenLinks::Clear();
        icon = engine::Sprite::Create(engine::Texture2D::Create(64, 32), engine::Rect(0, 0, 64, 32));
    }
    void TearDown() override {
        ScreenLinks::Clear();
        engine::Screen::Reset();
    }

    // The banners under a canvas, under a playground screen when `withPlayground` is set.
    OnScreenNotifications& Make(bool withPlayground = false) {
        engine::Transform* parent = nullptr;
        if (withPlayground) {
            auto& screenObject = engine::GameObject::Create("Playground");
            playground = &screenObject.AddComponent<PaddedPlayground>();
            parent = &screenObject.transform();
        }
        auto& canvasObject = engine::GameObject::Create("Canvas", parent);
        canvasObject.AddComponent<engine::ui::Canvas>();
        auto& holder = engine::GameObject::Create("Banners", &canvasObject.transform());
        // The holder is inactive while the icon is assigned, because the banners choose their
        // icons when they are switched on. Without this the default icon would come from the made
        // ones instead of the fixture.
        holder.SetActive(false);
        auto& banners = holder.AddComponent<OnScreenNotifications>();
        banners.defaultIcon = icon;
        holder.SetActive(true);
        return banners;
    }

    // Null both when nothing is showing and when the front entry's panel has been destroyed, so
    // callers check it or first assert that a banner shows.
    NotificationPanel* Shown(OnScreenNotifications& banners) {
        return banners.notifications.empty() ? nullptr : banners.notifications.front()->popupPanel.get();
    }

    // Frames until the showing banner has stopped moving in.
    void SettleIn(OnScreenNotifications& banners) {
        // The limit of 600 frames turns a banner that never comes to rest into a failed
        // expectation instead of an endless loop. Shown is asked again on each pass, since the
        // panel may go away in between. The extra frame afterwards lets the banners run once with
        // the panel at rest, before a test reads hasReachedTarget.
        for (int i = 0; i < 600 && Shown(banners) && Shown(banners)->IsAnimating(); ++i) game.Step();
        game.Step();
    }

    std::shared_ptr<engine::Sprite> icon;
    PaddedPlayground* playground = nullptr;
};

TEST_F(BannerTest, TheWarmUpBannerIsMadeOffScreenAndGoneOnTheFirstFrame) {
    // The capture starts before Make so that messages logged while the banners are switched on
    // would be caught too.
    engine::LogCapture log;
    auto& banners = Make();
    ASSERT_EQ(banners.preloadedNotifications.size(), 1u);
    // A Ref turns false once its object is destroyed, which is how the check after the frame can
    // tell. A plain pointer would dangle there.
    engine::Ref<NotificationPanel> warm = banners.preloadedNotifications[0]->popupPanel;
    ASSERT_TRUE(warm);
    // The target is the full view width of 800, so the panel's left edge lies at the right border
    // and nothing of it can be seen.
    EXPECT_FLOAT_EQ(warm->target().x, 800.0f);
    EXPECT_TRUE(banners.queuedNotifications.empty());
    EXPECT_TRUE(banners.notifications.empty());
    game.Step();
    EXPECT_TRUE(banners.preloadedNotifications.empty());
    EXPECT_FALSE(warm);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(BannerTest, WithoutIconsOfItsOwnItTakesTheMadeBannerIcons) {
    auto& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    auto& holder = engine::GameObject::Create("Banners", &canvasObject.transform());
    holder.SetActive(false);
    auto& banners = holder.AddComponent<OnScreenNotifications>();
    holder.SetActive(true);
    ASSERT_NE(banners.defaultIcon, nullptr);
    EXPECT_EQ(banners.notificationSprites.size(), OnScreenNotifications::notificationInfo().size());
    for (const auto& entry : banners.notificationSprites) {
        EXPECT_NE(entry.sprite, nullptr);
        // Each row has to bring an icon of its own and not fall back on the default one.
        EXPECT_NE(entry.sprite, banners.defaultIcon);
    }
}

TEST_F(BannerTest, ANotificationAlreadyShowingOrQueuedIsNotRaisedAgain) {
    auto& banners = Make();
    game.Step();
    for (int i = 0; i < 3; ++i) banners.ShowNotification(ID::NoFood);
    EXPECT_EQ(banners.queuedNotifications.size(), 1u);
    game.Step();
    EXPECT_EQ(banners.notifications.size(), 1u);
    banners.ShowNotification(ID::NoFood);
    EXPECT_TRUE(banners.queuedNotifications.empty());
    EXPECT_TRUE(banners.HasNotification(ID::NoFood, nullptr));

    auto& bob = engine::GameObject::Create("Bob").AddComponent<PaddedPlayground>();
    auto& ann = engine::GameObject::Create("Ann").AddComponent<PaddedPlayground>();
    // A notification is told apart by its ID together with its amoeba. Bob and Ann each get an
    // entry and Bob's second call adds none, so three calls leave two in the queue.
    banners.ShowNotification(ID::AmoebaGrowthSpurt, &bob);
    banners.ShowNotification(ID::AmoebaGrowthSpurt, &ann);
    banners.ShowNotification(ID::AmoebaGrowthSpurt, &bob);
    EXPECT_EQ(banners.queuedNotifications.size(), 2u);
}

TEST_F(BannerTest, BannersShowOneAtATimeForFourSecondsEach) {
    auto& banners = Make();
    game.Step();
    banners.ShowNotification(ID::NoFood);
    banners.ShowNotification(ID::ZuzeArrived);
    game.Step();
    ASSERT_EQ(banners.notifications.size(), 1u);
    EXPECT_EQ(banners.queuedNotifications.size(), 1u);
    SettleIn(banners);
    // This reference points into the front entry, so it is read only until the banner starts to
    // leave. After that the test watches the panel through a Ref.
    auto& first = *banners.notifications.front();
    EXPECT_TRUE(first.hasReachedTarget);

    // The clock is counted from the end of SettleIn: at 3.9 s the banner still stands, at 4.1 s it
    // is leaving.
    game.Advance(3.9);
    EXPECT_FALSE(first.exiting);
    game.Advance(0.2);
    EXPECT_TRUE(first.exiting);
    engine::Ref<NotificationPanel> panel = first.popupPanel;
    // The ID is compared as well as the list being empty, so the wait also ends if the second
    // banner has already taken the front place.
    for (int i = 0; i < 600 && !banners.notifications.empty() &&
                    banners.notifications.front()->notificationID == ID::NoFood;
         ++i)
        game.Step();
    EXPECT_FALSE(panel);
    // The next one starts on the first frame with nothing showing.
    game.Step();
    ASSERT_EQ(banners.notifications.size(), 1u);
    EXPECT_EQ(banners.notifications.front()->notificationID, ID::ZuzeArrived);

    // Raised again after it has gone, it shows again.
    banners.ShowNotification(ID::NoFood);
    EXPECT_EQ(banners.queuedNotifications.size(), 1u);
}

TEST_F(BannerTest, TheBannerSitsJustAboveTheBottomPaddingAndFollowsIt) {
    auto& banners = Make(true);
    playground->padding = 100;
    game.Step();
    banners.ShowNotification(ID::NoFood);
    game.Step();
    SettleIn(banners);
    NotificationPanel* panel = Shown(banners);
    ASSERT_NE(panel, nullptr);
    float w = panel->PanelWidth(), h = panel->PanelHeight();
    EXPECT_GT(w, 0);
    // The panel's position is its upper left corner, so centring puts x half the panel's width
    // left of 400, and the lower edge is y minus the height.
    EXPECT_NEAR(panel->position().x, 400.0f - w * 0.5f, 0.01f);
    // The lower edge is 0.015 of the view width above the padding.
    EXPECT_NEAR(panel->position().y - h, 100.0f + 0.015f * 800.0f, 0.01f);
    // Icon: 0.06 of the view width high, as wide as the sprite's aspect, plus its padding.
    EXPECT_GE(h, 48.0f);

    playground->padding = 20;
    // SettleIn waits only while the panel is animating. Without this frame it would still find the
    // panel at rest at the old height and stop waiting at once.
    game.Step();  // the banner takes the new target
    SettleIn(banners);
    // The gap stays at 0.015 of 800, which is 12, so the lower edge moves from 112 down to 32.
    EXPECT_NEAR(panel->position().y - h, 20.0f + 12.0f, 0.01f);
}

TEST_F(BannerTest, AHeldBackBannerWaitsInTheQueue) {
    auto& banners = Make();
    banners.setStopShowingNotifications(true);
    banners.ShowNotification(ID::NoFood);
    game.Step(5);
    EXPECT_TRUE(banners.notifications.empty());
    banners.setStopShowingNotifications(false);
    game.Step();
    EXPECT_EQ(banners.notifications.size(), 1u);
}

TEST_F(BannerTest, ScalingRemovesTheShowingBannerAtOnce) {
    auto& banners = Make();
    game.Step();
    banners.ShowNotification(ID::NoFood);
    game.Step();
    engine::Ref<NotificationPanel> panel(Shown(banners));
    // This one is still queued when the scale changes. It shows that scaling clears the showing
    // list but keeps the queue, and that the next banner is made at the new scale.
    banners.ShowNotification(ID::ZuzeArrived);
    banners.ScaleNotifications(0.5f);
    EXPECT_TRUE(banners.notifications.empty());
    game.Step();
    EXPECT_FALSE(panel);
    ASSERT_NE(Shown(banners), nullptr);
    EXPECT_FLOAT_EQ(Shown(banners)->transform().localScale().x, 0.5f);
    EXPECT_EQ(banners.notifications.front()->notificationID, ID::ZuzeArrived);
}

TEST_F(BannerTest, TappingFoodOpensTheStoreOnAFoodItemAndTheBannerLeaves) {
    std::vector<std::string> opened;
    // The callback writes into a local vector. TearDown clears ScreenLinks, so the link does not
    // last beyond this test.
    ScreenLinks::launchStore = [&](const std::string& item) { opened.push_back(item); };
    auto& banners = Make();
    game.Step();
    banners.ShowNotification(ID::NoFood);
    game.Step();
    NotificationPanel* panel = Shown(banners);
    panel->FullPanelButton()->onClick.Invoke();
    ASSERT_EQ(opened.size(), 1u);
    const auto& food = OnScreenNotifications::notificationInfo().at(ID::NoFood).actionParameters;
    // Which food item is offered is left open: any entry of the row's parameters passes.
    EXPECT_NE(std::find(food.begin(), food.end(), opened[0]), food.end());
    EXPECT_TRUE(banners.notifications.front()->exiting);
}

TEST_F(BannerTest, TappingTheVisitorBannerDoesNothing) {
    int opened = 0;
    ScreenLinks::launchStore = [&](const std::string&) { ++opened; };
    auto& banners = Make();
    game.Step();
    banners.ShowNotification(ID::ZuzeArrived);
    game.Step();
    NotificationPanel* panel = Shown(banners);
    EXPECT_FALSE(panel->FullPanelButton()->enabled());
    // Calling the handler directly goes past the disabled button, so this shows that the handler
    // itself ignores this notification too.
    banners.NotificationClicked(*panel);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(banners.notifications.front()->exiting);
}

TEST_F(BannerTest, AnUnknownPanelIsLogged) {
    auto& banners = Make();
    // The panel sits under the banners' transform, but no notification entry refers to it, so the
    // lookup by panel fails.
    auto& stray = NotificationPanel::Create(banners.transform());
    engine::LogCapture log;
    banners.NotificationClicked(stray);
    EXPECT_TRUE(log.Contains("No notification found for clicked panel: NotificationPanel"));
}

// One row of the text test. The name becomes the suffix of the test's name, and extra is the
// string passed along with the notification.
struct TextCase {
    const char* name;
    ID id;
    bool withAmoeba;
    const char* extra;
    const char* title;
    const char* logged;  // null: nothing
};

class BannerTextTest : public BannerTest, public ::testing::WithParamInterface<TextCase> {};

// A placeholder without a value is replaced by empty text and logged, but the banner still shows.
// With no extra text the dirty notice therefore reads "Amoebas are !".
TEST_P(BannerTextTest, PlaceholdersTakeTheNameAndTheExtraText) {
    const TextCase& c = GetParam();
    ScreenLinks::amoebaName = [](engine::Component& amoeba) { return amoeba.gameObject().name(); };
    auto& banners = Make();
    game.Step();
    auto& amoeba = engine::GameObject::Create("Zed").AddComponent<PaddedPlayground>();
    engine::LogCapture log;
    banners.ShowNotification(c.id, c.withAmoeba ? &amoeba : nullptr, c.extra);
    game.Step();
    // An ASSERT, because calling front on an empty list in the next line would be undefined.
    ASSERT_EQ(banners.notifications.size(), 1u);
    EXPECT_EQ(banners.notifications.front()->title, c.title);
    // Rows without an expected message check that neither of the two "requires" messages was
    // logged.
    if (c.logged)
        EXPECT_TRUE(log.Contains(c.logged));
    else
        EXPECT_FALSE(log.Contains("requires"));
}

// The last argument names each case after its row. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, BannerTextTest,
    ::testing::Values(TextCase{"ExtraText", ID::AmoebaTooHungry, false, "Bob is",
                               "Bob is too hungry to play!", nullptr},
                      TextCase{"AmoebaName", ID::AmoebaGrowthSpurt, true, "", "Zed has grown!", nullptr},
                      TextCase{"MissingAmoeba", ID::AmoebaGrowthSpurt, false, "", " has grown!",
                               "Notification with ID AmoebaGrowthSpurt requires amoebaParam to be set"},
                      TextCase{"MissingExtraText", ID::AmoebaIsDirty, false, "", "Amoebas are !",
                               "Notification with ID AmoebaIsDirty requires additionalString to be set"},
                      TextCase{"NoPlaceholders", ID::InsectSwarm, false, "", "Insect swarm!", nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BannerTest, AnIdWithoutARowIsLogged) {
    auto& banners = Make();
    engine::LogCapture log;
    // No row has the number 42, so the call logs it and returns without queuing anything.
    banners.ShowNotification(static_cast<ID>(42));
    EXPECT_TRUE(log.Contains("Could not find notification info or ID 42"));
    EXPECT_TRUE(banners.queuedNotifications.empty());
}

TEST_F(BannerTest, RemovingDropsQueuedOnesAndSendsShowingOnesAway) {
    auto& banners = Make();
    game.Step();
    banners.ShowNotification(ID::NoFood);
    game.Step();
    banners.ShowNotification(ID::InsectSwarm);
    // With true as the last argument a showing banner is left alone. With false, as in the calls
    // below, a queued entry is dropped at once, while a showing one is only marked as exiting and
    // stays in the list.
    banners.RemoveNotification(ID::NoFood, nullptr, true);
    EXPECT_FALSE(banners.notifications.front()->exiting);
    banners.RemoveNotification(ID::InsectSwarm, nullptr, false);
    EXPECT_TRUE(banners.queuedNotifications.empty());
    banners.RemoveNotification(ID::NoFood, nullptr, false);
    EXPECT_TRUE(banners.notifications.front()->exiting);
}

TEST_F(BannerTest, ABannerWhosePanelWasDestroyedIsDropped) {
    auto& banners = Make();
    game.Step();
    banners.ShowNotification(ID::NoFood);
    game.Step();
    // This removes the panel behind the banners' back. The entry then holds an empty reference and
    // has to be dropped, or it would block the front place for the banners after it.
    engine::Destroy(Shown(banners)->gameObject());
    game.Step(2);
    EXPECT_TRUE(banners.notifications.empty());
}

}  // namespace
