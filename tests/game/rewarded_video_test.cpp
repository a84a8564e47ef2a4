// A rewarded video as the player meets it: in the first pond's playground (the start-up prompts
// accepted personalised ads) the store's "Free Coins!" row opens the ads service's video; once it has run
// to its end the balance grows by the store catalogue's reward, once, and the backend keeps the
// success once; the analytics file names the success with its coins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/online/privacy_manager.h"
#include "engine/core/files.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/analytics/file_analytics.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "online_play.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::PlaygroundInFront;
using namespace online_play;

int Balance() {
    IAPManager* iap = IAPManager::Manager();
    return iap ? iap->NumberOfCoins() : -1;
}

int AnalyticsLines(const std::string& event, const std::string& fragment) {
    const std::string text = engine::Files::ReadAllText(engine::FileAnalytics::FilePath()).value_or("");
    int lines = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos &&
            line.find(fragment) != std::string::npos)
            ++lines;
        at = end + 1;
    }
    return lines;
}

TEST(RewardedVideo, TheFreeCoinsRowPlaysAVideoWhoseEndCreditsTheRewardOnce) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_EQ(PrivacyManager::Manager()->UserPrivacyType(), PrivacyType::Personalized)
        << "the first pond's start-up prompts accept personalised ads";

    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->storeButton)));
    StoreItemsList* list = nullptr;
    ASSERT_TRUE(Until(
        run,
        [&] {
            auto* store = dynamic_cast<StoreScreen*>(ScreenInFront());
            list = store ? store->digitalStoreItemsList.get() : nullptr;
            return list && list->rewardedVideoButton.get() && AdvertisingManager::RewardedVideoCoins > 0;
        },
        900))
        << Stack();
    EXPECT_EQ(AdvertisingManager::RewardedVideoCoins, 10) << "the store catalogue's reward";
    engine::HouseAds* ads = engine::Services::Get().houseAds();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(run.FramesUntil([] { return AdvertisingManager::rewardBasedVideo->IsLoaded(); }, 120))
        << "a video requested once the game had loaded";
    const int before = Balance();

    ASSERT_TRUE(run.Play(TapOn(list->rewardedVideoButton->mainButton)));
    run.Frames(5);
    ASSERT_TRUE(list->rewardedVideoPanel->gameObject().activeInHierarchy()) << "the free coins' panel";
    auto* watch = list->rewardedVideoPanel->gameObject().GetComponentInChildren<engine::ui::Button>();
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(watch->gameObject()))));
    ASSERT_TRUE(run.FramesUntil([&] { return ads->isShowingFullScreen(); }, 30)) << Stack();
    EXPECT_EQ(Balance(), before) << "nothing before the video's end";
    // The video runs to its end and closes.
    ASSERT_TRUE(run.FramesUntil([&] { return !ads->isShowingFullScreen(); }, 60 * 8));
    run.Frames(5);
    EXPECT_EQ(Balance(), before + 10);
    EXPECT_EQ(DialogSaying("The rewarded video"), nullptr) << "no dialog after a finished video";
    EXPECT_EQ(AnalyticsLines("RewardedVideoSuccess", "\"quantity\":10"), 1);
    ASSERT_TRUE(run.FramesUntil([] { return AdvertisingManager::rewardBasedVideo->IsLoaded(); }, 120))
        << "the next video is requested at the close";

    // The backend keeps the success once, however often the durable request was sent.
    ASSERT_TRUE(Until(
        run,
        [&] {
            return game_run::Ledger(run.dataFolder())
                       .Column("SELECT value FROM counters WHERE name = 'rewarded_videos'") ==
                   std::vector<std::string>{"1"};
        },
        900));
    run.Frames(120);
    EXPECT_EQ(Balance(), before + 10) << "credited once";
}

}  // namespace
