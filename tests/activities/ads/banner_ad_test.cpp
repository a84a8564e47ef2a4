// A banner slot: its view and reserved height, temporary hiding, the fallback area when the ads
// service did not start, and the manager's forwarding by banner id.

#include <gtest/gtest.h>

#include "activities/ads/advertising_banner_ad.h"
#include "activities/ads/advertising_manager.h"
#include "activities/online/privacy_manager.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

// Tests call Make first, as the ads service's mode and the screen size differ between them; until
// then the three pointers are null. The service and CameraManager keep state outside the test
// object, which is why TearDown puts the mode back to Fill and resets the camera manager.
class BannerAdTest : public engine_test::EngineTest {
protected:
    void Make(engine::HouseAds::Mode mode, int width, int height) {
        engine::Screen::SetResolution(width, height);
        // The ads service is told the size separately from the engine's Screen; both need the same
        // numbers for the widths checked below to agree.
        houseAds().SetScreenSize(width, height);
        // Set before the manager is created and stepped, because its start-up has to meet the
        // failing mode for FailedInitialization() to be true right after Make.
        houseAds().SetMode(mode);
        CameraManager::Reset();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<CameraManager>();
        privacy = &engine::GameObject::Create("Privacy").AddComponent<PrivacyManager>();
        ads = &engine::GameObject::Create("AdvertisingManager").AddComponent<AdvertisingManager>();
        auto& canvas = engine::GameObject::Create("Overlay");
        banner = &AdvertisingBannerAd::MakeSlot(canvas, "main");
        // The manager finds banners through this map, so the key is the id that its calls by name
        // must use.
        ads->bannerAds["main"] = engine::Ref<AdvertisingBannerAd>(*banner);
        game.Step();
    }
    void TearDown() override {
        houseAds().SetMode(engine::HouseAds::Mode::Fill);
        CameraManager::Reset();
    }
    static engine::HouseAds& houseAds() { return *engine::Services::Get().houseAds(); }
    PrivacyManager* privacy = nullptr;
    AdvertisingManager* ads = nullptr;
    AdvertisingBannerAd* banner = nullptr;
};

TEST_F(BannerAdTest, AFailedServiceReservesTheFallbackAreaOfTheScreensWidthAndATenthOfItsHeight) {
    Make(engine::HouseAds::Mode::FailInitialization, 1080, 1920);
    ASSERT_TRUE(ads->FailedInitialization());
    banner->ShowBannerAd(true);
    EXPECT_EQ(banner->bannerAdView, nullptr) << "no view is made";
    EXPECT_FLOAT_EQ(banner->BannerAdWidth(), 1080.0f);
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 1920.0f * 0.09333f);
    // Asked through the manager by id, the height is the slot's own: 1920 * 0.09333 = 179.1936.
    EXPECT_NEAR(ads->BannerAdHeight("main"), 179.1936f, 0.001f);
    EXPECT_TRUE(banner->background->activeSelf()) << "the fallback shown in the banner's place";
    EXPECT_FALSE(ads->ShowRewardedAd());
}

TEST_F(BannerAdTest, TheHeightCountsFromTheViewsMakingAndTemporaryHidingKeepsTheView) {
    Make(engine::HouseAds::Mode::Fill, 1280, 720);
    privacy->SetPrivacyInfo(PrivacyType::Personalized, "");
    banner->ShowBannerAd(true);
    ASSERT_NE(banner->bannerAdView, nullptr);
    EXPECT_FALSE(banner->hasLoaded) << "not loaded while the game has not fully loaded";
    EXPECT_TRUE(banner->requiresLoadAd);
    // The fallback share of this screen would be 720 * 0.09333, about 67.2, so 50 shows that the
    // height comes from the view.
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f) << "reserved before the ad loads";
    EXPECT_FLOAT_EQ(banner->BannerAdWidth(), 1280.0f);

    ads->SetTemporaryHideBannerAd("main", true);
    // Hiding for a while gives the reserved height back to the layout, and showing again restores
    // it without making another view.
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 0.0f);
    EXPECT_FALSE(banner->background->activeSelf());
    EXPECT_NE(banner->bannerAdView, nullptr) << "the view is kept";
    ads->SetTemporaryHideBannerAd("main", false);
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);

    // Copied before the banner is closed, since ShowBannerAd(false) clears the member and would
    // leave nothing to compare the new view with.
    const auto view = banner->bannerAdView;
    banner->ShowBannerAd(false);
    EXPECT_EQ(banner->bannerAdView, nullptr);
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 0.0f);
    banner->ShowBannerAd(true);
    ASSERT_NE(banner->bannerAdView, nullptr);
    EXPECT_NE(banner->bannerAdView, view) << "a new view";

    banner->SetDesiredVisible(false);
    EXPECT_NE(banner->bannerAdView, nullptr) << "the wish alone changes nothing on screen";
}

TEST_F(BannerAdTest, AnIdThatIsNotRegisteredDoesNothing) {
    Make(engine::HouseAds::Mode::Fill, 1280, 720);
    // Make registers "main" alone, so these two calls find no slot and simply have to return; the
    // look-ups then give null and a height of 0.
    ads->ShowBannerAd("minigame", true);
    ads->SetTemporaryHideBannerAd("minigame", true);
    EXPECT_EQ(ads->GetBannerAd("minigame"), nullptr);
    EXPECT_FLOAT_EQ(ads->BannerAdHeight("minigame"), 0.0f);
}

// "Essential Only" asks the ads service for nothing: the banner's view is made but never loaded,
// with its area kept, and no rewarded video is requested.
TEST_F(BannerAdTest, EssentialAsksTheServiceForNothing) {
    Make(engine::HouseAds::Mode::Fill, 1280, 720);
    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::Essential, "");
    // Taken after the privacy choice and before the banner is shown, so the last check covers all
    // three steps that could ask for an ad: showing the banner, requesting a rewarded video and
    // recreating the ads.
    const size_t before = houseAds().requests().size();
    banner->ShowBannerAd(true);
    ASSERT_NE(banner->bannerAdView, nullptr);
    // With Personalized the same call leaves this flag true, waiting for the game to load; here no
    // load is even pending.
    EXPECT_FALSE(banner->requiresLoadAd);
    EXPECT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f) << "the area stays reserved";
    ads->RequestRewardBasedVideo();
    ads->RecreateAllAds();
    // The flag stays false although the request was called directly, so the refusal happens before
    // the request is noted as made.
    EXPECT_FALSE(ads->hasRequestedFirstRewardedAd);
    EXPECT_EQ(houseAds().requests().size(), before);
}

}  // namespace
