// Vevidi Zaru's round rules on the game's own scene: the starting ring, fish added over time, the
// coin schedule after a long frame and at the coin cap, the end message of a tie and of a lost
// first round, the record label and its sound, the barrier cap and templates, and taps on the UI.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/stupidfish/ground_barrier.h"
#include "activities/minigames/stupidfish/stupid_fish.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_game_manager.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

using StupidFishGame::GroundBarrier;
using StupidFishGame::StupidFish;
using StupidFishGame::StupidFishController;
using State = StupidFishController::GameState;
using engine::Vector2;
using engine::Vector3;

// atan2 yields -180 to 180, so a heading of 270 arrives as -90 and 360 is added to it. The turn
// happens only below -0.5, because a heading of 0 can come back as a tiny negative number from
// rounding; left alone, it still compares equal to 0 within the tolerance instead of reading
// 359.99.
float HeadingDegrees(const StupidFish& fish) {
    const Vector2 f = fish.CurrentForward();
    float degrees = std::atan2(f.y, f.x) * 180.0f / 3.14159265f;
    if (degrees < -0.5f) degrees += 360;
    return degrees;
}

// Each test gets its own engine and a freshly loaded scene. When an ASSERT in SetUp fails, gtest
// skips the test body but still runs TearDown, so the bodies may use controller and manager
// without checking them for null.
class StupidFishRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        // The flag is static and outlives the fixture, so it is set before the scene loads and put
        // back in TearDown.
        BrickClientManager::offline = true;
        StupidFishGame::RegisterScene("StupidFishRules");
        ASSERT_TRUE(engine::SceneManager::LoadScene("StupidFishRules", engine::LoadSceneMode::Additive));
        game.Step(2);
        // The loop keeps the last controller found and leaves null if there is none, which the
        // next line catches.
        for (auto* c : engine::GameObject::FindObjectsOfType<StupidFishController>()) controller = c;
        ASSERT_NE(controller, nullptr);
        manager = dynamic_cast<StupidFishGame::StupidFishGameManager*>(controller->gameManager());
        ASSERT_NE(manager, nullptr);
        // Marked as seen before a test calls Play, which expects the countdown one frame after
        // StartGame.
        manager->SetHasSeenTutorial(true);
    }
    // The pending saves are flushed while the offline flag still stands; it is cleared last so
    // that the teardown itself runs offline.
    void TearDown() override {
        engine::SceneManager::UnloadScene("StupidFishRules");
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
    }
    // A round of the level from the game's home screen, at play.
    void Play(int level) {
        // A failed ASSERT in this helper returns from Play alone; the calling test goes on.
        auto* home = manager->gameObject().GetComponentInChildren<MiniGame::MiniGameHomeScreen>(true);
        ASSERT_NE(home, nullptr);
        home->StartGame(level);
        game.Step(1);
        ASSERT_EQ(controller->currentState, State::CountingDown);
        // The wait is bounded at 300 frames, 5 s at 1/60 s a frame, so a countdown that never ends
        // fails the assertion below instead of hanging the run.
        for (int i = 0; i < 300 && controller->currentState != State::Playing; ++i) game.Step(1);
        ASSERT_EQ(controller->currentState, State::Playing);
    }
    // Returns the manager's own record, not a copy, so a test's write changes what the round
    // reads. The pointer is not checked, so the level has to exist.
    StupidFishGame::StupidFishLevelInfo& Level(int level) { return *manager->GetStupidFishLevelInfo(level); }
    // Read from the collider at each call, so expectations are relative to the platform and hold
    // wherever the scene places it.
    Vector2 Platform() const {
        const Vector3 p = controller->groundCollider->transform().position();
        return Vector2(p.x, p.y);
    }

    engine_test::HeadlessEngine game;
    // Both pointers refer to objects of the loaded scene, which owns them; they are good until
    // TearDown unloads it.
    StupidFishController* controller = nullptr;
    StupidFishGame::StupidFishGameManager* manager = nullptr;
};

// Calls RestartGame directly instead of Play, because Play returns after the countdown and the
// fish must be seen standing still during it. Four fish share 360 degrees, hence the steps of 90.
TEST_F(StupidFishRules, FourStartingFishStandStillOnARingFacingOutwardsUntilPlayBegins) {
    ASSERT_EQ(Level(1).numStartingFish, 4);
    controller->RestartGame(1);
    game.Step(1);
    ASSERT_EQ(controller->activeFish.size(), 4u);
    const float expected[] = {0, 90, 180, 270};
    for (size_t i = 0; i < 4; ++i) {
        StupidFish& fish = *controller->activeFish[i];
        EXPECT_NEAR(HeadingDegrees(fish), expected[i], 0.01f);
        const Vector3 p = fish.transform().position();
        // The radius is 6 × 0.15 = 0.9, so the fish at 90 degrees stands at the platform's x and
        // 0.9 above its centre.
        const float a = expected[i] * 3.14159265f / 180.0f;
        EXPECT_NEAR(p.x, Platform().x + std::cos(a) * 6 * 0.15f, 0.005f)
            << "r = 0.15 of the platform's 6 units";
        EXPECT_NEAR(p.y, Platform().y + std::sin(a) * 6 * 0.15f, 0.005f);
        EXPECT_FALSE(fish.rb->simulated()) << "still during the countdown";
    }
    for (int i = 0; i < 300 && controller->currentState != State::Playing; ++i) game.Step(1);
    for (auto& fish : controller->activeFish) EXPECT_TRUE(fish->rb->simulated());
}

// The clock is set by hand and the method called directly, with no frame in between, so elapsed
// holds exactly the value under test.
TEST_F(StupidFishRules, FishJoinAtTheCentreEverySecondsBetweenNewFishAt30DegreeSteps) {
    Play(0);
    // With an interval of 5 s, 4.9 gives no fish, 5.0 the first at 0 degrees and 10.0 the second
    // at 30.
    Level(0).secondsBetweenNewFish = 5;
    const size_t before = controller->activeFish.size();
    controller->elapsed = 4.9;
    controller->CreateNewFishIfRequired();
    EXPECT_EQ(controller->activeFish.size(), before);
    controller->elapsed = 5.0;
    controller->CreateNewFishIfRequired();
    ASSERT_EQ(controller->activeFish.size(), before + 1);
    const StupidFish& first = *controller->activeFish.back();
    EXPECT_NEAR(HeadingDegrees(first), 0, 0.01f);
    // Added fish start at the platform's centre, unlike the starting ring.
    EXPECT_NEAR(first.transform().position().x, Platform().x, 1e-4f);
    EXPECT_NEAR(first.transform().position().y, Platform().y, 1e-4f);
    controller->elapsed = 10.0;
    controller->CreateNewFishIfRequired();
    ASSERT_EQ(controller->activeFish.size(), before + 2);
    EXPECT_NEAR(HeadingDegrees(*controller->activeFish.back()), 30, 0.01f);

    // At 5 s a fish, 1e6 s makes 200000 due; one call adds no more than 20.
    controller->elapsed = 1e6;
    controller->CreateNewFishIfRequired();
    EXPECT_EQ(controller->activeFish.size(), before + 2 + 20) << "at most 20 a frame, however far behind";
    // elapsed is still 1e6 and a great many fish are still owed, so the zero interval alone is
    // what stops them.
    Level(0).secondsBetweenNewFish = 0;
    const size_t now = controller->activeFish.size();
    controller->CreateNewFishIfRequired();
    EXPECT_EQ(controller->activeFish.size(), now) << "no interval: no new fish";
}

TEST_F(StupidFishRules, RoundTimeSumsTheFramesUnrounded) {
    Play(0);
    // Play may return with some round time already counted, so the sum restarts here.
    controller->elapsed = 0;
    game.Step(90);
    ASSERT_EQ(controller->currentState, State::Playing);
    // 90 / 60 = 1.5 s, while frames rounded to 17 ms would add up to 1.53 s, far outside the
    // tolerance.
    EXPECT_NEAR(controller->elapsed, 1.5, 1e-4) << "90 frames of 1/60 s, not of 17 ms";
}

TEST_F(StupidFishRules, AfterALongFrameOneCoinComesAFrameAndNoneOnceTheCoinsReachTheCap) {
    Play(0);
    const size_t before = controller->activeCoinItems.size();
    // With the clock at 100 s and the next coin due at 0, many coins are overdue, yet each call
    // makes one. 100 s also lies past level 0's default end time of 30 s, which selects the end
    // range.
    controller->elapsed = 100;
    controller->nextCoinTime = 0;
    controller->UpdateCoins();
    EXPECT_EQ(controller->activeCoinItems.size(), before + 1);
    EXPECT_FLOAT_EQ(controller->levelCurrentCoin.a, 1) << "past the end time: the end range 1 to 2";
    EXPECT_FLOAT_EQ(controller->levelCurrentCoin.b, 2);
    controller->UpdateCoins();
    EXPECT_EQ(controller->activeCoinItems.size(), before + 2) << "the next on the next frame";
    // The collected coins are set equal to the cap; the unchanged item count shows that reaching
    // it is enough, without exceeding it.
    controller->settings.maxCoins = 2;
    controller->coins = 2;
    controller->UpdateCoins();
    EXPECT_EQ(controller->activeCoinItems.size(), before + 2);
}

// The message counts down to the next point: 7.2 s ties a record of 3 and the next point falls at
// 8.0 s, 0.8 s away; 1.5 s scores 0 and the first point falls at 2.0 s, 0.5 s away.
TEST_F(StupidFishRules, ARoundThatTiesTheRecordTellsTheTimeTheNextPointNeeded) {
    struct Case {
        int record;
        double seconds;
        int coins;
        const char* message;
        bool submitted;
    };
    // The second and third rows differ only in coins: a round with neither a point nor a coin is
    // not submitted, while 2 coins are enough to submit it. The last row beats its record, so the
    // message is empty.
    const Case cases[] = {
        {3, 7.2, 0, "You missed a new personal record by 0.8 seconds!", true},
        {0, 1.5, 0, "You missed a new personal record by 0.5 seconds!", false},
        {0, 1.5, 2, "You missed a new personal record by 0.5 seconds!", true},
        {2, 7.2, 0, "", true},
    };
    int submissions = 0;
    // Submissions are observed through the log. The listener holds a reference to the local
    // counter, so it must be removed before the test returns.
    const int token = engine::Log::AddListener([&](engine::LogLevel, std::string_view line) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("Trying to submit score", 0) == 0) ++submissions;
    });
    for (const Case& c : cases) {
        Play(0);
        Level(0).userRecord = c.record;
        controller->elapsed = c.seconds;
        controller->coins = c.coins;
        // Remembering the count first means that only lines logged during this EndGame decide the
        // case.
        const int queued = submissions;
        controller->EndGame();
        MiniGame::MiniGameEndScreen* end = manager->endScreen.get();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->messageText->text(), c.message) << c.record << " " << c.seconds;
        EXPECT_EQ(end->newRecord, controller->CurrentScore() > c.record) << "a tie is no new record";
        EXPECT_EQ(submissions > queued, c.submitted) << c.record << " " << c.seconds << " " << c.coins;
        // The record goes back to 0 so that this case leaves nothing behind for the next round.
        Level(0).userRecord = 0;
        game.Step(2);
    }
    engine::Log::RemoveListener(token);
}

TEST_F(StupidFishRules, TheRecordLabelTurnsRedPastTheRecordButTheSoundNeedsARecordToBeat) {
    Play(0);
    controller->startedRecord = 0;
    // 2.5 s is worth one point, which passes the record of 0: the label turns red and shows 1,
    // while the sound flag stays off.
    controller->elapsed = 2.5;
    controller->UpdateTexts();
    EXPECT_EQ(controller->recordText->color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(controller->playedNewRecord) << "no new-record sound over a record of 0";
    EXPECT_EQ(controller->recordText->text(), "Easy Record: 1");
    controller->startedRecord = 1;
    controller->elapsed = 4.1;
    controller->UpdateTexts();
    EXPECT_TRUE(controller->playedNewRecord);
    // Dropping the clock back below the record shows that the colour is worked out at each call
    // and does not stay red once set.
    controller->elapsed = 0.5;
    controller->UpdateTexts();
    EXPECT_NE(controller->recordText->color(), engine::Color(1, 0, 0, 1));
}

// The six calls come without a frame between them, so none of the barriers can time out; the first
// leaves solely because the sixth exceeds the limit of five.
TEST_F(StupidFishRules, SixTapsLeaveFiveBarriersStandingAndTheOldestShrinks) {
    Play(0);
    for (int i = 0; i < 6; ++i) controller->NewBarrier(Platform() + Vector2(-3.0f + float(i), 2));
    EXPECT_EQ(controller->activeBarriers.size(), 5u);
    ASSERT_EQ(controller->scalingOutBarriers.size(), 1u);
    EXPECT_NEAR(controller->scalingOutBarriers[0]->transform().position().x, Platform().x - 3, 1e-4f)
        << "the first one";
    // 40 frames are about 0.67 s: long enough for the first barrier to finish shrinking, too short
    // for the others to use up their second of standing.
    game.Step(40);
    EXPECT_TRUE(controller->scalingOutBarriers.empty());
    EXPECT_EQ(controller->inactiveBarriers.size(), 1u) << "back for the next tap";
}

TEST_F(StupidFishRules, NewBarriersComeFromEveryTemplateAndNoTemplateRaisesNone) {
    Play(0);
    engine::Templates::Register("StupidFishRules.OtherBarrier",
                                [](engine::GameObject& root) { root.AddComponent<GroundBarrier>(); });
    controller->groundBarrierPrefabs = {StupidFishGame::barrierTemplate, "StupidFishRules.OtherBarrier"};
    // The limit is raised well above 40 so that no barrier is retired and reused during the draws,
    // and each call has to pick a template.
    controller->maxBarriers = 1000;
    std::set<std::string> names;
    // If both templates are equally likely, 40 draws miss one of them about twice in 10^12 runs,
    // so the test is random but practically steady.
    for (int i = 0; i < 40; ++i)
        if (GroundBarrier* b = controller->NewBarrier(Platform())) names.insert(b->gameObject().name());
    EXPECT_EQ(names.size(), 2u) << "the last template is drawn too";
    controller->groundBarrierPrefabs.clear();
    // The pool is emptied along with the templates, since a retired barrier waiting there could
    // otherwise be handed out again.
    controller->inactiveBarriers.clear();
    EXPECT_EQ(controller->NewBarrier(Platform()), nullptr);
}

TEST_F(StupidFishRules, ATapOnAButtonRaisesNoBarrier) {
    Play(0);
    engine::GameObject& button =
        engine::GameObject::Create("MenuButton", &controller->scoreText->transform());
    // The button fills its parent and carries an image, so that there is an area for the tap to
    // hit.
    engine::ui::Fill(button);
    button.AddComponent<engine::ui::Image>();
    game.Step(1);
    const engine::Rect rect =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(button));
    controller->HandleTouch(rect.center(), 0);
    EXPECT_TRUE(controller->activeBarriers.empty());

    // HandleTouch takes screen pixels, so the platform's world position is projected first. This
    // second tap is the control: it shows that the first was stopped by the button and not by taps
    // being ignored altogether.
    const Vector3 pixel = manager->camera->WorldToScreenPoint(Vector3(Platform(), 0));
    controller->HandleTouch(Vector2(pixel.x, pixel.y), 0);
    EXPECT_EQ(controller->activeBarriers.size(), 1u) << "the same tap off the button raises one";
}

}  // namespace
