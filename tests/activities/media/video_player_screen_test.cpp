// The video screen: the picture fitted into its container with the video's proportions (and left
// alone for changes of a tenth of a unit), the frame rate following the video and coming back at
// its end, the finished handlers called once, back only while the button shows, focus, the large
// top border, and videos that cannot be played (a missing file, a name reaching outside the
// streaming folder) ending like finished ones.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../../engine/video/test_videos.h"
#include "../../world/amoeba/life/screens/screens_fixture.h"
#include "activities/media/video_player_screen.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_player.h"

namespace {

using Group = ScreenManager::ScreenGroup;
namespace ui = engine::ui;

// Each test gets its own asset folder, a registered screen template and one screen already open in
// the Normal group. Tests write clips into the streaming folder, open a further screen with Open()
// and step the game until the player reaches the state they check.
class VideoPlayerScreenTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the game's data folder, used on the next line,
        // belongs to it.
        ScreensTest::SetUp();
        // An asset folder of the test's own, whose streaming videos are written below.
        assets = game.dataFolder().path() + "/assets";
        engine::Files::CreateDirectory(assets + "/video");
        // The mark is written before SetPath is called below, so the folder already carries it
        // when it is handed over.
        engine::Files::WriteAllText(assets + "/" + std::string(AssetFolder::finishedMark), "done");
        VideoPlayerScreen::RegisterTemplate();
        screens = &Manager({VideoPlayerScreen::TemplateName});
        AssetFolder::SetPath(assets);
        // A screen below the ones under test, so that they may pop themselves.
        screens->CreateActiveScreen<VideoPlayerScreen>(Group::Normal, true);
        game.Step();
    }
    // The path is set through a static call and would outlive the fixture; emptying it keeps the
    // next test from starting with this test's folder.
    void TearDown() override {
        AssetFolder::SetPath("");
        ScreensTest::TearDown();
    }

    // A clip of 10 frames a second in the streaming folder.
    std::string WriteStreamingClip(const std::string& name, int frames, int pictureWidth = 64,
                                   int pictureHeight = 48) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(
            video_test::WriteClip(assets + "/video/" + name, frames, pictureWidth, pictureHeight, 10));
        return name;
    }

    // The counting listener is attached here, before the caller starts a clip, so an end that
    // comes at once is counted too. The returned reference is good only while the screen exists; a
    // test that pops the screen watches it through an engine::Ref.
    VideoPlayerScreen& Open() {
        auto* screen = screens->CreateActiveScreen<VideoPlayerScreen>(Group::Normal, true);
        EXPECT_NE(screen, nullptr);
        game.Step();
        screen->onVideoFinished.AddListener([this](VideoPlayerScreen*) { ++finished; });
        return *screen;
    }

    // Frames until `done` holds; the video's worker needs a moment of real time between them.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // Two limits apply, 20 seconds of real time and maxFrames game frames, and the first one
        // reached ends the wait. The condition is tested before each step, so one that already
        // holds costs no frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frame = 0; frame < maxFrames && std::chrono::steady_clock::now() < deadline; ++frame) {
            if (done()) return true;
            game.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop leaves after a step whose result it has not looked at, so the condition gets
        // one last check here.
        return done();
    }

    // Null when the top screen of the Normal group is of another type or there is none.
    VideoPlayerScreen* Current() const {
        return dynamic_cast<VideoPlayerScreen*>(screens->GetCurrentScreen(Group::Normal));
    }

    std::string assets;
    ScreenManager* screens = nullptr;
    // Counts the ends of all screens opened through Open(), so a test that opens several has to
    // reset it itself.
    int finished = 0;
};

// ---- Fitting

struct FitCase {
    float containerWidth, containerHeight;
    float width, height;  // the picture's laid-out size
};

class VideoFitTest : public VideoPlayerScreenTest, public ::testing::WithParamInterface<FitCase> {};

// The picture is 1280 by 720, a ratio of 16:9. In the container of 1000 by 1000 the full width
// gives a height of 562.5, which fits. In 1000 by 500 that height would stick out, so the height
// of 500 decides and the width becomes 500 * 16 / 9 = 888.9.
TEST_P(VideoFitTest, TheWidePictureFillsTheWidthOrTheHeightOfItsContainer) {
    const FitCase fit = GetParam();
    auto& playerObject = engine::GameObject::Create("Player");
    auto& player = playerObject.AddComponent<engine::VideoPlayer>();
    ASSERT_TRUE(video_test::WriteClip(assets + "/video/wide.mp4", 2, 1280, 720, 10));
    player.setUrl(assets + "/video/wide.mp4");
    auto& sizerObject = engine::GameObject::Create("Sizer");
    ui::RectTransform::Of(sizerObject).setSizeDelta({2000, 2000});
    auto& container = engine::GameObject::Create("Container", &sizerObject.transform());
    ui::RectTransform& box = ui::RectTransform::Of(container);
    box.setSizeDelta({fit.containerWidth, fit.containerHeight});
    auto& picture = engine::GameObject::Create("Picture", &container.transform());
    ui::RectTransform& pictureRect = ui::RectTransform::Of(picture);
    // The anchors start stretched over the container, so the later check for the middle shows that
    // the sizer moved them. With both anchors at one point, sizeDelta is the picture's size
    // itself.
    pictureRect.setAnchors({0, 0}, {1, 1});
    // A position other than zero lets the check below tell a position that was kept from one that
    // was reset.
    pictureRect.setAnchoredPosition({12, -7});
    auto& image = picture.AddComponent<ui::RawImage>();
    auto& sizer = sizerObject.AddComponent<VideoPlayerSizer>();
    sizer.videoPlayer = &player;
    sizer.videoImage = &image;
    sizer.videoContainer = &box;

    // Nothing is laid out before the video's picture exists.
    game.Step(2);
    // Zero stands for "not laid out yet" and must hold although the sizer has already run for two
    // frames.
    EXPECT_EQ(sizer.sizeWhenLayedOut, engine::Vector2(0, 0));
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
    // One more frame after preparation, in which the sizer finds the picture's size and lays it
    // out.
    game.Step(1);

    EXPECT_EQ(sizer.sizeWhenLayedOut, engine::Vector2(fit.containerWidth, fit.containerHeight));
    EXPECT_NEAR(pictureRect.sizeDelta().x, fit.width, 0.05f);
    EXPECT_NEAR(pictureRect.sizeDelta().y, fit.height, 0.05f);
    EXPECT_EQ(pictureRect.anchorMin(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(pictureRect.anchorMax(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(pictureRect.anchoredPosition(), engine::Vector2(12, -7)) << "the position stays";

    // A container change of 0.1 units keeps the layout; one of 0.2 lays the picture out again.
    box.setSizeDelta({fit.containerWidth + 0.1f, fit.containerHeight});
    game.Step(2);
    EXPECT_EQ(sizer.sizeWhenLayedOut, engine::Vector2(fit.containerWidth, fit.containerHeight));
    // The change is measured from the size last laid out and not from the size of the frame
    // before: 1000.2 is only 0.1 away from the 1000.1 set above, but 0.2 away from the 1000 still
    // recorded.
    box.setSizeDelta({fit.containerWidth + 0.2f, fit.containerHeight});
    game.Step(2);
    EXPECT_NEAR(sizer.sizeWhenLayedOut.x, fit.containerWidth + 0.2f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoFitTest,
                         ::testing::Values(FitCase{1000, 1000, 1000, 562.5f},
                                           FitCase{1000, 500, 888.9f, 500}));

// ---- Playing

TEST_F(VideoPlayerScreenTest, TheEndRestoresTheFrameRateAndCallsEachHandlerOnce) {
    // Twelve frames at 10 a second make 1.2 seconds of video.
    const std::string clip = WriteStreamingClip("short.mp4", 12);
    VideoPlayerScreen& screen = Open();
    int second = 0;
    screen.onVideoFinished.AddListener([&](VideoPlayerScreen* which) {
        EXPECT_EQ(which, &screen);
        ++second;
    });
    // The rates 48, 10 and 60 all differ, so each reading below tells which of them is in force.
    engine::Time::setTargetFrameRate(48);
    screen.PlayStreamingClip(clip, false);
    // The rate is remembered by the call itself, before the video brings in its own.
    EXPECT_EQ(screen.initialFrameRate, 48);
    ASSERT_TRUE(StepUntil([&] { return screen.videoPlayer->isPlaying(); }));
    EXPECT_EQ(engine::Time::targetFrameRate(), 10) << "the video's rate while it plays";
    EXPECT_EQ(screen.videoImage->texture, screen.videoPlayer->texture());
    EXPECT_NE(screen.videoPlayer->targetAudioSource(), nullptr);

    // Regaining focus puts the video's rate back.
    engine::Time::setTargetFrameRate(60);
    // The 60 set just before must not replace the remembered rate either: the end of the video is
    // still expected to bring back 48.
    game.engine().NotifyApplicationFocus(true);
    EXPECT_EQ(engine::Time::targetFrameRate(), 10);

    ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
    // Thirty frames past the end give a second call of the handlers time to show up.
    game.Step(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 48);
    EXPECT_EQ(Current(), &screen) << "the screen stays until a handler closes it";
}

// With 0 remembered there is no rate to go back to, so the video's 10 stays in force after the
// end.
TEST_F(VideoPlayerScreenTest, ARateOfZeroOrLessIsNotRestored) {
    const std::string clip = WriteStreamingClip("short.mp4", 6);
    VideoPlayerScreen& screen = Open();
    engine::Time::setTargetFrameRate(0);
    screen.PlayStreamingClip(clip, false);
    ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
    EXPECT_EQ(engine::Time::targetFrameRate(), 10);
}

TEST_F(VideoPlayerScreenTest, BackOnlyLeavesWhileTheButtonShows) {
    // At 10 frames a second, 200 frames last 20 seconds, which leaves room to press back well
    // before the video's own end.
    const std::string clip = WriteStreamingClip("long.mp4", 200);
    VideoPlayerScreen& screen = Open();
    // The handle turns false when the screen is destroyed, while the plain reference must not be
    // touched after that.
    engine::Ref<VideoPlayerScreen> handle(screen);
    engine::Time::setTargetFrameRate(48);
    screen.PlayStreamingClip(clip, true);
    ASSERT_TRUE(StepUntil([&] { return screen.videoPlayer->isPlaying(); }));
    EXPECT_EQ(engine::Time::targetFrameRate(), 10);

    screen.ShowBackButton(false);
    EXPECT_FALSE(screen.backButton->gameObject().activeSelf());
    PressBack();
    EXPECT_EQ(Current(), &screen) << "the back key does nothing while the button is hidden";
    EXPECT_EQ(engine::Time::targetFrameRate(), 10);

    screen.ShowBackButton(true);
    screen.OnBackButtonPressed();
    game.Step(2);
    EXPECT_FALSE(handle) << "popped and destroyed";
    EXPECT_EQ(finished, 0) << "leaving is not an end of the video";
}

// The screen from SetUp lies in the Normal group, so the one opened here is alone in its own. Back
// has nothing to return to there: it restores the rate but leaves the screen in place, and that is
// why the pointer can still be compared at the end.
TEST_F(VideoPlayerScreenTest, BackRestoresTheRateAndTheOnlyScreenOfItsGroupStays) {
    const std::string clip = WriteStreamingClip("long.mp4", 200);
    auto* screen = screens->CreateActiveScreen<VideoPlayerScreen>(Group::ParentalControls, true);
    ASSERT_NE(screen, nullptr);
    game.Step();
    engine::Time::setTargetFrameRate(48);
    screen->PlayStreamingClip(clip, true);
    ASSERT_TRUE(StepUntil([&] { return screen->videoPlayer->isPlaying(); }));
    EXPECT_EQ(engine::Time::targetFrameRate(), 10);
    screen->OnBackButtonPressed();
    game.Step(2);
    EXPECT_EQ(engine::Time::targetFrameRate(), 48);
    EXPECT_EQ(screens->GetCurrentScreen(Group::ParentalControls), screen);
}

// The same way out as through the button, but started by the key, with the button shown by the
// second argument of PlayStreamingClip.
TEST_F(VideoPlayerScreenTest, TheBackKeyLeavesWhileTheButtonShows) {
    const std::string clip = WriteStreamingClip("long.mp4", 200);
    VideoPlayerScreen& screen = Open();
    engine::Ref<VideoPlayerScreen> handle(screen);
    screen.PlayStreamingClip(clip, true);
    ASSERT_TRUE(StepUntil([&] { return screen.videoPlayer->isPlaying(); }));
    PressBack();
    game.Step(2);
    EXPECT_FALSE(handle);
    EXPECT_EQ(finished, 0);
}

TEST_F(VideoPlayerScreenTest, TheLargeTopBorderMovesThePictureAndLaysItOutThere) {
    const std::string clip = WriteStreamingClip("wide.mp4", 30, 320, 180);
    VideoPlayerScreen& screen = Open();
    screen.MakeLargeTopBorder();
    ASSERT_NE(screen.videoPlayerSizer, nullptr);
    // Both the sizer's container and the picture's parent have to change. With only one of them
    // moved, the picture would be sized for one area and shown in another.
    EXPECT_EQ(screen.videoPlayerSizer->videoContainer, screen.largeTopVideoContainer);
    EXPECT_EQ(screen.videoImage->transform().parent(), &screen.largeTopVideoContainer->transform());
    screen.PlayStreamingClip(clip, false);
    ASSERT_TRUE(StepUntil([&] { return screen.videoPlayer->isPlaying(); }));
    game.Step(1);
    const engine::Vector2 area = screen.largeTopVideoContainer->rect().size();
    const engine::Vector2 picture = ui::RectTransform::Of(screen.videoImage->gameObject()).sizeDelta();
    EXPECT_EQ(screen.videoPlayerSizer->sizeWhenLayedOut, area);
    EXPECT_NEAR(picture.x / picture.y, 16.0f / 9.0f, 0.001f);
    // Which side fills the area depends on the area's proportions, so either one may match.
    // Together with the ratio checked above, this holds the fitted size without fixing the area's
    // dimensions.
    EXPECT_TRUE(std::abs(picture.x - area.x) < 0.01f || std::abs(picture.y - area.y) < 0.01f);
}

// ---- Videos that cannot be played

TEST_F(VideoPlayerScreenTest, AMissingFileEndsLikeAFinishedVideo) {
    VideoPlayerScreen& screen = Open();
    engine::Time::setTargetFrameRate(48);
    // The capture has to exist before the clip is started, or the message could be logged unseen.
    engine::LogCapture log;
    screen.PlayStreamingClip("missing.mp4", false);
    // The name itself is acceptable, so the failure comes from opening the file, and the test
    // waits for it as for a normal end.
    ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
    game.Step(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 48);
    EXPECT_TRUE(log.Contains("The video cannot be played"));
}

TEST_F(VideoPlayerScreenTest, NamesReachingOutsideTheStreamingFolderAreRefused) {
    // A clip beside the streaming folder, where "../" would find it.
    ASSERT_TRUE(video_test::WriteClip(assets + "/outside.mp4", 6, 64, 48, 10));
    // The second name climbs out only once its parts are resolved, the third is a whole path, and
    // the fourth uses the other kind of separator. The fifth needs its length of 6 spelled out,
    // since a string built from the literal alone would stop at the zero character and hold just
    // "a".
    const std::string refused[] = {"../outside.mp4",
                                   "sub/../../outside.mp4",
                                   assets + "/outside.mp4",
                                   "sub\\outside.mp4",
                                   std::string("a\0.mp4", 6),
                                   "",
                                   ".."};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(VideoPlayerScreen::IsSafeStreamingName(name));
        VideoPlayerScreen& screen = Open();
        // The counter still holds the end of the round before; without the reset the check for
        // exactly one call would fail from the second name on.
        finished = 0;
        engine::Time::setTargetFrameRate(48);
        engine::LogCapture log;
        screen.PlayStreamingClip(name, false);
        // A few fixed frames are enough, because a refused name ends without waiting for the
        // player's worker.
        game.Step(3);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(engine::Time::targetFrameRate(), 48);
        EXPECT_FALSE(screen.videoPlayer->isPlaying());
        // The refused name must not have reached the player at all. The check bites for the names
        // that contain "outside" and holds trivially for the rest.
        EXPECT_EQ(screen.videoPlayer->url().find("outside"), std::string::npos);
        EXPECT_TRUE(log.Contains("refuses the streaming video name"));
        // Popping the screen leaves the one from SetUp on top again, so each round starts from the
        // same stack.
        screen.OnBackButtonPressed();
        game.Step(2);
    }
    // Two dots are refused only as a whole part of the path: "a..b.mp4" merely contains them and
    // passes, as do a subfolder and a leading "./".
    for (const std::string name : {"clip.mp4", "sub/clip.mp4", "./clip.mp4", "a..b.mp4"})
        EXPECT_TRUE(VideoPlayerScreen::IsSafeStreamingName(name)) << name;
}

}  // namespace
