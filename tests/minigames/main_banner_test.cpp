// The screens' banner as the player meets it: on the home screen the "main" slot stands at the top
// of the 1280 × 720 view with the smart banner's 50 pixels, the home screen's content ends where
// the banner begins, and the slot's view is loaded once the game has loaded. A dialog, which
// allows no ads, hides the banner for as long as it stands and the content takes the whole height
// again; a mini game hides it too, and the home screen has it back once the game has gone.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/ads/advertising_banner_ad.h"
#include "activities/ads/advertising_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "mini_game_harness.h"
#include "test_mini_game.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/home_screen_links.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;

AmoebaHomeScreen* Home() {
    return ScreenManager::Manager()->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal);
}

// The top of the home screen's banner areas, as a fraction of the view's height.
float HomeContentTop() {
    AmoebaHomeScreen* home = Home();
    if (!home || home->bannerAdAdjustRectTransforms.empty()) return -1;
    engine::ui::RectTransform* area = home->bannerAdAdjustRectTransforms.front().get();
    return area ? area->anchorMax().y : -1;
}

int BannerRequests(const std::string& unitId) {
    int count = 0;
    for (const auto& request : engine::Services::Get().houseAds()->requests())
        if (request.kind == "banner" && request.unitId == unitId) ++count;
    return count;
}

TEST(MainBanner, TheHomeScreenKeepsClearOfTheBannerWhichDialogsAndMiniGamesHide) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    test_mini_game::Register("StupidFish", "InsectSquasher");
    AdvertisingManager* ads = AdvertisingManager::Manager();
    ASSERT_NE(ads, nullptr);
    AdvertisingBannerAd* banner = ads->GetBannerAd("main");
    ASSERT_NE(banner, nullptr) << "the screens' slot stands on the overlay canvas";
    ASSERT_TRUE(run.FramesUntil([&] { return banner->hasLoaded; }, 300)) << "loaded once the game has loaded";
    EXPECT_GE(BannerRequests(banner->googleAdUnitId), 1);

    EXPECT_TRUE(banner->BannerAdCurrentlyVisible());
    EXPECT_FLOAT_EQ(banner->BannerAdWidth(), 1280.0f);
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);
    EXPECT_FLOAT_EQ(ads->BannerAdHeight("main"), 50.0f);
    ASSERT_TRUE(banner->background && banner->background->activeInHierarchy());
    const engine::Rect place =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(*banner->background));
    EXPECT_NEAR(place.x, 0.0f, 0.5f);
    EXPECT_NEAR(place.width, 1280.0f, 0.5f);
    EXPECT_NEAR(place.y, 670.0f, 0.5f) << "the top 50 pixels";
    EXPECT_NEAR(place.height, 50.0f, 0.5f);
    EXPECT_NEAR(HomeContentTop(), 1.0f - 50.0f / 720.0f, 1e-5f) << "the content ends where the banner begins";

    // A dialog allows no ads: the banner rests hidden, its view kept, the content full height.
    AmoebaHomeScreen* home = Home();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*home->miniGamesMainButton)));
    run.Frames(2);
    // A game that cannot be launched says so in a dialog.
    const auto launch = HomeScreenLinks::launchMiniGame;
    HomeScreenLinks::launchMiniGame = [](int, std::function<void(int)>) { return false; };
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*home->MiniGameButtonOf(int(InsectSquasherGame::gameId)))));
    run.Frames(2);
    HomeScreenLinks::launchMiniGame = launch;
    auto* dialog = dynamic_cast<DialogBox*>(game_run::ScreenInFront());
    ASSERT_NE(dialog, nullptr) << "the launch failure's dialog";
    EXPECT_TRUE(banner->TemporaryHide());
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 0.0f);
    EXPECT_FALSE(banner->background->activeInHierarchy());
    EXPECT_NE(banner->bannerAdView, nullptr);
    EXPECT_FALSE(banner->bannerAdView->isVisible());
    EXPECT_NEAR(HomeContentTop(), 1.0f, 1e-5f);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(dialog->buttonYes->gameObject())));
    run.Frames(2);
    ASSERT_EQ(game_run::ScreenInFront(), home);
    EXPECT_FALSE(banner->TemporaryHide());
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);
    EXPECT_TRUE(banner->bannerAdView->isVisible()) << "the loaded ad shown again at once";
    EXPECT_NEAR(HomeContentTop(), 1.0f - 50.0f / 720.0f, 1e-5f);

    // A mini game: no main banner while it is open, a fresh one once it has gone.
    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr);
    run.Frames(10);
    EXPECT_FALSE(banner->DesiredVisible());
    EXPECT_EQ(banner->bannerAdView, nullptr);
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 0.0f);
    EXPECT_FALSE(banner->background->activeInHierarchy());
    const int requestsBefore = BannerRequests(banner->googleAdUnitId);
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    ASSERT_TRUE(minigame_run::WaitForExit(run, StupidFishGame::gameId));
    run.Frames(2);
    EXPECT_TRUE(banner->DesiredVisible());
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);
    EXPECT_TRUE(banner->background->activeInHierarchy());
    EXPECT_NEAR(HomeContentTop(), 1.0f - 50.0f / 720.0f, 1e-5f);
    ASSERT_TRUE(run.FramesUntil([&] { return banner->hasLoaded; }, 120));
    EXPECT_GT(BannerRequests(banner->googleAdUnitId), requestsBefore) << "a new ad for the new view";
}

}  // namespace
