// The mini games' full-screen ads as the player meets them: the backend's general settings pace
// the ads (one due every 15 points, 20 points a game of Coin Field and 30 for its play, every ad
// after the last own one the game's own), so the first retry is held for the ads service's interstitial and
// the second for the game's own ad. Its video plays with the game hidden and the main camera black, the skip
// button unlocks after five seconds, the still page follows the skip, and its close brings the
// round back; both ads are counted in the pacing file, and the analytics events name the service
// ad's result and the own ad's skip time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "activities/ads/ad_player.h"
#include "activities/ads/advertising_interstitial_ad.h"
#include "activities/ads/advertising_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/analytics/file_analytics.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "mini_game_harness.h"
#include "test_mini_game.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;

engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

AdPlayer* OwnAd() {
    AdvertisingManager* ads = AdvertisingManager::Manager();
    AdvertisingInterstitialAd* interstitial = ads ? ads->interstitialAd.get() : nullptr;
    return interstitial ? interstitial->localAdPlayer.get() : nullptr;
}

TEST(OwnAd, TheRetryAfterARoundWaitsForTheOwnAdWhenTheServersPointsMakeItDue) {
    GameRun run;
    engine::Files::WriteAllText(run.dataFolder() + "/backend_settings.json", R"({
        "miniGameAdvertisingSettings": {
            "pointsForFirstAd": 15, "pointsForSubsequentAd": 15, "allowSkipAfter": 5,
            "showInternalAdEveryN": 1,
            "miniGames": [{"miniGame": "InsectSquasher", "pointsPerSession": 20, "pointsPerSecond": 100,
                           "maxPointsForDuration": 30}]}})");
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    // After the start's own registrations, which name the real game's scene.
    test_mini_game::Register("StupidFish", "InsectSquasher");
    AdvertisingManager* ads = AdvertisingManager::Manager();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return ads->miniGameSettings.pointsForFirstAd == 15.0; }, 600))
        << "the general settings' pacing";

    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<test_mini_game::TestGameController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    run.Frames(10);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "LevelButton0"))));
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 200)) << "no ad before the first round";
    EXPECT_EQ(OwnAd(), nullptr);
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.numberOfPoints, 20);
    ASSERT_TRUE(run.FramesUntil([&] { return !controller->playing; }, 900));
    auto* end = game->endScreen.get();
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));

    // The first retry: the ads service's interstitial, which closes itself after its time.
    engine::HouseAds* service = engine::Services::Get().houseAds();
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "RetryButton"))));
    ASSERT_TRUE(run.FramesUntil([&] { return service->isShowingFullScreen(); }, 60)) << "the service's ad";
    EXPECT_FALSE(controller->gameObject().activeSelf()) << "the game hidden behind the ad";
    EXPECT_FALSE(controller->playing);
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 60 * 8)) << "the round after the ad";
    EXPECT_EQ(OwnAd(), nullptr);
    EXPECT_EQ(ads->miniGameSettings.numberOfAdsShown, 1);
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.numberOfPoints, 15)
        << "the first threshold; the points beyond it dropped";
    ASSERT_TRUE(run.FramesUntil([&] { return !controller->playing; }, 900));
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));

    // The second retry: the game's own ad.
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "RetryButton"))));
    AdPlayer* ad = nullptr;
    // The video is prepared on a worker thread: frames with a little real time between them.
    for (int i = 0; i < 200 && !((ad = OwnAd()) && ad->isPrepared); ++i) {
        run.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(ad && ad->isPrepared) << "the video is ready";
    EXPECT_TRUE(ad->gameObject().activeInHierarchy());
    EXPECT_FALSE(controller->gameObject().activeSelf()) << "the game hidden behind the ad";
    EXPECT_EQ(CameraManager::main()->backgroundColor, engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(ad->SkipAllowed());
    EXPECT_FALSE(ad->skipButton->interactable());
    run.Frames(60 * 4);
    EXPECT_FALSE(ad->SkipAllowed()) << "four seconds in";
    EXPECT_EQ(ad->remainText->text(), "26");
    // With ZINDELO_TEST_PICTURES set, the ad as it plays is kept there.
    const std::string picture = minigame_run::SaveFrame(run, "own_ad_video");
    EXPECT_FALSE(picture.empty());
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"); keep && !picture.empty())
        std::filesystem::copy_file(picture, std::filesystem::path(keep) / "own_ad_video.png",
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(run.FramesUntil([&] { return ad->SkipAllowed(); }, 90)) << "five seconds in";
    EXPECT_NEAR(ad->CurrentElapsed(), 5.0f, 0.2f);
    EXPECT_TRUE(ad->skipButton->interactable());
    EXPECT_FALSE(controller->playing) << "the round waits for the ad";

    ASSERT_TRUE(run.Play(minigame_run::TapOn(ad->skipButton->gameObject())));
    EXPECT_TRUE(ad->ShowingStillPage());
    ASSERT_TRUE(run.Play(minigame_run::TapOn(ad->closeButton->gameObject())));
    EXPECT_FALSE(ad->gameObject().activeSelf());
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 200)) << "the round after the ad";
    EXPECT_FALSE(service->isShowingFullScreen());
    EXPECT_EQ(ads->miniGameSettings.numberOfAdsShown, 2);
    EXPECT_EQ(ads->miniGameSettings.lastInternalAd, 1);
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.numberOfPoints, 30) << "the second threshold";

    const std::string log = engine::Files::ReadAllText(engine::FileAnalytics::FilePath()).value_or("");
    const size_t at = log.find("\"event\":\"MiniGameInternalVideoAdShown\"");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find("\"InternalAdClicked\":0"), std::string::npos) << line;
    EXPECT_NE(line.find("\"InternalAdSkippedTime\":5."), std::string::npos) << line;
    EXPECT_EQ(log.find("\"event\":\"MiniGameInternalVideoAdShown\"", at + 1), std::string::npos)
        << "one event";
    const size_t external = log.find("\"event\":\"MiniGameExternalVideoAdShown\"");
    ASSERT_NE(external, std::string::npos) << log;
    const std::string serviceLine = log.substr(external, log.find('\n', external) - external);
    EXPECT_NE(serviceLine.find("\"item_id\":\"Finished\""), std::string::npos) << serviceLine;
    EXPECT_NE(serviceLine.find("\"item_category\":\"" + game->analyticsGameID + "\""), std::string::npos)
        << serviceLine;

    // Stored for the next start.
    ASSERT_TRUE(run.FramesUntil([&] { return !controller->playing; }, 900));
    run.Quit();
    run.Start();
    run.Frames(60);
    ASSERT_NE(AdvertisingManager::Manager(), nullptr);
    EXPECT_EQ(AdvertisingManager::Manager()->miniGameSettings.numberOfAdsShown, 2);
}

// The game's assets as links, but for the own ad's video: a pipe that the test holds open and
// never writes, so the video opens and then waits for its first bytes for as long as the test
// likes. Letting go ends the pipe, and the wait ends in an error.
class StalledOwnAdVideo {
public:
    explicit StalledOwnAdVideo(const std::string& folder) {
        namespace fs = std::filesystem;
        const fs::path real = AssetFolder::Path();
        std::error_code error;
        fs::create_directories(fs::path(folder) / "video", error);
        for (const auto& entry : fs::directory_iterator(real, error))
            if (entry.path().filename() != "video")
                fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename(), error);
        for (const auto& entry : fs::directory_iterator(real / "video", error))
            if (entry.path().filename() != "own_ad.mp4")
                fs::create_symlink(entry.path(), fs::path(folder) / "video" / entry.path().filename(), error);
        const std::string pipe = folder + "/video/own_ad.mp4";
        if (mkfifo(pipe.c_str(), 0600) == 0) end_ = open(pipe.c_str(), O_RDWR);
        AssetFolder::SetPath(folder);
    }
    ~StalledOwnAdVideo() {
        LetGo();
        AssetFolder::SetPath("");
    }
    bool holding() const { return end_ >= 0; }
    void LetGo() {
        if (end_ >= 0) close(end_);
        end_ = -1;
    }

private:
    int end_ = -1;
};

// An own ad whose video is not ready within 10 s of its start: the video page waits with the
// controls cleared and no skip, then the still page comes, and its close ends the ad as any own ad
// ends, with the round going on and the ad counted.
TEST(OwnAd, AVideoNotReadyWithinTenSecondsGivesWayToTheStillPageWhoseCloseEndsTheAd) {
    GameRun run;
    StalledOwnAdVideo video(run.dataFolder() + "/stalled_assets");
    ASSERT_TRUE(video.holding());
    engine::Files::WriteAllText(run.dataFolder() + "/backend_settings.json", R"({
        "miniGameAdvertisingSettings": {
            "pointsForFirstAd": 15, "pointsForSubsequentAd": 15, "allowSkipAfter": 5,
            "miniGames": [{"miniGame": "InsectSquasher", "pointsPerSession": 20, "pointsPerSecond": 100,
                           "maxPointsForDuration": 30}]}})");
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    test_mini_game::Register("StupidFish", "InsectSquasher");
    AdvertisingManager* ads = AdvertisingManager::Manager();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return ads->miniGameSettings.pointsForFirstAd == 15.0; }, 600));
    // No interstitial of the ads service loads: the due ad is the game's own.
    engine::Services::Get().houseAds()->SetMode(engine::HouseAds::Mode::Fail);
    ads->RecreateAllAds();

    MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, StupidFishGame::gameId);
    ASSERT_NE(game, nullptr);
    auto* controller = dynamic_cast<test_mini_game::TestGameController*>(game->gameController.get());
    ASSERT_NE(controller, nullptr);
    run.Frames(10);
    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "LevelButton0"))));
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 200));
    ASSERT_TRUE(run.FramesUntil([&] { return !controller->playing; }, 900));
    auto* end = game->endScreen.get();
    ASSERT_TRUE(
        run.FramesUntil([&] { return end->gameObject().activeInHierarchy() && !end->IsAnimating(); }, 600));

    ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(game->gameObject(), "RetryButton"))));
    AdPlayer* ad = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (ad = OwnAd()) && ad->gameObject().activeInHierarchy(); }, 60));
    const double shownAt = engine::Time::unscaledTime();
    run.Frames(int(60 * 9.5));
    EXPECT_FALSE(ad->isPrepared);
    EXPECT_FALSE(ad->ShowingStillPage()) << "the video page waits up to 10 s";
    EXPECT_FALSE(ad->videoAdUI->activeSelf());
    EXPECT_FALSE(ad->skipButton->interactable());
    EXPECT_EQ(ad->remainText->text(), "");
    EXPECT_EQ(ad->fullProgress->fillAmount(), 0.0f);
    EXPECT_FALSE(controller->playing) << "the round waits for the ad";

    ASSERT_TRUE(run.FramesUntil([&] { return ad->ShowingStillPage(); }, 60));
    EXPECT_NEAR(engine::Time::unscaledTime() - shownAt, 10.0, 0.1);
    EXPECT_TRUE(ad->closeButton->gameObject().activeInHierarchy());
    video.LetGo();
    ASSERT_TRUE(run.Play(minigame_run::TapOn(ad->closeButton->gameObject())));
    EXPECT_FALSE(ad->gameObject().activeSelf());
    ASSERT_TRUE(run.FramesUntil([&] { return controller->playing; }, 200)) << "the round after the ad";
    EXPECT_EQ(ads->miniGameSettings.numberOfAdsShown, 1);
    EXPECT_EQ(ads->miniGameSettings.lastInternalAd, 0) << "counted as an own ad";

    const std::string log = engine::Files::ReadAllText(engine::FileAnalytics::FilePath()).value_or("");
    const size_t at = log.find("\"event\":\"MiniGameInternalVideoAdShown\"");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find("\"InternalAdSkippedTime\":-1"), std::string::npos) << line;
    EXPECT_NE(line.find("\"InternalAdClicked\":0"), std::string::npos) << line;
}

}  // namespace
