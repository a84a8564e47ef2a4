// Doduvavere's rules on its own scene, loaded alone in a headless engine: the board's fitting,
// the schedules, the formations, the items' hits, the touch slots, the labels and the settings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/doduvavere/doduvavere_animal_items.h"
#include "activities/minigames/doduvavere/doduvavere_ball.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_creation_sequence.h"
#include "activities/minigames/doduvavere/doduvavere_explosion.h"
#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "activities/minigames/doduvavere/doduvavere_game_manager.h"
#include "activities/minigames/doduvavere/doduvavere_laser.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/screen.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test/headless_engine.h"

namespace {

using DoduvavereGame::DoduvavereController;
using DoduvavereGame::DoduvavereCreationSequence;
using DoduvavereGame::DoduvavereGameItem;
using ItemType = DoduvavereController::ItemType;

// Loads the game's scene for each fixture test and drives its controller directly, by setting
// state, creating items, sending touches and stepping frames, then reads the results from its
// public fields. Each test gets a fresh fixture, so changed settings, scores and items are not
// meant to carry over. The creation sequence, the record message and the settings need no scene
// and are tested without the fixture. Much of the checking relies on the item pools, reached by
// type through GameItems, whose activeItems lists show what was created.
class DoduvavereBoard : public engine_test::EngineTest {
protected:
    // The resolution and the camera manager come before the scene, so both are there when its
    // objects start. Additive loading leaves the Cameras object in place. A fatal failure here
    // keeps the test body from running, so the tests use controller without a null check.
    void SetUp() override {
        engine::Screen::SetResolution(720, 1280);
        engine::GameObject::Create("Cameras").AddComponent<CameraManager>();
        DoduvavereGame::RegisterScene();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Doduvavere", engine::LoadSceneMode::Additive));
        game.Step(2);
        auto found = engine::GameObject::FindObjectsOfType<DoduvavereController>();
        ASSERT_EQ(found.size(), 1u);
        controller = found[0];
    }
    // The resolution is static state that outlives the fixture, so it is put back for the tests
    // that follow.
    void TearDown() override { engine::Screen::Reset(); }

    // Drops the collider's depth, so that items made here stand at z 0.
    engine::Vector3 BoardCentre() const {
        const engine::Vector3 centre = controller->groundCollider->transform().position();
        return {centre.x, centre.y, 0};
    }
    int Active(ItemType type) { return int(controller->GameItems(type)->activeItems.size()); }

    DoduvavereController* controller = nullptr;
};

TEST_F(DoduvavereBoard, TheBoardIsFittedFiftyTallWithWallsAroundItAndTheSameTheSecondTime) {
    const engine::Bounds2D board = controller->groundBoxCollider()->bounds();
    EXPECT_NEAR(board.size().y, 50.0f, 0.05f);
    EXPECT_NEAR(controller->deathLine, board.min.y, 0.05f);
    // Board height of 50 plus 40; the top wall below is likewise at least 40 wider than the board.
    EXPECT_GE(controller->leftWall->bounds().size().y, 90.0f);
    EXPECT_GE(controller->rightWall->bounds().size().y, 90.0f);
    EXPECT_GE(controller->topWall->bounds().size().x, board.size().x + 40 - 0.05f);
    EXPECT_NEAR(controller->topWall->bounds().center().y, board.max.y + 10, 0.05f) << "on the upper edge";

    const engine::Vector3 scale = controller->groundCollider->transform().localScale();
    const float orthographic = controller->gameManager()->camera->orthographicSize;
    const float death = controller->deathLine;
    // The fitting must give the same result when run on a board already fitted. One that scaled
    // from the current size without allowing for the first pass would show up here as a changed
    // scale, camera size or death line.
    controller->SetupCamera();
    // The same within the float steps of the board's far-away world.
    const engine::Vector3 again = controller->groundCollider->transform().localScale();
    // The tolerance grows with the scale, and the small constant keeps it above zero for an axis
    // whose scale is 0.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(again[axis], scale[axis], 1e-4f * scale[axis] + 1e-6f);
    EXPECT_NEAR(controller->gameManager()->camera->orthographicSize, orthographic, 1e-4f * orthographic);
    EXPECT_NEAR(controller->deathLine, death, 0.01f);
}

TEST_F(DoduvavereBoard, ABoardOfZeroSizeLeavesTheLayoutAsItWas) {
    auto* box = controller->groundBoxCollider();
    const engine::Vector3 scale = box->transform().localScale();
    // A flat board has a height of 0, and fitting it to 50 would mean dividing by that height.
    // SetupCamera is expected to leave both the death line and the camera size alone.
    box->transform().setLocalScale({0, 0, 1});
    const float death = controller->deathLine;
    const float orthographic = controller->gameManager()->camera->orthographicSize;
    controller->SetupCamera();
    EXPECT_FLOAT_EQ(controller->deathLine, death);
    EXPECT_FLOAT_EQ(controller->gameManager()->camera->orthographicSize, orthographic);
    box->transform().setLocalScale(scale);
}

TEST(DoduvavereSequence, TheSeparationMovesWithTheItemsMadeAndNeverBelowItsFinalValue) {
    struct Case {
        const char* what;
        float initial, final, duration;
        std::vector<float> times;
    };
    // The separation moves in a straight line from initial to final over duration items, counted
    // by items made and not by seconds. From 7 to 1.5 over 180 each item takes off 0.0306, so the
    // gaps are 7, 6.969 and 6.939 and the items fall due at 7, 13.969 and 20.908. In the laser
    // case the final value 15 is the lower bound, so the initial 7 is never used. A final value of
    // 0 keeps the initial separation.
    const Case cases[] = {
        {"initial 8, final 0: a steady 8 s", 8, 0, 0, {8, 16, 24, 32}},
        {"duration 0: the final value from the first", 7, 3, 0, {3, 6, 9, 12}},
        {"the laser sources of level 0: 15 s apart", 7, 15, 120, {15, 30, 45, 60}},
        {"from 7 towards 1.5 over 180 items",
         7,
         1.5f,
         180,
         {7, 7 + (7 - 5.5f / 180), 7 + (7 - 5.5f / 180) + (7 - 2 * 5.5f / 180)}},
        {"a separation of 0 is taken as 1 s", 0, 0, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The null controller and ItemType::None let the timing run without a scene; the created
        // count still goes up.
        DoduvavereCreationSequence sequence(nullptr, c.initial, c.final, c.duration, 0, {ItemType::None});
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_NEAR(sequence.NextCreationTime(0), c.times[i], 1e-3f) << c.what << ", item " << i;
            // A due time counts as reached at that very moment, so each update makes exactly one
            // item and the next is scheduled from there.
            sequence.Update(double(c.times[i]));
            EXPECT_EQ(sequence.itemsCreated(), int(i) + 1) << c.what;
        }
    }
}

TEST(DoduvavereSequence, AHeadStartMakesTheItemsDueAtOnceAndALongFrameCatchesUpTwentyAFrame) {
    // The fifth number is the head start. With 7 s of it, the item due at 7 s is already due at
    // time 0.
    DoduvavereCreationSequence headStart(nullptr, 7, 1.5f, 180, 7, {ItemType::None});
    headStart.Update(0);
    EXPECT_EQ(headStart.itemsCreated(), 1) << "the item at 7 s comes in the countdown's first frame";

    DoduvavereCreationSequence fast(nullptr, 0.01f, 0.01f, 0, 0, {ItemType::None});
    // At 0.01 s apart, about 10,000 items are due by 100 s. One update makes 20 of them and the
    // remainder stays due, so a second update at the same time makes 20 more.
    fast.Update(100);
    EXPECT_EQ(fast.itemsCreated(), 20);
    fast.Update(100);
    EXPECT_EQ(fast.itemsCreated(), 40);
}

TEST_F(DoduvavereBoard, TheCoinDueWhenTheRoundReachesItsCoinCapStillComesAndNoneAfterIt) {
    controller->settings.maxCoins = 1;
    // The ranges are for the first delay, the starting gap and the final gap, followed by the time
    // at which the final gap is reached. Equal ends take the chance out of each range.
    DoduvavereGame::DoduvavereCoinSequence coins(controller, {2, 2}, {3, 3}, {1, 1}, 0);
    coins.Reset();
    EXPECT_FLOAT_EQ(coins.NextCreationTime(0), 2) << "the first coin's delay";
    coins.Update(2);
    // The coin at 2 s is followed by a gap of 1, from the final range. The starting range would
    // have put the next one at 5.
    EXPECT_FLOAT_EQ(coins.NextCreationTime(2), 3) << "an end time of 0 uses the end range at once";
    // Reaches the cap by hand after the second coin has been scheduled. That coin is still made at
    // 3 s, and the next due time then becomes infinity, which no later update can reach.
    controller->coins = 1;
    coins.Update(3);
    EXPECT_EQ(coins.itemsCreated(), 2) << "the coin already due";
    EXPECT_EQ(coins.NextCreationTime(3), std::numeric_limits<float>::infinity());
    coins.Update(1e6);
    EXPECT_EQ(coins.itemsCreated(), 2);
    EXPECT_EQ(Active(ItemType::Coin), 2);
}

TEST_F(DoduvavereBoard, AThreeRowGridIsACheckerboardStartingWithACookie) {
    controller->CreateGrid(3, 6);
    std::vector<std::vector<ItemType>> rows(3, std::vector<ItemType>(6, ItemType::None));
    // Cookies and apples sit in separate pools, so the grid is put together again from each item's
    // own row and column. Cells whose row and column add up to an even number hold cookies: 2 + 0
    // does, 2 + 5 does not.
    for (ItemType type : {ItemType::Cookie, ItemType::Apple})
        for (const auto& held : controller->GameItems(type)->activeItems)
            rows[size_t(held.get()->row)][size_t(held.get()->column)] = type;
    EXPECT_EQ(rows[0][0], ItemType::Cookie);
    EXPECT_EQ(rows[0][1], ItemType::Apple);
    EXPECT_EQ(rows[1][0], ItemType::Apple);
    EXPECT_EQ(rows[2][0], ItemType::Cookie);
    EXPECT_EQ(rows[2][5], ItemType::Apple);
}

TEST_F(DoduvavereBoard, EdgeLaunchesStandAtTheEndsOfTheirLineAndPushByTheirItemsPlace) {
    const engine::Bounds box = controller->topStartBounds;
    // One snail is launched straight down with no push, so its position shows the placing alone:
    // 10 units in from the left end of the line.
    controller->CreateEdgeLaunch(controller->snailsCreationOrder, 0, 1, box, true, {0, -1, 0}, 0, 0);
    ASSERT_EQ(Active(ItemType::Snail), 1);
    const engine::Vector3 single =
        controller->GameItems(ItemType::Snail)->activeItems[0].get()->transform().position();
    EXPECT_NEAR(single.x, box.min().x + 10, 0.01f) << "a single item at the left end, not the centre";

    // The second top launch of a sequence pushes its leftmost item with 1000, its rightmost with 500.
    controller->CreateTopEdgeLaunch(1);
    // Collects just cookies and apples, which leaves out the snail launched above.
    std::vector<DoduvavereGameItem*> row;
    for (ItemType type : {ItemType::Cookie, ItemType::Apple})
        for (const auto& held : controller->GameItems(type)->activeItems) row.push_back(held.get());
    ASSERT_EQ(row.size(), 8u);
    // The push becomes a velocity in the physics step, so the speeds can be read after this frame.
    game.Step(1);
    float leftX = 1e9f, rightX = -1e9f, leftSpeed = 0, rightSpeed = 0;
    for (DoduvavereGameItem* item : row) {
        const float x = item->transform().position().x;
        // The row is pushed downwards, so the sign is turned to make the speeds positive.
        const float speed = -item->rb->velocity().y;
        // The ends are found by position because the pools do not list the row from left to right.
        if (x < leftX) leftX = x, leftSpeed = speed;
        if (x > rightX) rightX = x, rightSpeed = speed;
    }
    // Equal masses pushed for the same time get speeds in the ratio of their pushes, 1000 / 500 =
    // 2. The tolerance leaves room for whatever else acts on the items during the frame.
    EXPECT_NEAR(leftSpeed / rightSpeed, 2.0f, 0.1f) << "1000 against 500";
}

TEST_F(DoduvavereBoard, HitsCountDownToTheDestroyingOneAndOnlyALaserBeatsAnUnbreakableItem) {
    controller->StartState(DoduvavereController::GameState::Playing);
    struct Case {
        int hitsToDestroy;
        int ballHitsUntilDying;  // 0: never by balls
    };
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 0}}) {
        DoduvavereGameItem* item =
            controller->CreateItem(ItemType::Cookie, 0, BoardCentre(), engine::Quaternion(1, 0, 0, 0));
        ASSERT_NE(item, nullptr);
        item->hitsToDestroy = c.hitsToDestroy;
        // Regenerate comes after the new hit count, so that the item starts the case with that
        // much health.
        item->Regenerate();
        // The score runs on through the cases, so each one is measured from its own start.
        const int before = controller->CurrentScore();
        // Four hits are one more than the toughest breakable case needs. The hits that land on an
        // item already dying must not score again.
        for (int hit = 1; hit <= 4; ++hit) {
            item->BallHit();
            EXPECT_EQ(item->IsDying(), c.ballHitsUntilDying != 0 && hit >= c.ballHitsUntilDying)
                << c.hitsToDestroy << " hits, hit " << hit;
        }
        if (c.ballHitsUntilDying == 0) {
            item->LaserHit();
            EXPECT_TRUE(item->IsDying()) << "a laser destroys whatever the health";
        }
        EXPECT_EQ(controller->CurrentScore(), before + 1) << "scored once";
        // Put back so that an item reused from the pool does not bring this case's hit count
        // along.
        item->hitsToDestroy = 1;
    }
}

// Made paused, a fish sets off only while the round plays, a snail also during the tutorial; a
// snail crawls for a point one to three board heights below the board's centre.
TEST_F(DoduvavereBoard, TheAnimalsSetOffOnlyInTheirStatesAndSnailsHeadBelowTheBoard) {
    using State = DoduvavereController::GameState;
    struct Case {
        State state;
        bool fishSwims, snailCrawls;
    };
    const engine::Bounds2D board = controller->groundBoxCollider()->bounds();
    for (const Case& c : {Case{State::Paused, false, true}, Case{State::CountingDown, false, false},
                          Case{State::Playing, true, true}, Case{State::GameEnded, false, false}}) {
        // Written straight to the field, so the cases step through the states without the work
        // StartState does on a change.
        controller->currentState = c.state;
        auto* fish = dynamic_cast<DoduvavereGame::DoduvavereFishItem*>(
            controller->CreateItem(ItemType::Fish, 0, BoardCentre(), engine::Quaternion(1, 0, 0, 0)));
        auto* snail = dynamic_cast<DoduvavereGame::DoduvavereSnailItem*>(
            controller->CreateItem(ItemType::Snail, 0, BoardCentre(), engine::Quaternion(1, 0, 0, 0)));
        ASSERT_TRUE(fish && snail);
        ASSERT_TRUE(fish->petFish.get() && snail->snailItem.get());
        // Holds in each state, Playing included: the animals are released by the frames that
        // follow, not at creation.
        EXPECT_TRUE(fish->petFish->pauseLocomotion) << "made paused";
        EXPECT_TRUE(snail->snailItem->pauseLocomotion) << "made paused";
        // The fish may swim within the board's own box.
        EXPECT_EQ(fish->petFish->swimmableCollider.get(), controller->groundBoxCollider());
        game.Step(2);
        EXPECT_EQ(!fish->petFish->pauseLocomotion, c.fishSwims) << int(c.state);
        EXPECT_EQ(!snail->snailItem->pauseLocomotion, c.snailCrawls) << int(c.state);
    }
    controller->currentState = State::Paused;
    // The depth of the target varies from snail to snail, so twenty are sampled. Dividing by the
    // fitted board height of 50 turns the distance into board heights: a target 100 below the
    // centre gives 2.
    for (int i = 0; i < 20; ++i) {
        auto* snail = dynamic_cast<DoduvavereGame::DoduvavereSnailItem*>(
            controller->CreateItem(ItemType::MegaSnail, 0, BoardCentre(), engine::Quaternion(1, 0, 0, 0)));
        ASSERT_NE(snail, nullptr);
        const std::optional<engine::Vector3>& target = snail->snailItem->constantTargetPosition;
        ASSERT_TRUE(target.has_value());
        EXPECT_NEAR(target->x, board.center().x, 1e-3f);
        const float heights = (board.center().y - target->y) / 50.0f;
        EXPECT_GE(heights, 1.0f - 1e-3f);
        EXPECT_LE(heights, 3.0f + 1e-3f);
    }
}

TEST_F(DoduvavereBoard, AnItemThatRemovesItselfScoresNothingAndALostLaserSourceFires) {
    controller->StartState(DoduvavereController::GameState::Playing);
    DoduvavereGameItem* item =
        controller->CreateItem(ItemType::Apple, 0, BoardCentre(), engine::Quaternion(1, 0, 0, 0));
    // Without gravity the item stays on the board for the five seconds. Falling past the death
    // line would end it in another way and cost a life.
    item->rb->setGravityScale(0);
    item->autoRemoveAfterDuration = 5;
    // Regenerate starts the item's life over with the new duration in place. It is then still
    // alive at 4.9 s and going at 5.1 s.
    item->Regenerate();
    game.Advance(4.9);
    EXPECT_TRUE(item->IsAlive());
    game.Advance(0.2);
    // By now the item may be in its dying stage or already past it, and either counts as removed.
    EXPECT_TRUE(item->IsDying() || item->IsDead());
    EXPECT_EQ(controller->CurrentScore(), 0);
    EXPECT_EQ(controller->numberOfDeadItems, 0) << "no life lost";
    item->autoRemoveAfterDuration = -1;

    // Five units under the death line, so the source counts as lost as soon as it is updated. The
    // lost count was 0 until here, so the 1 below is this source's.
    const engine::Vector3 below{controller->groundCollider->transform().position().x,
                                controller->deathLine - 5, 0};
    DoduvavereGameItem* source =
        controller->CreateItem(ItemType::LaserSource, 0, below, engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(source, nullptr);
    game.Step(2);
    EXPECT_EQ(controller->numberOfDeadItems, 1) << "a life lost";
    ASSERT_EQ(Active(ItemType::Laser), 1) << "its laser fired as it died";
    // The laser starts from where the source was lost, not from the board.
    EXPECT_LT(controller->GameItems(ItemType::Laser)->activeItems[0].get()->transform().position().y,
              controller->deathLine);
}

TEST_F(DoduvavereBoard, ATouchSlotTakesDragsFromTheLowerEdgeDownAndLaunchesWithAFixedImpulse) {
    // The slots take world positions, unlike the controller's own HandleTouch further down, which
    // takes screen positions.
    const float edge = controller->GroundLowerEdge();
    const float x = controller->groundCollider->transform().position().x;
    using Phase = engine::TouchPhase;
    auto& slots = controller->userTouchInfo;
    ASSERT_EQ(slots.size(), 2u);

    EXPECT_FALSE(slots[0]->HandleTouch({x, edge + 0.5f, 0}, Phase::Began, 1)) << "above the edge";
    EXPECT_TRUE(slots[0]->HandleTouch({x, edge, 0}, Phase::Began, 1)) << "on the edge";
    EXPECT_TRUE(slots[0]->isDragging);
    EXPECT_TRUE(slots[0]->HandleTouch({x, edge - 1, 0}, Phase::Moved, 1));
    EXPECT_TRUE(slots[0]->isDragging) << "still below";
    EXPECT_TRUE(slots[0]->HandleTouch({x + 3, edge + 4, 0}, Phase::Moved, 1));
    EXPECT_FALSE(slots[0]->isDragging) << "launched in the frame of the crossing";
    ASSERT_EQ(slots[0]->ballsToLaunch.size(), 1u);
    // The direction runs from where the finger went down to where it crossed, here (3, 4) with
    // length 5, scaled to 1000: (600, 800). Measured from the last move at edge - 1 it would be
    // (3, 5) and the ratio below would fail.
    EXPECT_NEAR(glm::length(slots[0]->ballsToLaunch[0].launchForce), 1000.0f, 0.01f);
    EXPECT_NEAR(slots[0]->ballsToLaunch[0].launchForce.x / slots[0]->ballsToLaunch[0].launchForce.y,
                3.0f / 4.0f, 1e-4f);
    EXPECT_FALSE(slots[0]->HandleTouch({x, edge + 8, 0}, Phase::Moved, 1)) << "later moves do nothing";

    // A short flick and a long drag the same way give the same impulse; a lift where the finger
    // went down gives none.
    slots[0]->ballsToLaunch.clear();
    // Finger 2 moves up 0.1 and lifts while still below the edge; finger 3 moves up 40 and
    // launches by crossing it. Both directions are straight up, so the impulses can be compared
    // exactly.
    slots[0]->HandleTouch({x, edge - 10, 0}, Phase::Began, 2);
    slots[0]->HandleTouch({x, edge - 9.9f, 0}, Phase::Ended, 2);
    slots[0]->HandleTouch({x, edge - 10, 0}, Phase::Began, 3);
    slots[0]->HandleTouch({x, edge + 30, 0}, Phase::Moved, 3);
    slots[0]->HandleTouch({x, edge - 10, 0}, Phase::Began, 4);
    slots[0]->HandleTouch({x, edge - 10, 0}, Phase::Ended, 4);
    ASSERT_EQ(slots[0]->ballsToLaunch.size(), 3u);
    EXPECT_EQ(slots[0]->ballsToLaunch[0].launchForce, slots[0]->ballsToLaunch[1].launchForce);
    EXPECT_NEAR(slots[0]->ballsToLaunch[0].launchForce.y, 1000.0f, 0.01f);
    // A drag of zero length has no direction to scale, so the ball is still queued but with a zero
    // impulse.
    EXPECT_EQ(slots[0]->ballsToLaunch[2].launchForce, engine::Vector3(0.0f));

    // Two fingers hold two balls; a third starts nothing.
    controller->HandleTouch({0, 0}, Phase::Began, 7);
    controller->HandleTouch({10, 0}, Phase::Began, 8);
    const size_t balls = controller->balls.size();
    controller->HandleTouch({20, 0}, Phase::Began, 9);
    EXPECT_EQ(controller->balls.size(), balls);
    EXPECT_TRUE(slots[0]->isDragging && slots[1]->isDragging);
}

TEST_F(DoduvavereBoard, AnExplosionShowsPlusTheScoreAndIsSizedAsATenByTenItemWithoutOne) {
    auto* explosion = controller->CreateExplosion(nullptr, 0, engine::Vector3(0.0f));
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->scoreText->text(), "+0");
    ASSERT_FALSE(explosion->particleSystems.empty());
    // The value is a quarter of the diagonal of a 10 by 10 square: 14.142 / 4 = 3.5355.
    EXPECT_NEAR(explosion->particleSystems[0]->transform().localScale().x, 3.5355f, 1e-3f);
}

TEST_F(DoduvavereBoard, RoundTimeAddsTheFramesAsTheyAreNotRoundedToMilliseconds) {
    // A first coin at 1000 s keeps coins out of the ten seconds measured.
    controller->settings.level0FirstCoin = {1000, 1000};
    controller->StartState(DoduvavereController::GameState::CountingDown);
    controller->StartState(DoduvavereController::GameState::Playing);
    game.Step(600);
    // 600 frames of 1/60 s are 10 s; each rounded to 17 ms they would make 10.2 s.
    EXPECT_NEAR(controller->elapsedSeconds, 10.0, 1e-4);
    // The label shows the time played, to a tenth of a second.
    EXPECT_EQ(controller->timeRemainingText->text(), "10.0");
}

TEST(DoduvavereMessages, TheMissedRecordMessageNamesThePointsStillMissing) {
    const std::string format = "You missed a new personal record by {0:N0} point{1}!";
    struct Case {
        int score, record;
        const char* message;
    };
    // The points missing are record - score + 1, because a tie does not beat the record: 7 against
    // 10 lacks 4, and 10 against 10 lacks 1. The second placeholder takes the plural s. A score
    // above the record gives no message.
    const Case cases[] = {
        {0, 0, "You missed a new personal record by 1 point!"},
        {10, 10, "You missed a new personal record by 1 point!"},
        {7, 10, "You missed a new personal record by 4 points!"},
        {11, 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoduvavereController::MissedMessage(format, c.score, c.record), c.message) << c.score;
}

TEST(DoduvavereSettings, ARepliedMemberIsTakenWholeAndUnusableNumbersAreRefused) {
    // Also fixes what is acceptable at the low end: an end time of 0 or -1 and a cap of 0 coins
    // are taken, while a negative cap or coin value is refused below.
    nlohmann::json good = {{"settingsVersion", 0},
                           {"level0FirstCoin", {1, 2}},
                           {"level0StartCoin", {3, 4}},
                           {"level0EndCoin", {2, 3}},
                           {"level0EndCoinTime", 60},
                           {"level1FirstCoin", {1, 2}},
                           {"level1StartCoin", {1, 2}},
                           {"level1EndCoin", {1, 2}},
                           {"level1EndCoinTime", 0},
                           {"level2FirstCoin", {1, 2}},
                           {"level2StartCoin", {1, 2}},
                           {"level2EndCoin", {1, 2}},
                           {"level2EndCoinTime", -1},
                           {"coinValue", 2},
                           {"maxCoins", 0}};
    DoduvavereController::DoduvavereSettings settings;
    ASSERT_TRUE(settings.ProcessData(good));
    // The field b is the second number of the pair, so {3, 4} leaves 4 here.
    EXPECT_FLOAT_EQ(settings.level0StartCoin.b, 4);
    EXPECT_EQ(settings.coinValue, 2);
    EXPECT_EQ(settings.maxCoins, 0);

    struct Case {
        const char* key;
        nlohmann::json value;
    };
    // Covers gaps that are too short, a null inside a pair or in place of one, text where a number
    // belongs, and negative amounts. For level1EndCoin either end is under the limit.
    const Case refused[] = {
        {"level0StartCoin", {0, 0}},
        {"level1EndCoin", {0, 0.04}},
        {"level2FirstCoin", {1, nullptr}},
        {"level0EndCoinTime", "soon"},
        {"coinValue", -1},
        {"maxCoins", -5},
        {"level1StartCoin", nullptr},
    };
    for (const Case& c : refused) {
        // Each case changes one key of a member known to be accepted, and reads it into new
        // settings, so a refusal can come from that key alone.
        nlohmann::json bad = good;
        bad[c.key] = c.value;
        DoduvavereController::DoduvavereSettings fresh;
        EXPECT_FALSE(fresh.ProcessData(bad)) << c.key;
    }
}

}  // namespace
