// Dovora Rarezava's rules: the settings reply, the end message, and, on the game's own scene, the
// waves of insects, taps on overlapping insects and on the menu, the lives, the coin schedule, the
// swap of fields, a decoration child, the fallback spots and a refit of the field to a new view.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_field.h"
#include "activities/minigames/insectsquasher/insect_squasher_game_manager.h"
#include "activities/minigames/insectsquasher/insect_squasher_scene.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "activities/toys/wildlife/insect_item.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine_test/headless_engine.h"

namespace {

using InsectSquasherGame::InsectSquasherController;
using InsectSquasherGame::InsectSquasherField;
using Settings = InsectSquasherController::InsectSquasherSettings;
using State = InsectSquasherController::GameState;
using engine::Vector2;
using engine::Vector3;

// ---- Settings and messages

nlohmann::json FullReply() {
    // The list becomes a JSON object because each entry is a pair that starts with text, while a
    // pair of numbers such as {2, 3} stays an array. The values differ from the defaults wherever
    // a test tells them apart: level 1's first coin starts at 2 instead of 2.25, coinValue is 3
    // instead of 1 and maxCoins 50 instead of 200. Each call builds a fresh copy, so a test may
    // spoil one key freely.
    return {{"settingsVersion", 2},
            {"level0FirstCoin", {2, 3}},
            {"level0StartCoin", {1, 2}},
            {"level0EndCoin", {0.5, 1}},
            {"level0EndCoinTime", 30},
            {"level1FirstCoin", {2, 2.5}},
            {"level1StartCoin", {1, 1.5}},
            {"level1EndCoin", {0.5, 0.6}},
            {"level1EndCoinTime", 25},
            {"level2FirstCoin", {0.5, 0.6}},
            {"level2StartCoin", {0.4, 0.5}},
            {"level2EndCoin", {0.2, 0.3}},
            {"level2EndCoinTime", 0},
            {"coinValue", 3},
            {"maxCoins", 50}};
}

// Reads a record that no reply has touched. The next test leans on these defaults to tell an
// unread member from a read one, so a changed default has to be changed there too (2.25, 1 and
// 200).
TEST(InsectSquasherSettings, TheDefaultsAreTheShippedCoinSchedule) {
    const Settings s;
    EXPECT_EQ(s.settingsVersion, 0);
    EXPECT_EQ(s.versionCode, 1);
    // The first four members are copied from the record and the last four are what it should hold.
    // Ranges fill both halves in the order first, start, end, and a swapped pair would still
    // compile, so keep that order in every row.
    struct Case {
        Range::FloatRange first, start, end;
        float endTime;
        Range::FloatRange wantFirst, wantStart, wantEnd;
        float wantTime;
    };
    const Case cases[] = {
        {s.level0FirstCoin,
         s.level0StartCoin,
         s.level0EndCoin,
         s.level0EndCoinTime,
         {3, 4},
         {1.5f, 2.25f},
         {1, 2},
         45},
        {s.level1FirstCoin,
         s.level1StartCoin,
         s.level1EndCoin,
         s.level1EndCoinTime,
         {2.25f, 3.25f},
         {0.9f, 1.1f},
         {0.8f, 0.9f},
         35},
        {s.level2FirstCoin,
         s.level2StartCoin,
         s.level2EndCoin,
         s.level2EndCoinTime,
         {1, 1.3f},
         {0.7f, 0.8f},
         {0.3f, 0.4f},
         20},
    };
    // Both ends of a range are compared on their own, so a range stored the wrong way round fails
    // as well.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.first.a, c.wantFirst.a);
        EXPECT_FLOAT_EQ(c.first.b, c.wantFirst.b);
        EXPECT_FLOAT_EQ(c.start.a, c.wantStart.a);
        EXPECT_FLOAT_EQ(c.start.b, c.wantStart.b);
        EXPECT_FLOAT_EQ(c.end.a, c.wantEnd.a);
        EXPECT_FLOAT_EQ(c.end.b, c.wantEnd.b);
        EXPECT_FLOAT_EQ(c.endTime, c.wantTime);
    }
    EXPECT_EQ(s.coinValue, 1);
    EXPECT_EQ(s.maxCoins, 200);
}

TEST(InsectSquasherSettings, AReplyIsReadInOrderAndStopsAtTheFirstUnusableKey) {
    Settings read;
    ASSERT_TRUE(read.ProcessData(FullReply()));
    EXPECT_EQ(read.settingsVersion, 2);
    // Level 2's defaults here are 1 and an end time of 20, so 0.5 and 0 can only have come from
    // the reply.
    EXPECT_FLOAT_EQ(read.level2FirstCoin.a, 0.5f);
    EXPECT_FLOAT_EQ(read.level2EndCoinTime, 0) << "an end time of 0 is allowed: the end gaps at once";
    EXPECT_EQ(read.coinValue, 3);
    EXPECT_EQ(read.maxCoins, 50);

    // One key of a full reply is spoilt per row, with the state the record should be left in.
    struct Case {
        const char* what;
        const char* key;
        nlohmann::json value;
        // Whether level 1's first coin and the coin value were read before the refusal.
        bool level1Read, coinValueRead;
    };
    // The two flags follow from where the spoilt key stands in the reading order. A bad
    // level1EndCoinTime comes after level 1's first coin and before the coin value, giving true
    // and false; level 0's end gap comes before both, giving false and false.
    const Case cases[] = {
        {"level 1's first coin missing", "level1FirstCoin", nullptr, false, false},
        {"level 2's start a single number", "level2StartCoin", 0.5, true, false},
        {"level 0's end gap of zero", "level0EndCoin", {0, 0}, false, false},
        {"level 2's end gap negative", "level2EndCoin", {-1, 0.3}, true, false},
        {"level 1's end time negative", "level1EndCoinTime", -5, true, false},
        {"level 1's end time not a number", "level1EndCoinTime", "soon", true, false},
        {"the coin value negative", "coinValue", -1, true, false},
        {"the coin value a fraction", "coinValue", 1.5, true, false},
        {"maxCoins missing", "maxCoins", nullptr, true, true},
    };
    for (const Case& c : cases) {
        nlohmann::json reply = FullReply();
        // A null value in the table stands for a missing key, so the key is erased. Storing the
        // null would test a key that is present with the wrong type.
        if (c.value.is_null())
            reply.erase(c.key);
        else
            reply[c.key] = c.value;
        // A new record for each row, so that nothing read in the row before can pass for a value
        // of this one.
        Settings s;
        EXPECT_FALSE(s.ProcessData(reply)) << c.what;
        // A refusal does not undo what was read before it: the member holds the reply's 2 if the
        // reading got that far and the default 2.25 if not.
        EXPECT_FLOAT_EQ(s.level1FirstCoin.a, c.level1Read ? 2.0f : 2.25f) << c.what;
        EXPECT_EQ(s.coinValue, c.coinValueRead ? 3 : 1) << c.what;
        // maxCoins is read after the coin value and is itself the missing key in the last row, so
        // it keeps its default in every row.
        EXPECT_EQ(s.maxCoins, 200) << c.what;
    }
}

TEST(InsectSquasherMessages, ATieIsMissedByOnePointAndANewRecordHasNoMessage) {
    // The first placeholder is the number with thousands separators, the second the plural ending,
    // which is empty for 1 and "s" otherwise.
    const std::string format = "You missed a new record by {0:N0} point{1}!";
    struct Case {
        int record, score;
        const char* message;
    };
    // The number shown is the record minus the score plus one, since a record has to be beaten and
    // not just met: 5 against 2 gives 4, 5 against 5 gives 1, and 1200 against 0 gives 1,201. A
    // score of 6 beats 5 and leaves the text empty.
    const Case cases[] = {
        {5, 5, "You missed a new record by 1 point!"},
        {5, 2, "You missed a new record by 4 points!"},
        {0, 0, "You missed a new record by 1 point!"},
        {1200, 0, "You missed a new record by 1,201 points!"},
        {5, 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsectSquasherController::MissedRecordMessage(format, c.record, c.score), c.message)
            << c.record << " against " << c.score;
}

// ---- On the game's scene

class InsectSquasherRules : public ::testing::Test {
protected:
    // Preferences, the offline flag and the layers are set before the scene loads, so its objects
    // come up with them in place. Two frames pass before the controller is looked for. If an
    // ASSERT fails here, the test body is skipped but TearDown still runs.
    void SetUp() override {
        engine::Preferences::ResetForTests();
        BrickClientManager::offline = true;
        GlobalLayers::SetUpProjectLayers();
        InsectSquasherGame::RegisterScene("InsectSquasherRules");
        ASSERT_TRUE(engine::SceneManager::LoadScene("InsectSquasherRules", engine::LoadSceneMode::Additive));
        game.Step(2);
        for (auto* c : engine::GameObject::FindObjectsOfType<InsectSquasherController>()) controller = c;
        ASSERT_NE(controller, nullptr);
        manager = controller->Manager();
        ASSERT_NE(manager, nullptr);
    }
    // The scene goes first and gets two frames to be torn down, then the saves still pending are
    // written out. The offline flag is static and outlives the test, so it is put back last, after
    // the flush.
    void TearDown() override {
        engine::SceneManager::UnloadScene("InsectSquasherRules");
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
    }
    // From the restart through the field swap and the countdown into play.
    void Play(int level) {
        // Set before the restart, because the assertion below expects the round to go straight to
        // the field swap.
        manager->SetHasSeenTutorial(true);
        controller->RestartGame(level);
        ASSERT_EQ(controller->gameState, State::ScaleBeforeCountDown);
        // The limit of 600 frames, about ten seconds, turns a round that gets stuck into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 600 && controller->gameState != State::Playing; ++i) game.Step(1);
        ASSERT_EQ(controller->gameState, State::Playing);
        // The level button's press hides the home screen; here the round starts from code.
        for (auto* home : engine::GameObject::FindObjectsOfType<MiniGame::MiniGameHomeScreen>())
            home->gameObject().SetActive(false);
    }
    InsectSquasherField& Field(int level) { return *manager->GetInsectSquasherLevelInfo(level)->field; }
    engine::Camera& Camera() { return *manager->camera; }

    engine_test::HeadlessEngine game;
    // Both pointers are borrowed from the scene and hold only until TearDown unloads it.
    InsectSquasherController* controller = nullptr;
    InsectSquasherGame::InsectSquasherGameManager* manager = nullptr;
};

TEST_F(InsectSquasherRules, WithNoTapTheEasyWavesArriveAtTheirTimesAndTheFifthEndsTheRound) {
    Play(0);
    // Arrival times in seconds of play, each seen within a frame.
    const double arrivals[] = {0, 1, 1.95, 2.85, 3.7};
    // The gaps between the expected arrivals shrink by 0.05 s a wave: 1, 0.95, 0.9 and 0.85.
    std::vector<double> seen;
    // The first insect may already be out when Play returns. No rise in the count would show it
    // inside the loop, so it is recorded here.
    size_t alive = controller->aliveInsects.size();
    if (alive > 0) seen.push_back(controller->elapsed);
    for (int i = 0; i < 600 && controller->gameState == State::Playing; ++i) {
        game.Step(1);
        // Nothing is squashed in this test, so a rise in the count from one frame to the next
        // marks a wave.
        if (controller->aliveInsects.size() > alive) seen.push_back(controller->elapsed);
        alive = controller->aliveInsects.size();
    }
    // Checked with ASSERT because the loop below uses the index of one list in the other.
    ASSERT_EQ(seen.size(), std::size(arrivals));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], arrivals[i], 1.0 / 60 + 1e-6) << "wave " << i;
    EXPECT_EQ(controller->gameState, State::GameEnded);
    EXPECT_EQ(controller->LivesRemaining(), 0);
    auto* end = manager->endScreen.get();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->gameObject().activeInHierarchy());
    EXPECT_EQ(end->score, 0);
}

TEST_F(InsectSquasherRules, ATapOnTwoOverlappingInsectsSquashesBothAndScoresTwo) {
    Play(0);
    // At 1.1 s the second insect, due at 1 s, is out and the third, due at 1.95 s, is not, which
    // gives exactly two.
    game.Advance(1.1);
    ASSERT_EQ(controller->aliveInsects.size(), 2u);
    // A tap in the middle of the view, both insects under it.
    const Vector2 tap(float(engine::Screen::width()) / 2, float(engine::Screen::height()) / 2);
    // The 10 is a depth in front of the camera. Only x and y of the result are used, and z is set
    // to 0 for the insects.
    const Vector3 world = Camera().ScreenToWorldPoint(Vector3(tap, 10));
    const Vector3 spot(world.x, world.y, 0);
    for (const auto& ref : controller->aliveInsects) ref->transform().setPosition(spot);
    // HandleTouch follows without a frame in between, so the colliders have to be brought to the
    // moved transforms by hand.
    engine::Physics2D::SyncTransforms();
    // Taken before the tap, which empties aliveInsects.
    InsectItem* first = controller->aliveInsects[0].get();
    InsectItem* second = controller->aliveInsects[1].get();
    controller->HandleTouch(tap);
    EXPECT_EQ(controller->CurrentScore(), 2);
    EXPECT_TRUE(controller->aliveInsects.empty());
    EXPECT_EQ(controller->deadInsects.size(), 2u);
    EXPECT_TRUE(first->IsDead());
    EXPECT_TRUE(second->IsDead());
    // Half a second later they shrink away and go back to the pool for the next waves.
    game.Advance(1.5);
    EXPECT_TRUE(controller->deadInsects.empty());
    // Play has run on from 1.1 s to about 2.6 s, past the time of another wave, which may have
    // taken an insect back out of the pool. Pool and living insects are therefore counted
    // together.
    EXPECT_GE(controller->insectPool.size() + controller->aliveInsects.size(), 2u);
}

TEST_F(InsectSquasherRules, ATapOnTheMenuButtonSquashesNothing) {
    Play(0);
    MiniGame::MiniGameMenu* menu = controller->menu.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(controller->aliveInsects.size(), 1u);
    InsectItem* insect = controller->aliveInsects[0].get();
    // The rectangle is in screen pixels, the same space HandleTouch takes its point in, so the tap
    // can be aimed at the button's centre.
    const engine::Rect button = engine::ui::RectTransformUtility::ScreenRect(
        engine::ui::RectTransform::Of(menu->expandButton->gameObject()));
    const Vector2 tap(button.x + button.width / 2, button.y + button.height / 2);
    const Vector3 under = Camera().ScreenToWorldPoint(Vector3(tap, 10));
    // The insect is put right under the button. Without that, a score of 0 would not show that the
    // menu took the tap.
    insect->transform().setPosition(Vector3(under.x, under.y, 0));
    engine::Physics2D::SyncTransforms();
    controller->HandleTouch(tap);
    EXPECT_EQ(controller->CurrentScore(), 0);
    EXPECT_FALSE(insect->IsDead());
    // The same spot away from the menu is an insect's.
    menu->gameObject().SetActive(false);
    insect->transform().setPosition(Vector3(under.x, under.y, 0));
    engine::Physics2D::SyncTransforms();
    controller->HandleTouch(tap);
    // The counterpart to the first half: the same point scores once the menu is hidden, so the
    // earlier 0 came from the menu and not from a tap that missed.
    EXPECT_EQ(controller->CurrentScore(), 1);
}

TEST_F(InsectSquasherRules, MoreInsectsThanTheLevelAllowsShowNoLivesNeverFewer) {
    Play(2);
    InsectSquasherGame::InsectSquasherLevelInfo* hard = manager->GetInsectSquasherLevelInfo(2);
    ASSERT_NE(hard, nullptr);
    // Waves of two step over an odd limit: the count goes from 2 to 4 and never equals 3. The
    // round must end on reaching or passing the limit, and 3 minus 4 must show as 0 lives and not
    // as -1.
    hard->maxInsects = 3;
    for (int i = 0; i < 600 && controller->gameState == State::Playing; ++i) game.Step(1);
    EXPECT_EQ(controller->gameState, State::GameEnded);
    EXPECT_EQ(controller->aliveInsects.size(), 4u) << "two insects a wave";
    EXPECT_EQ(controller->LivesRemaining(), 0);
    // One more frame lets the life markers follow the last count.
    game.Step(1);
    EXPECT_TRUE(controller->lifeMarkers.empty());
}

TEST_F(InsectSquasherRules, TheFirstCoinOfLevelTwoComesOneToOnePointThreeSecondsIntoPlay) {
    Play(2);
    EXPECT_TRUE(controller->activeCoinItems.empty());
    // The limit of 200 frames is about 3.3 s, well past the latest coin. The inner loop walks a
    // copy of the list because squashing takes insects out of aliveInsects.
    for (int i = 0; i < 200 && controller->activeCoinItems.empty(); ++i) {
        // Squashed insects keep the round going.
        for (const auto& ref : std::vector<engine::Ref<InsectItem>>(controller->aliveInsects))
            controller->SquashInsect(ref.get(), true);
        game.Step(1);
    }
    ASSERT_EQ(controller->activeCoinItems.size(), 1u);
    EXPECT_GE(controller->elapsed, 1.0);
    // The default range for level 2's first coin is 1 to 1.3 s. The coin is seen only at the end
    // of a frame, hence the extra frame and the small allowance for rounding.
    EXPECT_LE(controller->elapsed, 1.3 + 1.0 / 60 + 1e-6);
}

TEST_F(InsectSquasherRules, TheSwapWaitsForTheSlowestFieldAndRebuildsTheLevelsField) {
    // A swap interrupted: two fields are up at once, and both shrink before the countdown.
    Field(1).StartField();
    game.Step(60);
    // One snail of the medium field shrinks slowly: the swap waits for it.
    SnailItem* slow = nullptr;
    for (const InsectSquasherField::FieldItem& item : Field(1).fieldItems)
        if (auto* snail = item.object->GetComponent<SnailItem>()) slow = snail;
    ASSERT_NE(slow, nullptr);
    // Slow enough that this snail is still shrinking after the frame and the full second stepped
    // below, when the other field is done.
    slow->scaleOutSpeed = 1;
    manager->SetHasSeenTutorial(true);
    controller->RestartGame(0);
    game.Step(1);
    EXPECT_FALSE(Field(0).FinishedScalingOut());
    EXPECT_FALSE(Field(1).FinishedScalingOut());
    game.Advance(1);
    EXPECT_FALSE(Field(0).gameObject().activeSelf()) << "the quick field is done and gone";
    EXPECT_TRUE(Field(1).gameObject().activeSelf());
    EXPECT_EQ(controller->gameState, State::ScaleBeforeCountDown);
    // Stops on the first frame that leaves the swap, so the countdown is caught before it runs on
    // into play.
    for (int i = 0; i < 600 && controller->gameState == State::ScaleBeforeCountDown; ++i) game.Step(1);
    EXPECT_EQ(controller->gameState, State::CountDown);
    EXPECT_FALSE(Field(1).gameObject().activeSelf());
    EXPECT_TRUE(Field(0).gameObject().activeSelf());
    // The rebuilt field's snails are back, awake and at their designed places.
    for (const InsectSquasherField::FieldItem& item : Field(0).fieldItems) {
        ASSERT_NE(item.object.get(), nullptr);
        EXPECT_TRUE(item.object->activeSelf()) << item.object->name();
        // The designed places are stored relative to the field, so the snail's world position is
        // turned into the field's own space before comparing.
        const Vector3 at = Field(0).transform().InverseTransformPoint(item.object->transform().position());
        EXPECT_NEAR(at.x, item.initialPosition.x, 0.01f) << item.object->name();
        EXPECT_NEAR(at.y, item.initialPosition.y, 0.01f) << item.object->name();
    }
}

TEST_F(InsectSquasherRules, ADecorationChildNeverShrinksAndTheFieldStillFinishes) {
    InsectSquasherField& field = Field(0);
    ASSERT_TRUE(field.gameObject().activeSelf());
    const auto decoration = std::find_if(field.fieldItems.begin(), field.fieldItems.end(),
                                         [](const auto& item) { return !item.playgroundItem.get(); });
    ASSERT_NE(decoration, field.fieldItems.end()) << "the pebbles are no playground items";
    const Vector3 scale = decoration->object->transform().localScale();
    // An item that cannot shrink counts as finished even before EndField. If it did not, the field
    // would wait for it and stay up.
    EXPECT_TRUE(decoration->FinishedScalingOut());
    field.EndField();
    for (int i = 0; i < 300 && field.gameObject().activeSelf(); ++i) game.Step(1);
    EXPECT_FALSE(field.gameObject().activeSelf());
    // Compared exactly, since the scale must not have been touched at all.
    EXPECT_EQ(decoration->object->transform().localScale(), scale);
}

TEST_F(InsectSquasherRules, FallbackSpotsAreUsedInTheirOrderAndWrapAround) {
    InsectSquasherField& field = Field(1);
    ASSERT_EQ(field.fallbackPositions.size(), 4u);
    // Each call to GetFallbackPosition moves on to the next spot, so it is called once per check.
    // The fifth of the eight calls must give the first of the four spots again.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < field.fallbackPositions.size(); ++i) {
            const Vector3 spot = field.fallbackPositions[i]->position();
            EXPECT_EQ(field.GetFallbackPosition(), spot) << "round " << round << " spot " << i;
        }
}

TEST_F(InsectSquasherRules, ABannerChangeRefitsTheFieldAndWallsWithoutARestart) {
    Play(0);
    const int score = 0;
    const float before = Camera().orthographicSize;
    const float bottomBefore = controller->bottomWallCollider->transform().position().y;
    // A banner shown: the layout gives the field's marked rectangle less of the view, and the
    // manager reports the change of the camera.
    engine::ui::RectTransform& marked = *controller->innerFieldTargetPosition;
    // The anchors are fractions of the parent: the rectangle now covers 80% of its width, from 0.1
    // to 0.9, and 66% of its height, from 0.04 to 0.7.
    marked.setAnchorMin({0.1f, 0.04f});
    marked.setAnchorMax({0.9f, 0.7f});
    // Called directly with no frame stepped, so whatever changes below comes from the refit and
    // not from play going on.
    controller->GameCameraChanged(&Camera());
    EXPECT_EQ(controller->gameState, State::Playing);
    EXPECT_EQ(controller->CurrentScore(), score);
    EXPECT_NE(Camera().orthographicSize, before);
    EXPECT_NE(controller->bottomWallCollider->transform().position().y, bottomBefore);
    // The field's boundary still spans the marked rectangle's width, and the walls close it.
    const engine::Bounds area = controller->innerFieldBounds;
    const engine::Bounds2D box = Field(0).boundaries->bounds();
    EXPECT_NEAR(box.size().x, area.size().x, 0.05f);
    // Walls touch the area with their inner faces: the left wall's right edge lies on the area's
    // left side, and the top wall's lower edge on its upper side.
    EXPECT_NEAR(controller->leftWallCollider->bounds().max.x, area.min().x, 0.05f);
    EXPECT_NEAR(controller->topWallCollider->bounds().min.y, area.max().y, 0.05f);
    // Once fitted, a second fit changes nothing.
    const float fitted = Camera().orthographicSize;
    // The fit must not build on its own last result, or the view would creep a little with every
    // report. The tolerance is a ten-thousandth of the camera's size.
    controller->GameCameraChanged(&Camera());
    EXPECT_NEAR(Camera().orthographicSize, fitted, fitted * 1e-4f);
}

}  // namespace
