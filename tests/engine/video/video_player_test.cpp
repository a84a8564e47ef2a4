// The video player in the frame loop: background preparation, playback on the game clock,
// pause, stop, looping, the end notice, the sound track and damaged files.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/texture_2d.h"
#include "engine/video/video_player.h"
#include "engine_test/headless_engine.h"
#include "test_videos.h"

namespace {

using namespace video_test;

// One step of this length moves playback on by exactly one picture, so step counts below equal
// frame numbers.
constexpr float kVideoFrame = 0.1f;  // the test clips run at 10 frames a second

class VideoPlayerTest : public engine_test::EngineTest {
protected:
    // 20 frames at 10 a second make a clip of 2 seconds, numbered 0 to 19, with a sound track.
    void SetUp() override { ASSERT_TRUE(WriteClip(clipPath, 20, 64, 48, 10, true)); }

    engine::VideoPlayer& MakePlayer(const std::string& path) {
        auto& go = engine::GameObject::Create("screen");
        auto& player = go.AddComponent<engine::VideoPlayer>();
        player.setUrl(path);
        // The listeners are attached before Prepare or Play is called, because an error can be
        // raised inside that very call. They capture the fixture, which therefore has to outlive
        // the player's notices.
        player.prepareCompleted.Add([this](engine::VideoPlayer&) { ++prepared; });
        player.loopPointReached.Add([this](engine::VideoPlayer&) { ++ends; });
        player.errorReceived.Add(
            [this](engine::VideoPlayer&, const std::string& message) { errors.push_back(message); });
        player.frameReady.Add(
            [this](engine::VideoPlayer&, const engine::VideoFrame& frame) { shown.push_back(frame.index); });
        return player;
    }

    // Steps frames that take no game time until the worker has answered (a few seconds at most).
    void WaitForNotice() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Either notice ends the wait. Running out of time is not reported here, so the caller has
        // to check `prepared` or `errors` itself.
        while (prepared == 0 && errors.empty() && std::chrono::steady_clock::now() < deadline) {
            // Notices are delivered by stepping the game, and the zero step keeps the game clock
            // still, so playback positions afterwards do not depend on how long the worker took.
            game.Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string clipPath = game.dataFolder().path() + "/clip.mp4";
    int prepared = 0;
    int ends = 0;
    std::vector<std::string> errors;
    std::vector<int64_t> shown;
};

TEST_F(VideoPlayerTest, PreparesInTheBackgroundAndShowsTheFirstFrame) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    // Prepare only starts the work; the player turns prepared in a later step, even for a small
    // file.
    EXPECT_FALSE(player.isPrepared());
    WaitForNotice();

    ASSERT_EQ(prepared, 1);
    EXPECT_TRUE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.width(), 64);
    EXPECT_EQ(player.height(), 48);
    EXPECT_DOUBLE_EQ(player.frameRate(), 10.0);
    EXPECT_EQ(player.frameCount(), 20);
    // The first picture is there as soon as the player is prepared, without Play.
    EXPECT_EQ(player.frame(), 0);
    EXPECT_TRUE(LooksLike(player.currentFrame(), FrameColour(0)));
}

TEST_F(VideoPlayerTest, PicturesGoToTheTexture) {
    auto& player = MakePlayer(clipPath);
    EXPECT_FALSE(player.texture());
    player.Prepare();
    WaitForNotice();
    auto texture = player.texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 48);

    player.Play();
    // The texture pointer was taken before playback, so this also shows that new pictures go into
    // the same texture.
    game.Step(5, kVideoFrame);
    engine::Color32 pixel = texture->GetPixel(32, 24).ToColor32();
    // The pixel is wrapped in a 1 x 1 picture so that LooksLike can judge it: its middle is then
    // offset 0.
    engine::VideoFrame asShown;
    asShown.width = asShown.height = 1;
    asShown.rgba = {pixel.r, pixel.g, pixel.b, pixel.a};
    EXPECT_TRUE(LooksLike(asShown, FrameColour(5)));
}

TEST_F(VideoPlayerTest, PlaybackFollowsTheGameClock) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    WaitForNotice();
    player.Play();
    EXPECT_TRUE(player.isPlaying());

    game.Step(7, kVideoFrame);
    EXPECT_EQ(player.frame(), 7);
    EXPECT_NEAR(player.time(), 0.7, 1e-5);
    EXPECT_TRUE(LooksLike(player.currentFrame(), FrameColour(7)));

    // Slow motion slows the video down with the game.
    engine::Time::setTimeScale(0.5f);
    // Four steps at half speed are worth 0.2 s, which takes the clip from 0.7 to 0.9 s, frame 9.
    game.Step(4, kVideoFrame);
    // The time scale is static state, so it is put back at once.
    engine::Time::setTimeScale(1.0f);
    EXPECT_EQ(player.frame(), 9);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndPlayResumes) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    WaitForNotice();
    player.Play();
    game.Step(3, kVideoFrame);
    player.Pause();
    game.Step(5, kVideoFrame);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isPaused());
    EXPECT_EQ(player.frame(), 3);

    player.Play();
    game.Step(2, kVideoFrame);
    // The five paused steps do not count: 3 + 2 = 5, not 10.
    EXPECT_EQ(player.frame(), 5);
}

TEST_F(VideoPlayerTest, ClipThatEndsStopsOnItsLastFrameWithOneNotice) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    WaitForNotice();
    player.Play();
    // 2.5 s of game time against a 2 s clip: the five steps past the end must neither move the
    // frame nor raise the end notice again.
    game.Step(25, kVideoFrame);

    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.frame(), 19);
    EXPECT_TRUE(LooksLike(player.currentFrame(), FrameColour(19)));
}

TEST_F(VideoPlayerTest, LoopingClipWrapsToTheStart) {
    auto& player = MakePlayer(clipPath);
    player.setLooping(true);
    player.Prepare();
    WaitForNotice();
    player.Play();
    game.Step(23, kVideoFrame);

    EXPECT_TRUE(player.isPlaying());
    // Passing the end raises the notice in a looping clip too, once per lap.
    EXPECT_EQ(ends, 1);
    // 2.3 s less one lap of 2 s leaves 0.3 s, frame 3: the time beyond the end is carried over,
    // not dropped.
    EXPECT_EQ(player.frame(), 3);
    EXPECT_NEAR(player.time(), 0.3, 1e-4);
    EXPECT_TRUE(LooksLike(player.currentFrame(), FrameColour(3)));
}

TEST_F(VideoPlayerTest, EveryFrameIsShownOnceInOrderAtTheVideosRate) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    WaitForNotice();
    player.Play();
    game.Step(60, 1.0f / 30.0f);  // three engine frames per video frame

    // The list begins with 0, the picture shown on preparation. Sixty steps give only 20 entries,
    // since frameReady fires for a new picture and not for each engine frame.
    std::vector<int64_t> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(shown, expected);
}

TEST_F(VideoPlayerTest, PlayBeforePrepareStartsWhenReady) {
    auto& player = MakePlayer(clipPath);
    player.Play();
    // The request to play is remembered, but isPlaying stays false until the file is ready.
    EXPECT_FALSE(player.isPlaying());
    WaitForNotice();
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(VideoPlayerTest, StopRewindsAndReleasesTheFile) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    WaitForNotice();
    player.Play();
    game.Step(5, kVideoFrame);
    player.Stop();

    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPrepared());
    EXPECT_EQ(player.time(), 0.0);
    // -1 means that no picture is current, unlike 0 after a preparation.
    EXPECT_EQ(player.frame(), -1);

    // Without this reset WaitForNotice would return at once on the count left by the first
    // preparation.
    prepared = 0;
    player.Prepare();
    WaitForNotice();
    EXPECT_EQ(prepared, 1);  // a second preparation gives a second notice
    EXPECT_EQ(player.frame(), 0);
}

TEST_F(VideoPlayerTest, SoundTrackPlaysOnTheTargetSource) {
    auto& player = MakePlayer(clipPath);
    auto& speaker = player.gameObject().AddComponent<engine::AudioSource>();
    // The source must not start by itself, or the check that Play started it would prove nothing.
    speaker.setPlayOnAwake(false);
    player.SetTargetAudioSource(&speaker);
    player.Prepare();
    WaitForNotice();
    player.Play();
    ASSERT_TRUE(player.audioClip());
    EXPECT_EQ(speaker.clip(), player.audioClip());
    EXPECT_TRUE(speaker.isPlaying());

    player.Pause();
    EXPECT_FALSE(speaker.isPlaying());
    player.Stop();
    EXPECT_FALSE(speaker.isPlaying());
}

struct BadFileCase {
    const char* name;
    const char* contents;  // null: no file at all
};

// It takes the set-up and helpers of the player tests and adds the parameter, which a plain TEST_F
// fixture does not have.
class VideoPlayerBadFileTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(VideoPlayerBadFileTest, GivesAnErrorNotice) {
    std::string path = game.dataFolder().path() + "/bad.mp4";
    // An empty string still writes a file of no bytes; only null leaves the path without a file.
    if (GetParam().contents) WriteBytes(path, GetParam().contents);
    auto& player = MakePlayer(path);
    // The capture has to exist before Play so that it sees the error logged during preparation.
    engine::LogCapture log;
    player.Play();
    WaitForNotice();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.mp4"), std::string::npos) << errors[0];
    EXPECT_TRUE(log.Contains("bad.mp4"));
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    // A failed file is reported once and not tried again on later frames.
    game.Step(3, kVideoFrame);  // nothing more happens
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, VideoPlayerBadFileTest,
                         ::testing::Values(BadFileCase{"Missing", nullptr},
                                           BadFileCase{"Text", "no video here"}, BadFileCase{"Empty", ""}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(VideoPlayerTest, NoFileNameGivesAnErrorAtOnce) {
    auto& player = MakePlayer("");
    player.Prepare();
    // There is no wait here: with no file to open, the error arrives during the Prepare call
    // itself.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(player.isPrepared());
}

TEST_F(VideoPlayerTest, DestroyedWhilePreparingDoesNotCrash) {
    auto& player = MakePlayer(clipPath);
    player.Prepare();
    // The player goes away while its preparation may still be running; the steps after it give a
    // late result the chance to arrive, and it must not reach the listeners.
    engine::Destroy(player.gameObject());
    game.Step(3, kVideoFrame);
    EXPECT_EQ(prepared, 0);
}

}  // namespace
