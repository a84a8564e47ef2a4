// The own ad player on its own: the skip button's unlock, the seconds left, the one analytics
// event of a showing (at the skip's time, or at the action), a video that cannot be played giving
// way to the still page, and a skip time of 0 unlocking at once. The clip is a 30 s video made here.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "activities/ads/ad_player.h"
#include "activities/ads/ads_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/services/analytics/file_analytics.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/video/video_writer.h"
#include "engine_test/headless_engine.h"

namespace {

class AdPlayerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        AmoebaAnalytics::disableAllAnalytics = false;
        engine::Services::Get().analytics().SetCollectionEnabled(true);
        const std::string assets = game.dataFolder().path() + "/assets";
        engine::Files::CreateDirectory(assets + "/video");
        engine::VideoWriter writer;
        ASSERT_TRUE(writer.Open(assets + "/video/own_ad.mp4", {.width = 16, .height = 16, .frameRate = 4}));
        const std::vector<uint8_t> picture(16 * 16 * 4, 200);
        for (int frame = 0; frame < 30 * 4; ++frame) ASSERT_TRUE(writer.WriteFrame(picture));
        ASSERT_TRUE(writer.Close());
        AssetFolder::SetPath(assets);
        AdPlayer::RegisterTemplate();
        player = engine::Templates::Instantiate(AdPlayer::TemplateName)->GetComponent<AdPlayer>();
        AdsLinks::launchAppStorePage = [this](const std::string&, const std::string& app) {
            opened.push_back(app);
        };
    }
    void TearDown() override {
        AdsLinks::launchAppStorePage = {};
        AssetFolder::SetPath("");
    }
    void Begin() {
        player->Begin("InsectSquasher", [this](AdPlayer*, bool, bool skipped) {
            ++closes;
            lastSkipped = skipped;
        });
        // The video opens on its worker thread in wall-clock time, however fast the frames run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!player->isPrepared && !player->ShowingStillPage() &&
               std::chrono::steady_clock::now() < until) {
            game.Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Game time on the video's clock, in steps of 1/20 s.
    void Play(double seconds) { game.Advance(seconds, 0.05f); }
    std::vector<std::string> EventLines() {
        std::vector<std::string> lines;
        const std::string text = engine::Files::ReadAllText(engine::FileAnalytics::FilePath()).value_or("");
        for (size_t at = text.find("MiniGameInternalVideoAdShown"); at != std::string::npos;
             at = text.find("MiniGameInternalVideoAdShown", at + 1))
            lines.push_back(text.substr(at, text.find('\n', at) - at));
        return lines;
    }
    AdPlayer* player = nullptr;
    int closes = 0;
    bool lastSkipped = false;
    std::vector<std::string> opened;
};

TEST_F(AdPlayerTest, SkippingUnlocksAtFiveSecondsAndTheSecondsLeftCountDown) {
    player->skipDuration = 5;
    Begin();
    ASSERT_TRUE(player->isPrepared);
    EXPECT_NEAR(player->VideoLength(), 30.0f, 0.01f);
    EXPECT_EQ(player->remainText->text(), "30");
    Play(4.8);
    EXPECT_FALSE(player->SkipAllowed());
    EXPECT_EQ(player->remainText->text(), "26") << "25.2 s left, rounded up";
    Play(0.3);
    EXPECT_TRUE(player->SkipAllowed());
    EXPECT_TRUE(player->skipButton->interactable());
    Play(2.15);  // 7.25 s in
    player->OnSkipButtonPressed();
    EXPECT_TRUE(player->ShowingStillPage());
    player->OnCloseButtonPressed();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(lastSkipped);
    const auto lines = EventLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"InternalAdClicked\":0"), std::string::npos) << lines[0];
    const size_t at = lines[0].find("\"InternalAdSkippedTime\":");
    ASSERT_NE(at, std::string::npos) << lines[0];
    EXPECT_NEAR(std::stod(lines[0].substr(at + 24)), 7.25, 0.051) << lines[0];
    EXPECT_NE(lines[0].find("\"item_category\":\"InsectSquasher\""), std::string::npos) << lines[0];
}

TEST_F(AdPlayerTest, ASkipTimeLongerThanTheVideoUnlocksAtItsEndAndTheStillPageFollows) {
    player->skipDuration = 45;
    Begin();
    Play(29.5);
    EXPECT_FALSE(player->SkipAllowed());
    Play(1.0);
    EXPECT_TRUE(player->ShowingStillPage()) << "the video has ended";
    EXPECT_EQ(player->remainText->text(), "0");
}

TEST_F(AdPlayerTest, TheActionSendsTheEventAtOnceAndASecondShowingStartsAfresh) {
    Begin();
    Play(1);
    player->AdClicked();
    EXPECT_EQ(opened, std::vector<std::string>{player->androidAppID});
    ASSERT_EQ(EventLines().size(), 1u);
    EXPECT_NE(EventLines()[0].find("\"InternalAdClicked\":1"), std::string::npos);
    EXPECT_NE(EventLines()[0].find("\"InternalAdSkippedTime\":-1"), std::string::npos);
    player->OnCloseButtonPressed();
    EXPECT_EQ(EventLines().size(), 1u) << "one event per showing";
    EXPECT_EQ(closes, 1);

    Begin();
    EXPECT_FALSE(player->adClicked);
    EXPECT_FALSE(player->adSkipped);
    player->OnCloseButtonPressed();
    EXPECT_EQ(closes, 2);
    ASSERT_EQ(EventLines().size(), 2u);
    EXPECT_NE(EventLines()[1].find("\"InternalAdClicked\":0"), std::string::npos);
}

// A video that cannot be played leaves the still page, whose close ends the ad; a skip time of 0
// or less lets the viewer skip at once.
TEST_F(AdPlayerTest, ABrokenVideoShowsTheStillPageAndNoSkipTimeUnlocksAtOnce) {
    player->streamingVideoAsset = "missing.mp4";
    Begin();
    EXPECT_TRUE(player->ShowingStillPage());
    player->OnCloseButtonPressed();
    EXPECT_EQ(closes, 1);

    player->streamingVideoAsset = "own_ad.mp4";
    player->skipDuration = 0;
    Begin();
    ASSERT_TRUE(player->isPrepared);
    Play(0.1);
    EXPECT_TRUE(player->SkipAllowed());
}

}  // namespace
