// The in-store display's demo routine on the game's own playground (nothing in the game starts
// it; a shop's display would): it follows amoeba 0, then amoeba 1, then nobody, with the camera
// drawn to the following and the free sizes. Its trailer plays on the video screen, in the large
// top border, with no way back, and closes the screen at its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "activities/economy/display/brick_display_manager.h"
#include "activities/media/video_player_screen.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_player.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;

TEST(DisplayDemo, FollowsAmoebaZeroThenOneThenNobodyAtTheShotsCameraSizes) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(30);
    const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
    ASSERT_EQ(amoebas.size(), 2u);
    auto head = [](AmoebaMaker* amoeba) { return &amoeba->anchorSpheres.back()->transform(); };

    BrickDisplayManager* display = BrickDisplayManager::Manager();
    ASSERT_NE(display, nullptr);
    display->demoPlaygroundFollowDuration = 3;
    display->demoPlaygroundNoFollowDuration = 3;
    display->demoPlaygroundLoops = 1;
    display->demoMicrobesDuration = 0;
    display->demoShowTrailer = false;
    display->demoRoutine = display->StartRoutine(display->DemoRoutine());

    // Each shot's follow target, and the camera's size at the shot's end.
    struct Shot {
        const engine::Transform* follow;
        float size;
        float largest;  // the enclosure camera's largest size then
    };
    std::vector<Shot> shots;
    for (int frame = 0; frame < 60 * 15 && shots.size() < 4; ++frame) {
        run.Frames(1);
        AmoebaPlayground* playground = game_run::PlaygroundInFront();
        if (!playground) continue;
        const engine::Transform* follow = playground->followTransform.get();
        engine::Camera* camera = engine::Camera::main();
        const float size = camera ? camera->orthographicSize : 0;
        const float largest = playground->touchCamera ? playground->touchCamera->cameraMaxOrthoSize : 0;
        if (shots.empty() && !follow) continue;  // the demo's first shot has not begun
        if (shots.empty() || shots.back().follow != follow)
            shots.push_back({follow, size, largest});
        else
            shots.back() = {follow, size, largest};
    }
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[0].follow, head(game_run::LiveAmoebas()[0]));
    EXPECT_EQ(shots[1].follow, head(game_run::LiveAmoebas()[1]));
    EXPECT_EQ(shots[2].follow, nullptr);
    EXPECT_NEAR(shots[0].size, 65.0f, 1.0f);
    EXPECT_NEAR(shots[1].size, 65.0f, 1.0f);
    // The free shot draws the camera out to 100, as far as the enclosure's camera goes.
    EXPECT_NEAR(shots[2].size, std::min(100.0f, shots[2].largest), 1.0f);
    EXPECT_GT(shots[2].size, shots[1].size);
    display->StopModeCoroutines();
}

TEST(DisplayDemo, TheTrailerPlaysOnTheVideoScreenAndClosesItAtItsEnd) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(30);
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    ASSERT_NE(display, nullptr);
    display->setCurrentMode(BrickDisplayManager::Mode::DemoMode);
    const int rate = engine::Time::targetFrameRate();
    engine::RoutineHandle trailer = display->StartRoutine(display->TrailerRoutine());

    // The video is prepared on a thread of its own, in the wall's time.
    VideoPlayerScreen* video = nullptr;
    ASSERT_TRUE(online_play::UntilAnswered(
        run,
        [&] {
            video = dynamic_cast<VideoPlayerScreen*>(game_run::ScreenInFront());
            return video && video->videoPlayer->isPlaying();
        },
        60 * 60));
    engine::Ref<VideoPlayerScreen> screen(*video);
    EXPECT_NE(video->videoPlayer->url().find("Zindelo-Landscape-1280x720.mp4"), std::string::npos);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30) << "the trailer's own rate while it plays";
    // The demo's large top border holds the picture, fitted with the trailer's proportions.
    EXPECT_EQ(video->videoImage->transform().parent(), &video->largeTopVideoContainer->transform());
    run.Frames(2);
    const engine::Vector2 area = video->largeTopVideoContainer->rect().size();
    const engine::Vector2 picture =
        engine::ui::RectTransform::Of(video->videoImage->gameObject()).sizeDelta();
    EXPECT_EQ(video->videoPlayerSizer->sizeWhenLayedOut, area);
    EXPECT_NEAR(picture.x / picture.y, 1280.0f / 720.0f, 0.001f);
    EXPECT_LE(picture.x, area.x + 0.01f);
    EXPECT_LE(picture.y, area.y + 0.01f);
    // No back button, and the back key does not leave.
    EXPECT_FALSE(video->backButton->gameObject().activeInHierarchy());
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    EXPECT_EQ(game_run::ScreenInFront(), screen.get());

    // At the trailer's end the screen closes, the game's rate comes back and the routine ends.
    ASSERT_TRUE(online_play::UntilAnswered(
        run, [&] { return !screen; }, 60 * 60));
    run.Frames(2);
    EXPECT_EQ(engine::Time::targetFrameRate(), rate);
    EXPECT_FALSE(trailer.IsRunning());
    EXPECT_TRUE(game_run::InPlay());
    display->setCurrentMode(BrickDisplayManager::Mode::PlayMode);
}

}  // namespace
