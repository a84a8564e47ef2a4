// The television and the amoebas watching it: the watchers' line-up, the tap that switches it on
// and calls everyone and the tap that switches it off, a dark set switched on by an amoeba that
// chose it, the set counting as playing while its clip is prepared, a clip that cannot be
// prepared, and a watcher that strays and comes back with its time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "activities/toys/activity/television/tv_behavior.h"
#include "activities/toys/activity/television/tv_item.h"
#include "activities/toys/activity/television/tv_templates.h"
#include "activity_fixture.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using State = TVBehavior::TVState;

class TVTest : public activity_test::ToyTest {
protected:
    TVTest() : ToyTest(50) {}
    void RegisterTemplates() override {}
    void SetUp() override {
        ToyTest::SetUp();
        // After the fixture's own rows, so that the row "Watch TV" makes the television's behaviour.
        TVTemplates::Register();
    }
    TVItem& MakeTV(Vector3 at = {0, 25, 0}) {
        engine::GameObject* root =
            engine::Templates::Instantiate(TVTemplates::TVTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        auto* item = root->GetComponentInChildren<TVItem>(true);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, std::string(TVTemplates::TVTemplate), at, false);
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
    TouchHandler::TouchInfo Tap(TVItem& tv) {
        return TouchHandler::TouchInfo(1, Screen(tv.transform().position()), engine::TouchPhase::Ended,
                                       &tv.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
};

TEST_F(TVTest, WatchersLineUpAtAQuarterOfTheBoxEitherSideOfTheMiddle) {
    TVItem& tv = MakeTV({0, 25, 0});
    std::vector<AmoebaMaker*> amoebas = {&Amoeba({-20, -30, 0}), &Amoeba({0, -30, 0}), &Amoeba({20, -30, 0})};
    for (AmoebaMaker* a : amoebas) Manager(*a).StartBlankBehavior(false, 1000);
    struct Case {
        int users;
        std::vector<float> fractions;
    };
    const Case cases[] = {{1, {0}}, {2, {-1.0f / 6, 1.0f / 6}}, {3, {-0.25f, 0, 0.25f}}};
    for (const Case& c : cases) {
        for (AmoebaMaker* a : amoebas) tv.RemoveInUse(*a);
        for (int k = 0; k < c.users; ++k) tv.AddInUse(*amoebas[size_t(k)]);
        for (int k = 0; k < c.users; ++k)
            EXPECT_NEAR(tv.HorizontalFrac(*amoebas[size_t(k)]), c.fractions[size_t(k)], 1e-6f) << c.users;
    }
    // The set is 20 x 15: with three watchers the first stands 5 to the left, 22.5 below the
    // centre while it comes and 11.25 below it while it watches.
    const Vector3 approach = tv.ApproachPosition(*amoebas[0]);
    const Vector3 watch = tv.WatchPosition(*amoebas[0]);
    EXPECT_NEAR(approach.x, -5, 1e-4f);
    EXPECT_NEAR(approach.y, 25 - 22.5f, 1e-4f);
    EXPECT_NEAR(watch.x, -5, 1e-4f);
    EXPECT_NEAR(watch.y, 25 - 11.25f, 1e-4f);
    // An amoeba that does not use the set stands at the middle.
    tv.RemoveInUse(*amoebas[0]);
    EXPECT_FLOAT_EQ(tv.HorizontalFrac(*amoebas[0]), 0);
}

TEST_F(TVTest, ATapSwitchesTheSetOnAndCallsEveryAmoebaAndASecondTapSendsThemAway) {
    TVItem& tv = MakeTV();
    AmoebaMaker& a = Amoeba({-15, -30, 0});
    AmoebaMaker& b = Amoeba({15, -30, 0});
    auto tap = Tap(tv);
    tv.HandleSingleTap(tap);
    // Playing while the clip is still being prepared.
    EXPECT_TRUE(tv.playWhenReady);
    EXPECT_TRUE(tv.IsPlaying());
    EXPECT_TRUE(tv.videoPlayer->gameObject().activeSelf());
    game.Step(2);
    auto& watchA = Get<TVBehavior>(a);
    auto& watchB = Get<TVBehavior>(b);
    EXPECT_TRUE(watchA.IsRunning());
    EXPECT_TRUE(watchB.IsRunning());
    EXPECT_FALSE(watchA.requiresTurnOn);
    ASSERT_TRUE(RunUntil([&] { return tv.videoPlayer->isPlaying(); }, 6000))
        << "prepared on the video player's worker thread";
    EXPECT_FALSE(tv.playWhenReady);
    // The picture fills the screen's 17 units of width.
    ASSERT_TRUE(RunUntil([&] { return tv.screenRenderer->sprite != nullptr; }, 10));
    EXPECT_NEAR(tv.screenRenderer->sprite->bounds().size().x, 17, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return watchA.currentState == State::Watch; }, 60 * 15));
    tv.HandleSingleTap(tap);
    EXPECT_FALSE(tv.IsPlaying());
    EXPECT_FALSE(tv.videoPlayer->gameObject().activeSelf());
    game.Step(2);
    EXPECT_FALSE(watchA.IsRunning());
    EXPECT_FALSE(watchB.IsRunning());
    EXPECT_EQ(tv.NumberInUse(), 0);
}

TEST_F(TVTest, AnAmoebaThatChoseADarkSetFacesItForTwoToThreeSecondsThenSwitchesItOn) {
    TVItem& tv = MakeTV();
    AmoebaMaker& amoeba = Amoeba({0, -20, 0});
    auto& behavior = Get<TVBehavior>(amoeba);
    ASSERT_EQ(behavior.tvItems.size(), 1u);
    RunAlone(Manager(amoeba), behavior);
    ASSERT_TRUE(behavior.IsRunning());
    EXPECT_TRUE(behavior.requiresTurnOn);
    ASSERT_TRUE(
        RunUntil([&] { return behavior.currentState == State::TurnOnTV || !behavior.IsRunning(); }, 60 * 15));
    ASSERT_EQ(behavior.currentState, State::TurnOnTV);
    EXPECT_GE(behavior.waitToTurnOnRemain, 2);
    EXPECT_LE(behavior.waitToTurnOnRemain, 3);
    const float wait = behavior.waitToTurnOnRemain;
    const float begun = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return tv.IsPlaying(); }, 60 * 4));
    EXPECT_NEAR(double(engine::Time::time()) - double(begun), double(wait), 0.05);
    EXPECT_EQ(behavior.currentState, State::Watch);
    EXPECT_FALSE(behavior.requiresTurnOn);
    EXPECT_GE(behavior.watchRemain, 20);
    EXPECT_LE(behavior.watchRemain, 30);
    EXPECT_EQ(behavior.beginWatchRemain, -1);
}

TEST_F(TVTest, AClipThatCannotBePreparedSwitchesTheSetOffAndIsLogged) {
    TVItem& tv = MakeTV();
    AmoebaMaker& amoeba = Amoeba({0, -20, 0});
    tv.videoPlayer->setUrl("video/no_such_clip.mp4");
    engine::LogCapture log;
    auto tap = Tap(tv);
    tv.HandleSingleTap(tap);
    EXPECT_TRUE(tv.IsPlaying());
    // The clip is opened on the video player's worker thread: its failure comes back a few frames
    // later, more on a loaded machine.
    ASSERT_TRUE(RunUntil([&] { return !tv.IsPlaying(); }, 6000));
    EXPECT_FALSE(tv.playWhenReady);
    EXPECT_FALSE(tv.videoPlayer->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("The television's clip cannot be played"));
    // The watcher leaves by its rule: the set neither plays nor waits for it. The failure comes
    // back from the worker thread, so on a loaded machine it can land before the called amoeba's
    // behaviour has begun; that amoeba then finds the set off and comes to switch it on.
    game.Step(2);
    const TVBehavior& watcher = Get<TVBehavior>(amoeba);
    if (watcher.IsRunning()) {
        EXPECT_TRUE(watcher.requiresTurnOn) << "a watcher of a set that went off stays";
    }
    // A later tap tries again.
    tv.HandleSingleTap(tap);
    EXPECT_TRUE(tv.playWhenReady);
}

TEST_F(TVTest, AWatcherThatStraysWalksBackAndKeepsItsRemainingTime) {
    TVItem& tv = MakeTV();
    AmoebaMaker& amoeba = Amoeba({0, -20, 0});
    auto& behavior = Get<TVBehavior>(amoeba);
    ASSERT_TRUE(tv.ActivateBehavior(amoeba, false));
    ASSERT_TRUE(RunUntil([&] { return behavior.IsRunning(); }, 5));
    tv.PlayVideo(true);
    ASSERT_TRUE(
        RunUntil([&] { return behavior.currentState == State::Watch || !behavior.IsRunning(); }, 60 * 15));
    ASSERT_EQ(behavior.currentState, State::Watch);
    behavior.watchRemain = 12;
    // The set pushed 20 up: the watcher is more than 15 from its place.
    tv.rb->Teleport(tv.rb->position() + Vector2(0, 20), tv.rb->rotation());
    game.Step();
    EXPECT_EQ(behavior.currentState, State::Approach);
    ASSERT_TRUE(
        RunUntil([&] { return behavior.currentState == State::Watch || !behavior.IsRunning(); }, 60 * 10));
    ASSERT_EQ(behavior.currentState, State::Watch);
    EXPECT_LT(behavior.watchRemain, 12);
    EXPECT_GT(behavior.watchRemain, 0);
}

TEST_F(TVTest, WatchingWagsAndTiltsAndEndsWhenEitherLimitRunsOut) {
    TVItem& tv = MakeTV();
    AmoebaMaker& amoeba = Amoeba({0, -20, 0});
    auto& behavior = Get<TVBehavior>(amoeba);
    tv.PlayVideo(true);
    struct Case {
        bool watching;  // the limit runs out while watching, else before
        float remain;
    };
    for (const Case c : {Case{false, 0.05f}, Case{true, 0.05f}}) {
        RunAlone(Manager(amoeba), behavior);
        ASSERT_TRUE(behavior.IsRunning());
        if (c.watching) {
            ASSERT_TRUE(RunUntil([&] { return behavior.currentState == State::Watch; }, 60 * 15));
            // The first watch wags the tail at once and tilts the head the next frame.
            EXPECT_TRUE(behavior.isWaggingTail);
            game.Step();
            EXPECT_TRUE(behavior.isCuriousHead);
            behavior.watchRemain = c.remain;
        } else {
            EXPECT_EQ(behavior.currentState, State::Approach);
            behavior.beginWatchRemain = c.remain;
        }
        game.Step(2);
        EXPECT_TRUE(behavior.IsRunning()) << c.watching;
        game.Step(2);
        EXPECT_FALSE(behavior.IsRunning()) << c.watching;
        EXPECT_EQ(tv.NumberInUse(), 0);
    }
}

TEST_F(TVTest, PictureOfTwoAmoebasLinedUpBeforeTheSetShowingTheClip) {
    TVItem& tv = MakeTV({0, 25, 0});
    AmoebaMaker& a = Amoeba({-15, -20, 0});
    AmoebaMaker& b = Amoeba({15, -20, 0});
    auto tap = Tap(tv);
    tv.HandleSingleTap(tap);
    game.Step(2);
    auto& watchA = Get<TVBehavior>(a);
    auto& watchB = Get<TVBehavior>(b);
    ASSERT_TRUE(RunUntil(
        [&] { return watchA.currentState == State::Watch && watchB.currentState == State::Watch; }, 60 * 20));
    game.Step(30);
    ASSERT_GE(tv.videoPlayer->frame(), 0);
    // The two stand side by side below the screen, a third of the set's width apart.
    const float xa = a.amoebaController()->head->transform().position().x;
    const float xb = b.amoebaController()->head->transform().position().x;
    EXPECT_GT(std::abs(xa - xb), 3.0f);
    for (AmoebaMaker* amoeba : {&a, &b})
        EXPECT_LT(amoeba->amoebaController()->head->transform().position().y, 25 - 7.5f);
    camera->transform().setPosition(Vector3(0, 15, -10));
    camera->orthographicSize = 18;
    auto frame = CaptureView("tv_watching.png");
    ASSERT_NE(frame, nullptr);
    // The clip's sky and hills fill the screen: blue above, green below.
    const auto at = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame->GetPixel(int(p.x), int(p.y));
    };
    const engine::Color sky = at(Vector3(-6, 25 + 1.25f + 3.5f, 0));
    EXPECT_GT(sky.b, 0.8f);
    EXPECT_GT(sky.b, sky.r);
    const engine::Color hill = at(Vector3(-6, 25 + 1.25f - 4, 0));
    EXPECT_GT(hill.g, hill.r);
    EXPECT_GT(hill.g, hill.b);
}

}  // namespace
