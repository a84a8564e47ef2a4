// A rewarded video as the player meets it: after choosing "Personalized" for Europe in the home
// screen's settings, the store's "Free Coins!" row opens the ads service's video; once it has run
// to its end the balance grows by the store catalogue's reward, once, and the backend keeps the
// success once; the analytics file names the success with its coins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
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

// From the playground: Home, Settings, "Privacy Settings", "Europe", OK, "Personalized", OK, and
// back into the enclosure.
void ChoosePersonalizedInEurope(GameRun& run) {
    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->homeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    run.Frames(10);
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Privacy Settings");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(entry->gameObject()))));
    RegionSettingsScreen* region = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (region = dynamic_cast<RegionSettingsScreen*>(ScreenInFront())) != nullptr; }, 120))
        << Stack();
    run.Frames(5);
    ASSERT_TRUE(run.Play(TapOn(region->regionsDropdown)));
    run.Frames(5);
    engine::GameObject* europe = nullptr;
    engine::GameObject& around = region->regionsDropdown->transform().parent()->gameObject();
    for (engine::ui::Text* label : around.GetComponentsInChildren<engine::ui::Text>())
        if (label->text() == "Europe" && label->gameObject().name() != "Label") europe = &label->gameObject();
    ASSERT_NE(europe, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(*europe))));
    ASSERT_TRUE(run.Play(TapOn(region->okButton)));
    PrivacySettingsScreen* privacy = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (privacy = dynamic_cast<PrivacySettingsScreen*>(ScreenInFront())) != nullptr; }, 120))
        << Stack();
    run.Frames(5);
    ASSERT_TRUE(run.Play(TapOn(privacy->togglePersonalized)));
    ASSERT_TRUE(run.Play(TapOn(privacy->buttonOK)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 120)) << Stack();
    run.Frames(10);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->amoebasListButton)));
    IntoTheEnclosure(run);
}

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
    ChoosePersonalizedInEurope(run);
    if (HasFatalFailure()) return;
    ASSERT_EQ(PrivacyManager::Manager()->UserPrivacyType(), PrivacyType::Personalized);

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
        << "a video requested since the privacy choice";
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
