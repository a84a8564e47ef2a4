// Veri vad Uveduz's inner rules, on its own scene in a headless engine: the server's settings and
// what they refuse, the pickups' distance schedules and stacks, a boost's push and spin and its
// pacing, the view's creep at any frame rate, the wrap-around of the two cameras, the scenery's
// parallax, collecting through a copy, the record line and the end-of-round message.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/flipbobble/flip_bobble_background_item.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_foreground_item.h"
#include "activities/minigames/flipbobble/flip_bobble_game_line_item.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/flipbobble/flip_bobble_scene.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine_test/headless_engine.h"

namespace {

using FlipBobbleGame::FlipBobbleController;
using FlipBobbleGame::FlipBobbleForegroundItem;
using FlipBobbleGame::FlipBobbleItem;
using Settings = FlipBobbleController::FlipBobbleSettings;
using GameItemInfo = FlipBobbleController::GameItemInfo;
using State = FlipBobbleController::GameState;
using engine::Vector2;
using engine::Vector3;

// The server's member for the game with every key, at the defaults.
nlohmann::json FullReply() {
    // The outer list becomes a JSON object because each entry is a pair that starts with a string.
    // Version 4 and maxCoins 50 differ from a new record's 3 and 100, so a test that reads them
    // back can tell a parsed value from a default. There is no key for the felmaro figure.
    return {{"settingsVersion", 4},
            {"refillStartDistance", {150, 250}},
            {"refillEndDistance", {450, 550}},
            {"refillEndDistanceTime", 120},
            {"coinsStartDistance", {160, 260}},
            {"coinsEndDistance", {140, 200}},
            {"coinsEndDistanceTime", 90},
            {"nitroStartDistance", {150, 250}},
            {"nitroEndDistance", {200, 300}},
            {"nitroEndDistanceTime", 120},
            {"coinValue", 2},
            {"maxCoins", 50},
            {"multiCoinStartNumber", {2, 3}},
            {"multiCoinEndNumber", {2, 4}},
            {"multiCoinStartProb", 0.1},
            {"multiCoinEndProb", 0.3},
            {"multiCoinEndTime", 120},
            {"firstPointsDistance", -1},
            {"subsequentPointsDistance", -1},
            {"saskorTorqueMultiplier", 1},
            {"saskorForceMultiplier", 1.35},
            {"saskorBoosts", 10},
            {"tovakTorqueMultiplier", 1},
            {"tovakForceMultiplier", 1},
            {"tovakBoosts", 8},
            {"brennTorqueMultiplier", 1},
            {"brennForceMultiplier", 1.5},
            {"brennBoosts", 9},
            {"dorvilTorqueMultiplier", 1},
            {"dorvilForceMultiplier", 1.35},
            {"dorvilBoosts", 12}};
}

// Pins the values a round uses when no reply has been processed. Other tests here build their
// schedules from a plain Settings, so a changed default moves their expected numbers too.
TEST(FlipBobbleSettings, ANewRecordHoldsTheDefaultsAtVersionThree) {
    const Settings s;
    EXPECT_EQ(s.settingsVersion, 3);
    EXPECT_EQ(s.coinsStartDistance.a, 160);
    EXPECT_EQ(s.coinsStartDistance.b, 260);
    EXPECT_EQ(s.refillEndDistance.a, 450);
    // The f suffix is needed: the field compares equal to the float 0.3f, while the double 0.3 is
    // a slightly different number.
    EXPECT_EQ(s.multiCoinEndProb, 0.3f);
    EXPECT_EQ(s.saskorBoosts, 10);
    EXPECT_EQ(s.brennForceMultiplier, 1.5f);
    EXPECT_EQ(s.felmaroBoosts, 8);
    EXPECT_EQ(s.maxCoins, 100);
}

TEST(FlipBobbleSettings, AFullReplyIsReadAndTheFelmaroFieldsKeepTheirDefaults) {
    Settings s;
    nlohmann::json reply = FullReply();
    // An extra key must neither cause a refusal nor be read: the reply says 30 and the field stays
    // at 8.
    reply["felmaroBoosts"] = 30;
    ASSERT_TRUE(s.ProcessData(reply));
    EXPECT_EQ(s.settingsVersion, 4);
    EXPECT_EQ(s.coinValue, 2);
    EXPECT_EQ(s.maxCoins, 50);
    EXPECT_EQ(s.multiCoinEndNumber.b, 4);
    EXPECT_EQ(s.dorvilBoosts, 12);
    EXPECT_EQ(s.felmaroBoosts, 8) << "no key of its own";
}

// Each row spoils one key of a reply that is otherwise accepted, so a refusal can only come from
// that key. The rows cover distances too small or negative, a range with one end, stack sizes of 0
// and 11, chances outside 0 to 1, stocks of 0 and 51, multipliers of 0 and 10.5, negative coin
// values, and text where a number belongs.
TEST(FlipBobbleSettings, AReplyARoundCannotPlayWithIsRefused) {
    const struct {
        const char* key;
        nlohmann::json value;
    } cases[] = {
        {"coinsStartDistance", {0, 0}},
        {"coinsEndDistance", {140, 0.5}},
        {"refillStartDistance", {-5, 10}},
        {"nitroEndDistance", {200}},
        {"multiCoinStartNumber", {0, 3}},
        {"multiCoinEndNumber", {2, 11}},
        {"multiCoinStartProb", 1.5},
        {"multiCoinEndProb", -0.1},
        {"tovakBoosts", 0},
        {"saskorBoosts", 51},
        {"brennForceMultiplier", 0},
        {"dorvilTorqueMultiplier", 10.5},
        {"coinValue", -1},
        {"maxCoins", -3},
        {"coinsEndDistanceTime", "soon"},
    };
    for (const auto& c : cases) {
        Settings s;
        // Both the record and the reply are built anew for each row, so no earlier row's bad value
        // can cause the next refusal.
        nlohmann::json reply = FullReply();
        reply[c.key] = c.value;
        EXPECT_FALSE(s.ProcessData(reply)) << c.key << " " << c.value.dump();
    }
    // A missing key refuses the whole reply; its default does not fill the gap.
    Settings missing;
    nlohmann::json reply = FullReply();
    reply.erase("dorvilBoosts");
    EXPECT_FALSE(missing.ProcessData(reply)) << "a missing key";
}

// The counterpart of the refusals above: zero or a negative number is legal for these keys. An end
// time may be 0 or -1, a points distance may be 0 (FullReply already sends -1), and maxCoins may
// be 0 although -3 is refused.
TEST(FlipBobbleSettings, EndTimesAndPointsDistancesOfZeroOrLessKeepTheirMeanings) {
    Settings s;
    nlohmann::json reply = FullReply();
    reply["coinsEndDistanceTime"] = 0;
    reply["multiCoinEndTime"] = -1;
    reply["firstPointsDistance"] = 0;
    reply["maxCoins"] = 0;
    EXPECT_TRUE(s.ProcessData(reply));
}

// ---- Schedules

TEST(FlipBobbleSchedule, DefaultCoinGapsMoveFromTheStartRangeToTheEndRangeOver90Seconds) {
    const Settings s;
    GameItemInfo coins("coin", 0, s.coinsStartDistance, s.coinsEndDistance, s.coinsEndDistanceTime,
                       s.multiCoinStartNumber, s.multiCoinEndNumber, s.multiCoinStartProb, s.multiCoinEndProb,
                       s.multiCoinEndTime);
    // The constructor already draws the first gap from the start range, so the first coin has a
    // height before ActivatingItem is ever called.
    EXPECT_GE(coins.nextForegroundItemY, 160);
    EXPECT_LE(coins.nextForegroundItemY, 260);
    // Both ends of the range move linearly and stop at the end time. At 45 of 90 seconds they are
    // halfway: 160 to 140 gives 150, and 260 to 200 gives 230. At 300 seconds they still hold the
    // values of 90.
    const struct {
        float seconds, low, high;
    } cases[] = {{0, 160, 260}, {45, 150, 230}, {90, 140, 200}, {300, 140, 200}};
    for (const auto& c : cases) {
        const float before = coins.nextForegroundItemY;
        // ActivatingItem first brings currentDistance up to the given time, then raises
        // nextForegroundItemY by a random gap from it. The gap is therefore checked against this
        // row's range, with 0.001 of slack for float rounding.
        coins.ActivatingItem(c.seconds, 0);
        EXPECT_FLOAT_EQ(coins.currentDistance.a, c.low) << c.seconds;
        EXPECT_FLOAT_EQ(coins.currentDistance.b, c.high) << c.seconds;
        EXPECT_GE(coins.nextForegroundItemY - before, c.low - 0.001f) << c.seconds;
        EXPECT_LE(coins.nextForegroundItemY - before, c.high + 0.001f) << c.seconds;
    }
}

TEST(FlipBobbleSchedule, AStackOfThreePushesTheNextPlacementUpByForty) {
    // Ranges with equal ends make the random draw certain, so the heights can be compared exactly.
    GameItemInfo kind("coin", 0, Range::FloatRange(100, 100), Range::FloatRange(100, 100), 10, std::nullopt,
                      std::nullopt, 0, 0, 0);
    ASSERT_FLOAT_EQ(kind.nextForegroundItemY, 100);
    // The second argument is extra height for the stack: two more coins at 20 units each make 40.
    // The next height is then 100 for the first gap, 100 for the second and 40 for the stack, 240
    // in all.
    kind.ActivatingItem(0, (3 - 1) * 20);
    EXPECT_FLOAT_EQ(kind.nextForegroundItemY, 240);
}

TEST(FlipBobbleSchedule, TheChanceOfAStackIsATenthAtTheStartAFifthAt60SecondsAndThreeTenthsFrom120) {
    const Settings s;
    GameItemInfo coins("coin", 0, s.coinsStartDistance, s.coinsEndDistance, s.coinsEndDistanceTime,
                       s.multiCoinStartNumber, s.multiCoinEndNumber, s.multiCoinStartProb, s.multiCoinEndProb,
                       s.multiCoinEndTime);
    // A fixed seed makes the draws repeat from run to run. With 6000 draws the standard error of a
    // share near 0.3 is about 0.006, so the tolerance of 0.02 is wide enough for chance but still
    // tells 0.1, 0.2 and 0.3 apart.
    engine::Random::InitState(7);
    // The chance grows linearly to the end time and then holds: at 60 of 120 seconds it is 0.1 +
    // 0.2 * 0.5 = 0.2.
    const struct { float seconds, chance; } cases[] = {{0, 0.1f}, {60, 0.2f}, {120, 0.3f}, {240, 0.3f}};
    for (const auto& c : cases) {
        int stacks = 0;
        const int draws = 6000;
        for (int i = 0; i < draws; ++i) {
            // A result of 1 is a single item and anything above it is a stack, so the share of
            // results above 1 is the chance being measured.
            const int n = coins.GetNumberToCreate(c.seconds);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 3);
            if (n > 1) ++stacks;
        }
        EXPECT_NEAR(float(stacks) / float(draws), c.chance, 0.02f) << c.seconds;
    }
}

// An absent distance range means the kind is left out of the schedule however high the view gets,
// here a height of 1e9. Without stack ranges the number to create falls back to one.
TEST(FlipBobbleSchedule, AKindWithoutADistanceRangeIsNeverPlacedOnSchedule) {
    GameItemInfo line("line", 0, std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt, 0, 0, 0);
    EXPECT_FALSE(line.ShouldCreateForegroundItem(1e9f));
    EXPECT_EQ(line.GetNumberToCreate(10), 1);
}

// ---- The game's own scene

class FlipBobbleScene : public engine_test::EngineTest {
protected:
    // The order matters: preferences are cleared before the scene is built, so no record stored by
    // an earlier test is loaded, and two frames run before the controller is looked up and its
    // figure read.
    void SetUp() override {
        engine::Preferences::ResetForTests();
        FlipBobbleGame::FlipBobbleScene::Register();
        FlipBobbleGame::FlipBobbleScene::Build(engine::SceneManager::GetActiveScene());
        game.Step(2);
        controller = engine::GameObject::FindObjectOfType<FlipBobbleController>(true);
        ASSERT_NE(controller, nullptr);
        figure = controller->bobbleItem.get();
        ASSERT_NE(figure, nullptr);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp has failed, so the controller may
        // still be null here. The two frames after Destroy let the old objects go before the next
        // test builds its scene.
        if (controller) engine::Destroy(controller->gameManager()->gameObject());
        game.Step(2);
    }
    // Playing, with the view reset around the figure.
    void Play() {
        // The reset comes first, so that the round starts with a full stock and fresh positions.
        controller->ResetGame();
        controller->StartState(State::Playing);
    }
    FlipBobbleController* controller = nullptr;
    FlipBobbleItem* figure = nullptr;
};

// maxLifeMarkers is the maximum over all figures' stocks, 10 here, not the stock of the chosen
// figure. Index 1 is the figure with 9 boosts and the force multiplier 1.5.
TEST_F(FlipBobbleScene, TheFiguresTakeTheirStocksAndTheMarkersTheLargestStock) {
    EXPECT_EQ(controller->maxLifeMarkers, 10);
    const std::vector<int> stocks = {8, 9, 8, 10, 8};
    ASSERT_EQ(controller->allBobbleHeads.size(), stocks.size());
    for (size_t n = 0; n < stocks.size(); ++n)
        EXPECT_EQ(controller->allBobbleHeads[n].get()->startingBoosts, stocks[n]) << n;
    EXPECT_EQ(controller->allBobbleHeads[1].get()->boostForceMultiplier, 1.5f);
    EXPECT_EQ(controller->currentState, State::Paused);
    EXPECT_TRUE(figure->paused);
}

TEST_F(FlipBobbleScene, ABoostPushesAlongTheFiguresUpAndSpinsItTowardsItsLean) {
    // The push is 50000 along the figure's up direction, plus a lift of 60000 while that direction
    // points upwards: upright gives 110000, and -45 degrees gives 35355 sideways and 95355 up.
    // Lying on its side it gets no lift, and upside down no push at all, not a downward one. The
    // spin is positive only for the lean of 90; upright and upside down take the negative one.
    const struct {
        float degrees;
        Vector2 force;
        float torque;
    } cases[] = {
        {0, {0, 110000}, -2500000},
        {90, {-50000, 0}, 2500000},
        {-90, {50000, 0}, -2500000},
        {180, {0, 0}, -2500000},
        {-45, {35355.3f, 60000 + 35355.3f}, -2500000},
    };
    for (const auto& c : cases) {
        // No time passes between the rows, so Restart has to refill the stock and lift the wait
        // between boosts; otherwise the second row's boost would be refused.
        figure->Restart();
        figure->torsoRB.get()->transform().setEulerAngles(Vector3(0, 0, c.degrees));
        figure->Boost();
        EXPECT_NEAR(figure->force.x, c.force.x, 1) << c.degrees;
        EXPECT_NEAR(figure->force.y, c.force.y, 1) << c.degrees;
        EXPECT_FLOAT_EQ(figure->torque, c.torque) << c.degrees;
        EXPECT_EQ(figure->remainingBoosts(), figure->startingBoosts - 1);
    }
}

TEST_F(FlipBobbleScene, ASecondBoostWaitsAQuarterSecondAndAnEmptyStockPlaysTheErrorSound) {
    Play();
    figure->Boost();
    ASSERT_EQ(figure->remainingBoosts(), 7);
    game.Advance(0.1);
    figure->Boost();
    EXPECT_EQ(figure->remainingBoosts(), 7) << "0.1 s after a boost";
    // 0.1 and 0.16 seconds add up to 0.26, just past the quarter second. The refused boost at 0.1
    // does not start the wait again.
    game.Advance(0.16);
    figure->Boost();
    EXPECT_EQ(figure->remainingBoosts(), 6) << "0.25 s after it";

    // A clip of the test's own lets the loop below recognise the error sound by comparing clips,
    // whichever audio source plays it.
    figure->errorAudio = engine::AudioClip::Create("error", 4410, 1, 44100);
    figure->setRemainingBoosts(0);
    // The accepted boost just before left its push pending. Clearing it makes the zero force below
    // prove that the empty stock added nothing. No time passes either, so the error sound does not
    // wait for the quarter second.
    figure->ClearForces(true);
    figure->Boost();
    EXPECT_EQ(figure->remainingBoosts(), 0);
    EXPECT_EQ(figure->force, Vector2(0.0f));
    bool played = false;
    for (const auto& source : controller->audioSources)
        played = played || (source.get()->clip() == figure->errorAudio && source.get()->isPlaying());
    EXPECT_TRUE(played);
}

TEST_F(FlipBobbleScene, TheTrackedFingerBoostsAndASecondFingerTakesOver) {
    Play();
    // The game's home screen slides away when a level starts.
    for (auto* home : engine::GameObject::FindObjectsOfType<MiniGame::MiniGameHomeScreen>())
        home->gameObject().SetActive(false);
    const Vector2 middle(10, 10);
    using Phase = engine::TouchPhase;
    controller->HandleTouch(middle, Phase::Began, 1);
    EXPECT_EQ(figure->remainingBoosts(), 7) << "the first touch boosts";
    game.Advance(0.1);
    controller->HandleTouch(middle, Phase::Began, 2);
    EXPECT_EQ(controller->trackPointerId, 2) << "the second finger is tracked";
    EXPECT_EQ(figure->remainingBoosts(), 7) << "but does not boost 0.1 s after the boost";
    // The wait is now over, so a move of the first finger would cost a boost if it were heeded.
    // That makes the unchanged stock of 7 proof that it is ignored.
    game.Advance(0.16);
    controller->HandleTouch(middle, Phase::Moved, 1);
    EXPECT_EQ(figure->remainingBoosts(), 7) << "the first finger's moves are ignored";
    controller->HandleTouch(middle, Phase::Ended, 1);
    EXPECT_EQ(controller->trackPointerId, 2) << "its lifting keeps the second finger";
    // A finger that neither moves nor lifts is enough to boost once the wait has passed, so
    // holding down repeats boosts.
    controller->HandleTouch(middle, Phase::Stationary, 2);
    EXPECT_EQ(figure->remainingBoosts(), 6) << "held down, the second finger boosts at 0.25 s";
    // Lifting the tracked finger only frees the tracking; it does not boost.
    controller->HandleTouch(middle, Phase::Ended, 2);
    EXPECT_EQ(controller->trackPointerId, FlipBobbleController::emptyPointerId);
    EXPECT_EQ(figure->remainingBoosts(), 6);
}

TEST_F(FlipBobbleScene, ABoostReplacesTheTorsosMotionInTheNextPhysicsStep) {
    Play();
    // A second of falling gives the torso a clear downward speed, so the later upward speed shows
    // that the boost overcomes it.
    game.Advance(1.0);
    EXPECT_LT(figure->torsoRB.get()->velocity().y, -5) << "falling";
    figure->Boost();
    // Boost only stores the push. A physics step applies it and clears force, so that it acts
    // once.
    game.Step(2);
    EXPECT_GT(figure->torsoRB.get()->velocity().y, 50) << "thrown up";
    EXPECT_EQ(figure->force, Vector2(0.0f));
}

// Two seconds at 25 units a second must give 50 at every rate. A creep of a fixed amount per frame
// would give four times as much at 120 frames a second as at 30.
TEST_F(FlipBobbleScene, WithTheFigureLowTheViewCreeps25UnitsASecondAtAnyFrameRate) {
    for (const float fps : {30.0f, 60.0f, 120.0f}) {
        Play();
        figure->Pause();  // held where it is, low in the view
        // The state is written directly, without StartState and its other effects, so that the
        // figure stays held while the controller runs as in play.
        controller->currentState = State::Playing;
        // Puts the figure 95 units below the middle of the view, low enough that only the steady
        // creep moves the camera and not the figure's height.
        controller->bobbleCameraA.get()->transform().setPosition(
            Vector3(figure->GetPosition().x, figure->GetPosition().y + 95, -10));
        const float before = controller->bobbleCameraA.get()->transform().position().y;
        game.Advance(2.0, 1.0f / fps);
        const float climbed = controller->bobbleCameraA.get()->transform().position().y - before;
        // One frame at 30 a second is about 0.83 units, so 1.5 allows for a frame more or less.
        EXPECT_NEAR(climbed, 50, 1.5f) << fps << " frames a second";
        EXPECT_GE(controller->maxDistanceReached, before + climbed) << "the score's height climbs with it";
    }
}

TEST_F(FlipBobbleScene, RoundTimeAddsTheFramesUnrounded) {
    for (const int fps : {30, 60, 120}) {
        Play();
        figure->Pause();
        controller->currentState = State::Playing;
        // The frame counts are 75, 150 and 300, each 2.5 seconds long in total. Rounding each
        // frame to hundredths would show clearly: 75 frames of 0.03 make only 2.25.
        game.Step(fps * 5 / 2, 1.0f / float(fps));
        // If the round had ended early, the clock would be compared for the wrong reason, so the
        // state is checked first.
        ASSERT_EQ(controller->currentState, State::Playing) << fps;
        EXPECT_NEAR(controller->elapsed, 2.5, 0.0001) << fps << " frames a second";
    }
}

TEST_F(FlipBobbleScene, CameraBJumpsOverCameraAOnceTheFigurePassesAFiftiethOfAViewBeyondIt) {
    controller->ResetGame();
    const float W = controller->bobbleCamWidth;
    ASSERT_GT(W, 0);
    engine::Transform& a = controller->bobbleCameraA.get()->transform();
    engine::Transform& b = controller->bobbleCameraB.get()->transform();
    const float ax = a.position().x;
    // Camera B starts one view width to the left of A. With the figure 0.04 widths past A nothing
    // moves; at 0.06 B jumps two widths, from -1 to +1, while A stays. The small margin keeps the
    // cameras from jumping back and forth when the figure hovers around A.
    const struct {
        float figureFromA;
        float bFromA;
    } cases[] = {{0.04f, -1}, {0.06f, 1}};
    for (const auto& c : cases) {
        // WrapCameras moves the cameras themselves, so both are put back before each row.
        a.setPosition(Vector3(ax, 0, -10));
        b.setPosition(Vector3(ax - W, 0, -10));
        controller->WrapCameras(ax + c.figureFromA * W);
        EXPECT_FLOAT_EQ(a.position().x, ax) << c.figureFromA;
        EXPECT_NEAR(b.position().x - ax, c.bFromA * W, 0.01f) << c.figureFromA;
    }
}

TEST_F(FlipBobbleScene, APairFarFromTheFigureEndsAroundItOneViewWidthApart) {
    controller->ResetGame();
    const float W = controller->bobbleCamWidth;
    engine::Transform& a = controller->bobbleCameraA.get()->transform();
    engine::Transform& b = controller->bobbleCameraB.get()->transform();
    // Distances of many widths in both directions check that one call to WrapCameras is enough,
    // however far the figure has gone.
    for (const float widths : {20.3f, -40.7f}) {
        a.setPosition(Vector3(0, 0, -10));
        b.setPosition(Vector3(-W, 0, -10));
        const float fx = widths * W;
        controller->WrapCameras(fx);
        EXPECT_NEAR(std::abs(a.position().x - b.position().x), W, 0.05f) << widths;
        const float low = std::min(a.position().x, b.position().x);
        // The two bounds keep the figure between the cameras' outer edges, give or take the
        // margin. For 20.3 widths the left camera must lie between 18.24 and 20.36, which in whole
        // widths is 19 or 20.
        EXPECT_LE(low - 0.06f * W, fx) << widths;
        EXPECT_GE(low + 2.06f * W, fx) << widths;
        // Whole widths keep the picture continuous across a jump; a fractional shift would show as
        // a jerk.
        const float steps = a.position().x / W;
        EXPECT_NEAR(steps, std::round(steps), 0.01f) << "moved in whole view widths";
    }
}

TEST_F(FlipBobbleScene, SceneryScrollsWithTheViewSlowerTheFartherBackItStands) {
    controller->ResetGame();
    auto* item = controller->NewBackgroundItem(0.0f);
    ASSERT_NE(item, nullptr);
    engine::Transform& a = controller->bobbleCameraA.get()->transform();
    // The share of the view's movement is consistent with 1 / (1 + depth): depth 0 gives 1, depth
    // 3 gives 0.25. When the view climbs 100, the item therefore sinks by 100 or by 25.
    for (const auto& [depth, share] : std::vector<std::pair<float, float>>{{0, 1}, {3, 0.25f}}) {
        item->zDistance = depth;
        // LateUpdate works from the change since previousFollowPosition. Setting it to the
        // camera's present place makes the movement below the only one counted.
        item->previousFollowPosition = a.position();
        const float before = item->transform().position().y;
        a.setPosition(a.position() + Vector3(37, 100, 0));
        item->LateUpdate();
        EXPECT_NEAR(before - item->transform().position().y, 100 * share, 0.01f) << depth;
    }
}

TEST_F(FlipBobbleScene, TouchingACopyCollectsTheItemItCopiesOnce) {
    Play();
    FlipBobbleForegroundItem* coin =
        controller->NewForegroundItem(controller->foregroundItemsInfo[0], std::nullopt, std::nullopt);
    ASSERT_NE(coin, nullptr);
    // Each of the two items points to the other: matchItem leads from the coin to its copy,
    // parentItem back again. A touch on the copy can so be credited to the coin.
    FlipBobbleForegroundItem* copy = coin->matchItem.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentItem.get(), coin);
    engine::Collider2D* body = figure->torsoRB.get()->GetComponent<engine::Collider2D>();
    ASSERT_NE(body, nullptr);
    copy->OnTriggerEnter2D(*body);
    EXPECT_EQ(controller->coins, 1);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    // Physics may report contact with both the coin and its copy, so further touches on either
    // must leave the count at 1.
    copy->OnTriggerEnter2D(*body);
    coin->OnTriggerEnter2D(*body);
    EXPECT_EQ(controller->coins, 1) << "collected once";
}

TEST_F(FlipBobbleScene, ReachingMaxCoinsStopsCoinPlacementsWhileCoinsShownStillCount) {
    controller->settings.maxCoins = 3;
    Play();
    // This is a reference into the vector and is read again after ResetGame below, so the reset
    // must change the kinds in place and not rebuild the vector.
    GameItemInfo& coinKind = controller->foregroundItemsInfo[0];
    std::vector<FlipBobbleForegroundItem*> shown;
    for (int n = 0; n < 4; ++n)
        shown.push_back(controller->NewForegroundItem(coinKind, std::nullopt, std::nullopt));
    for (int n = 0; n < 4; ++n) {
        // The check runs before the coin is taken, so n is the number already collected: the kind
        // is enabled at 0, 1 and 2 and switched off once the third is in. The fourth coin was
        // created earlier and still counts.
        EXPECT_EQ(coinKind.enabled, n < 3) << n << " coins taken";
        EXPECT_TRUE(controller->ForegroundItemCollision(shown[size_t(n)]));
    }
    EXPECT_EQ(controller->coins, 4);
    EXPECT_TRUE(controller->foregroundItemsInfo[1].enabled) << "refills go on";

    // With a limit of 0 the limit is already reached at the start, so the reset itself has to
    // switch the kind off; no collection would ever do it.
    controller->settings.maxCoins = 0;
    controller->ResetGame();
    EXPECT_FALSE(coinKind.enabled) << "no coin in a round of maxCoins 0";
}

TEST_F(FlipBobbleScene, ARecordOfZeroPutsTheLineAtTheFirstPointWithItsLabel) {
    // The countdown is what puts up the record line, so RecordLine is asked only after it. SetUp
    // cleared the preferences, which leaves the record at 0.
    controller->StartState(State::CountingDown);
    FlipBobbleForegroundItem* line = controller->RecordLine();
    ASSERT_NE(line, nullptr);
    auto* lineItem = dynamic_cast<FlipBobbleGame::FlipBobbleGameLineItem*>(line);
    ASSERT_NE(lineItem, nullptr);
    // One point is 300 units of height. The line marks the first score that beats the record, 0 +
    // 1, so it stands at 300 and its label reads 1.
    EXPECT_NEAR(lineItem->line.get()->position().y, 300, 0.01f);
    EXPECT_EQ(lineItem->text.get()->text(), "New Record: 1");
    controller->StartState(State::Paused);
}

TEST_F(FlipBobbleScene, PointsPickupsComeFromTheServerAndHideTheRecordLine) {
    controller->settings.firstPointsDistance = 2;
    controller->settings.subsequentPointsDistance = 5;
    // The kinds are built from the settings, so SetupItemsInfo must run again after a change. The
    // points kind is added last, as the fifth.
    controller->SetupItemsInfo();
    ASSERT_EQ(controller->foregroundItemsInfo.size(), 5u);
    const GameItemInfo& points = controller->foregroundItemsInfo.back();
    // Server distances are in points and the schedule is in units, 300 to a point: 2 becomes 600
    // for the first pickup and 5 becomes 1500 for the gaps after it.
    EXPECT_FLOAT_EQ(points.nextForegroundItemY, 600);
    EXPECT_FLOAT_EQ(points.endDistance->a, 1500);
    controller->StartState(State::CountingDown);
    EXPECT_EQ(controller->RecordLine(), nullptr) << "the line hidden";
    controller->StartState(State::Paused);
}

TEST_F(FlipBobbleScene, AScoreEqualToTheRecordMissesItByOnePoint) {
    Play();
    // The record and the height are set after Play, because its reset starts a new round.
    controller->CurrentLevelInfo->userRecord = 2;
    // 650 / 300 is 2.17, which counts as 2 whole points. That only equals the record, and a new
    // one needs 3, so the message says 1 point in the singular.
    controller->maxDistanceReached = 650;
    controller->StartState(State::GameEnded);
    MiniGame::MiniGameEndScreen* end = controller->gameManager()->endScreen.get();
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->newRecord);
    EXPECT_EQ(end->messageText.get()->text(), "You missed a new personal record by 1 point!");
}

}  // namespace
