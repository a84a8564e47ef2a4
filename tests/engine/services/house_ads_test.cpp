#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/ads/house_ads.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::AdRequest;
using engine::HouseAds;

class HouseAdsTest : public engine_test::EngineTest {
protected:
    HouseAds& ads() { return *engine::Services::Get().houseAds(); }

    static AdRequest GameRequest() {
        return AdRequest{}
            .SetChildDirected(true)
            .AddExtra("is_designed_for_families", "1")
            .AddExtra("npa", "1");
    }
    // Records every notice of the ad under a short name.
    template <class Ad>
    void Watch(Ad& ad) {
        ad.onAdLoaded.Subscribe([this] { notices.push_back("loaded"); });
        ad.onAdFailedToLoad.Subscribe([this](const std::string&) { notices.push_back("failed"); });
        ad.onAdClosed.Subscribe([this] { notices.push_back("closed"); });
        ad.onAdLeavingApplication.Subscribe([this] { notices.push_back("left"); });
    }

    std::vector<std::string> notices;
};

TEST_F(HouseAdsTest, AFilledBannerLoadsWithTheSmartSizeAndShows) {
    ASSERT_TRUE(ads().Initialize("house-app"));
    ads().SetScreenSize(1280, 720);
    auto banner = ads().CreateBanner("main-unit", engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    ASSERT_TRUE(banner);
    Watch(*banner);
    banner->onAdOpened.Subscribe([this] { notices.push_back("opened"); });
    EXPECT_EQ(banner->GetWidthInPixels(), 1280.0f);  // known right after creation
    EXPECT_EQ(banner->GetHeightInPixels(), 50.0f);
    banner->LoadAd(GameRequest());
    EXPECT_TRUE(notices.empty());
    game.Step();
    EXPECT_EQ(notices, std::vector<std::string>{"loaded"});
    ASSERT_NE(HouseAds::BannerImage(*banner), nullptr);
    EXPECT_EQ(HouseAds::BannerImage(*banner)->height(), 50);
    banner->Show();
    EXPECT_TRUE(banner->isVisible());
    ads().ClickBanner(*banner);
    game.Step();
    EXPECT_EQ(notices, (std::vector<std::string>{"loaded", "opened", "closed"}));
    banner->Hide();
    EXPECT_FALSE(banner->isVisible());
    banner->Destroy();
    banner->Show();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(HouseAdsTest, SmartBannerHeightsFollowTheScreenHeight) {
    EXPECT_EQ(HouseAds::SmartBannerHeight(320), 32);
    EXPECT_EQ(HouseAds::SmartBannerHeight(400), 32);
    EXPECT_EQ(HouseAds::SmartBannerHeight(720), 50);
    EXPECT_EQ(HouseAds::SmartBannerHeight(1080), 90);
    auto picture = HouseAds::DrawBanner(640, 50);
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 50);
}

TEST_F(HouseAdsTest, TheRequestFlagsAreRecorded) {
    ads().Initialize("house-app");
    auto interstitial = ads().CreateInterstitial("minigame-unit");
    interstitial->LoadAd(GameRequest());
    ASSERT_EQ(ads().requests().size(), 1u);
    const auto& recorded = ads().requests()[0];
    EXPECT_EQ(recorded.kind, "interstitial");
    EXPECT_EQ(recorded.unitId, "minigame-unit");
    EXPECT_TRUE(recorded.request.tagForChildDirectedTreatment);
    EXPECT_EQ(recorded.request.Extra("npa"), "1");
    EXPECT_EQ(recorded.request.Extra("is_designed_for_families"), "1");
}

TEST_F(HouseAdsTest, AnInterstitialLoadsShowsAndClosesWhenThePlayerClosesIt) {
    ads().Initialize("house-app");
    auto interstitial = ads().CreateInterstitial("minigame-unit");
    Watch(*interstitial);
    interstitial->onAdOpened.Subscribe([this] { notices.push_back("opened"); });
    interstitial->LoadAd(GameRequest());
    game.Step();
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    game.Step();
    EXPECT_TRUE(ads().isShowingFullScreen());
    ASSERT_NE(ads().fullScreenImage(), nullptr);
    EXPECT_EQ(ads().fullScreenImage()->width(), ads().screenWidth());
    EXPECT_FALSE(interstitial->IsLoaded());  // shown once
    ads().CloseShowingAd();
    game.Step();
    EXPECT_FALSE(ads().isShowingFullScreen());
    EXPECT_EQ(notices, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(HouseAdsTest, ARewardedVideoWatchedToTheEndPaysThenCloses) {
    ads().Initialize("house-app");
    ads().rewardAmount = 3;
    auto video = ads().rewardedVideo();
    ASSERT_TRUE(video);
    Watch(*video);
    video->onAdOpening.Subscribe([this] { notices.push_back("opening"); });
    video->onAdStarted.Subscribe([this] { notices.push_back("started"); });
    double paid = 0;
    video->onAdRewarded.Subscribe([&](const engine::AdReward& reward) {
        notices.push_back("rewarded");
        paid = reward.amount;
    });
    video->LoadAd(GameRequest(), "rewarded-unit");
    game.Step();
    video->Show();
    game.Advance(double(ads().autoCloseSeconds) + 0.1);  // nobody closes it: it runs to its end
    EXPECT_EQ(notices, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    EXPECT_EQ(paid, 3.0);
}

TEST_F(HouseAdsTest, ARewardedVideoClosedEarlyPaysNothing) {
    ads().Initialize("house-app");
    auto video = ads().rewardedVideo();
    Watch(*video);
    video->onAdRewarded.Subscribe([this](const engine::AdReward&) { notices.push_back("rewarded"); });
    video->LoadAd(GameRequest(), "rewarded-unit");
    game.Step();
    video->Show();
    game.Step();
    ads().CloseShowingAd(false);
    game.Step();
    EXPECT_EQ(notices, (std::vector<std::string>{"loaded", "closed"}));
}

TEST_F(HouseAdsTest, AnAdStillShowingWhenTheGameEndsIsLetGo) {
    ads().Initialize("house-app");
    auto interstitial = ads().CreateInterstitial("minigame-unit");
    interstitial->LoadAd(GameRequest());
    game.Step();
    interstitial->Show();
    game.Step();
    EXPECT_TRUE(ads().isShowingFullScreen());
    // The engine, the provider and the ad go away here; the sanitizer build checks nothing leaks.
}

TEST_F(HouseAdsTest, InFailModeEveryLoadFails) {
    ads().SetMode(HouseAds::Mode::Fail);
    ASSERT_TRUE(ads().Initialize("house-app"));
    auto banner = ads().CreateBanner("main-unit", engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    auto interstitial = ads().CreateInterstitial("minigame-unit");
    auto video = ads().rewardedVideo();
    Watch(*banner);
    Watch(*interstitial);
    Watch(*video);
    banner->LoadAd(GameRequest());
    interstitial->LoadAd(GameRequest());
    video->LoadAd(GameRequest(), "rewarded-unit");
    game.Step();
    EXPECT_EQ(notices, (std::vector<std::string>{"failed", "failed", "failed"}));
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial->Show();
    EXPECT_FALSE(ads().isShowingFullScreen());
}

TEST_F(HouseAdsTest, WhenInitialisationFailsNoAdsAreMade) {
    ads().SetMode(HouseAds::Mode::FailInitialization);
    EXPECT_FALSE(ads().Initialize("house-app"));
    EXPECT_FALSE(ads().initialized());
    EXPECT_EQ(ads().CreateBanner("main-unit", engine::AdSize::SmartBanner(), engine::AdPosition::Top),
              nullptr);
    EXPECT_EQ(ads().CreateInterstitial("minigame-unit"), nullptr);
    EXPECT_EQ(ads().rewardedVideo(), nullptr);
}

}  // namespace
