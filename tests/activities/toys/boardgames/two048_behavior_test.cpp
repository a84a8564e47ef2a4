// Amoebas at the 2048 board, on real physics in a walled playground: the seats, joining and
// leaving, the freeze after the player's action, lining up and the length of a session.

#include <gtest/gtest.h>

#include <cmath>

#include "../../../world/care/care_fixture.h"
#include "activities/toys/boardgames/two048_behavior.h"
#include "activities/toys/boardgames/two048_item.h"
#include "activities/toys/boardgames/two048_templates.h"
#include "activities/toys/boardgames/two048_tile.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using Side = Two048Item::PlaySide;
using Direction = Two048Item::SlideDirection;

class Two048BehaviorTest : public care_test::CareTest {
protected:
    void SetUp() override {
        Two048Templates::Register();
        care_test::CareTest::SetUp();
        board = &Make<Two048Item>(Two048Templates::ItemTemplate, {0, 0, 0});
        game.Step(2);
    }
    bool Playing(AmoebaMaker& amoeba) {
        Two048Behavior* behavior = Manager(amoeba).GetBehavior<Two048Behavior>();
        return behavior && behavior->IsRunning();
    }
    // The head's world position for a play-area point along a side, pushed out by `out`.
    engine::Vector3 Outside(Side side, float out) const { return board->GetPositionWithPadding(side, out); }

    Two048Item* board = nullptr;
};

TEST_F(Two048BehaviorTest, ThreeAmoebasTakeTheThreeSidesAndAFourthIsRefused) {
    board->maxAmoebasAtOnce = -1;  // the item base admits any number
    AmoebaMaker& left = MakeAmoebaAt(Outside(Side::Left, 12));
    AmoebaMaker& right = MakeAmoebaAt(Outside(Side::Right, 12));
    AmoebaMaker& bottom = MakeAmoebaAt(Outside(Side::Bottom, 12));
    AmoebaMaker& fourth = MakeAmoebaAt(Outside(Side::Bottom, 25));
    for (AmoebaMaker* amoeba : {&left, &right, &bottom}) ASSERT_TRUE(board->ActivateBehavior(*amoeba, false));
    game.Step(1);
    ASSERT_NE(board->GetUser(left), nullptr);
    EXPECT_EQ(board->GetUser(left)->side, Side::Left);
    EXPECT_EQ(board->GetUser(right)->side, Side::Right);
    EXPECT_EQ(board->GetUser(bottom)->side, Side::Bottom);
    engine::LogCapture log;
    board->ActivateBehavior(fourth, false);
    game.Step(1);
    EXPECT_TRUE(log.Contains("Could not add in use"));
    EXPECT_FALSE(Playing(fourth));
    EXPECT_EQ(board->GetUser(fourth), nullptr);
    EXPECT_EQ(board->users.size(), 3u);
}

TEST_F(Two048BehaviorTest, AnAmoebaEquallyNearTheLeftAndBottomEdgesSitsLeft) {
    const engine::Vector3 l = Outside(Side::Left, 0), b = Outside(Side::Bottom, 0);
    // On the line of points as far from both edge middles, well away from the board.
    const engine::Vector3 mid = (l + b) * 0.5f;
    const engine::Vector3 away = glm::normalize(engine::Vector3(-(b.y - l.y), b.x - l.x, 0));
    AmoebaMaker& amoeba = MakeAmoebaAt(mid - away * 30.0f);
    AmoebaSphere* head = amoeba.amoebaController()->head.get();
    // Put the head exactly on that line, as the seat is chosen from the head.
    const engine::Vector3 h = head->transform().position();
    const engine::Vector3 on = mid + away * glm::dot(h - mid, away);
    head->transform().setPosition({on.x, on.y, h.z});
    board->AddInUse(amoeba);
    ASSERT_NE(board->GetUser(amoeba), nullptr);
    EXPECT_EQ(board->GetUser(amoeba)->side, Side::Left);
    EXPECT_TRUE(board->IsInUseByAmoeba(amoeba));
    board->RemoveInUse(amoeba);
    EXPECT_EQ(board->GetUser(amoeba), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(board->GetApproachPosition(amoeba), engine::Vector3(0.0f));
    EXPECT_TRUE(log.Contains("Amoeba not added with AddInUse: "));
}

TEST_F(Two048BehaviorTest, JoiningAFinishedOrUnstartedGameStartsItAndTheFreezeKeepsAmoebasAway) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Outside(Side::Bottom, 15));
    ASSERT_TRUE(board->GameEnded());
    board->StartUserInteractionFreezeTime();
    board->ActivateBehavior(amoeba, true);
    game.Step(1);
    EXPECT_FALSE(Playing(amoeba)) << "within 10 s of the player's action the amoeba leaves at once";
    EXPECT_TRUE(board->GameEnded());
    game.Advance(10.1);
    board->ActivateBehavior(amoeba, true);
    game.Step(1);
    EXPECT_TRUE(Playing(amoeba));
    EXPECT_FALSE(board->GameEnded()) << "an amoeba that joins starts the game";
}

TEST_F(Two048BehaviorTest, ATapBesideThePlayAreaWithNoGameStartsTheGameAndCallsTheNearestAmoeba) {
    AmoebaMaker& far = MakeAmoebaAt({-50, 50, 0});
    AmoebaMaker& near = MakeAmoebaAt(Outside(Side::Right, 10));
    ASSERT_TRUE(board->GameEnded());
    // Without a camera no screen point lies on the play area: the tap is beside it.
    TouchHandler::TouchInfo tap(0, {0, 0}, engine::TouchPhase::Ended, &board->gameObject(),
                                TouchHandler::TouchType::PlaygroundItem, nullptr);
    board->HandleSingleTap(tap);
    EXPECT_FALSE(board->GameEnded());
    game.Step(2);
    EXPECT_TRUE(Playing(near));
    EXPECT_FALSE(Playing(far));
    EXPECT_TRUE(board->CanAmoebaSlide()) << "a tap that starts a game sets no freeze";
}

TEST_F(Two048BehaviorTest, AnAmoebaPlaysSlidesAndLeavesAfterEightSecondsOfAPlayersFreeze) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Outside(Side::Bottom, 15), 6);
    ASSERT_TRUE(board->ActivateBehavior(amoeba, false));
    game.Step(1);
    auto& behavior = Get<Two048Behavior>(amoeba);
    const int startScore = board->currentScore();
    int tilesBefore = 0;
    for (auto* tile : board->gameTileEntries) tilesBefore += tile ? 1 : 0;
    // It walks up, lines up and swipes: the board slides by the amoeba's move.
    bool slid = false;
    for (int frame = 0; frame < 60 * 25 && Playing(amoeba) && !slid; ++frame) {
        game.Step(1);
        int tiles = 0;
        for (auto* tile : board->gameTileEntries) tiles += tile ? 1 : 0;
        slid = tiles > tilesBefore || board->currentScore() > startScore;
    }
    ASSERT_TRUE(slid) << "state " << int(behavior.currentState);
    ASSERT_TRUE(Playing(amoeba));
    // The player takes over: no slide for 10 s, and the amoeba waits 8 s at most.
    board->StartUserInteractionFreezeTime();
    game.Advance(7.0);
    EXPECT_TRUE(Playing(amoeba));
    game.Advance(2.5);
    EXPECT_FALSE(Playing(amoeba));
    EXPECT_EQ(board->GetUser(amoeba), nullptr);
}

TEST_F(Two048BehaviorTest, ASessionEndsWithinFortyFiveSeconds) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Outside(Side::Left, 15), 6);
    ASSERT_TRUE(board->ActivateBehavior(amoeba, false));
    game.Step(1);
    auto& behavior = Get<Two048Behavior>(amoeba);
    EXPECT_GE(behavior.playRemain, 30.0f);
    EXPECT_LE(behavior.playRemain, 45.0f);
    behavior.playRemain = 0.05f;
    game.Step(6);
    EXPECT_FALSE(Playing(amoeba));
    EXPECT_EQ(behavior.currentBoard.get(), nullptr);
}

TEST_F(Two048BehaviorTest, AOneSphereAmoebaLinesUpWithoutTheAxisPull) {
    struct Case {
        int spheres;
        bool pulled;
    };
    for (const Case& c : {Case{1, false}, Case{6, true}}) {
        SCOPED_TRACE(c.spheres);
        AmoebaMaker& amoeba = MakeAmoebaAt(Outside(Side::Bottom, 4), c.spheres);
        ASSERT_TRUE(board->ActivateBehavior(amoeba, false));
        game.Step(1);
        auto& behavior = Get<Two048Behavior>(amoeba);
        AmoebaSphere* head = amoeba.amoebaController()->head.get();
        // Lining up, with nothing else pushing the head this frame.
        behavior.StartState(Two048Behavior::GameState::WaitForTurn);
        head->EndAllLocalMovements();
        head->EndMoveTo(true);
        behavior.currentState = Two048Behavior::GameState::PrepareSwipe;
        behavior.currentRemain = 10;
        behavior.isMovingToSmallArea = false;
        game.Step(1);
        EXPECT_EQ(glm::length(head->localMovementForce) > 0, c.pulled);
        board->RemoveInUse(amoeba);
        Manager(amoeba).EndActiveBehaviors();
    }
}

// The amoeba checks the board when its swipe begins, not when the board slides: a player's slide
// made during the swipe leaves the amoeba's slide refused while the tiles move, or slid in the
// direction chosen before once they have stopped.
TEST_F(Two048BehaviorTest, APlayersSlideDuringTheAmoebasSwipeRefusesOrKeepsItsDirection) {
    struct Case {
        float swipeLeft;  // seconds of the amoeba's swipe still to come
        bool refused;
    };
    for (const Case& c : {Case{0.01f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.swipeLeft);
        AmoebaMaker& amoeba = MakeAmoebaAt(Outside(Side::Bottom, 15), 6);
        ASSERT_TRUE(board->ActivateBehavior(amoeba, false));
        game.Step(1);
        auto& behavior = Get<Two048Behavior>(amoeba);
        // Two 2s on the top row: the search picks Left.
        board->RestartGame();
        for (Two048Item::TileEntry*& slot : board->gameTileEntries)
            if (auto* tile = dynamic_cast<Two048Tile*>(slot)) {
                tile->gameObject().SetActive(false);
                board->inactiveGameTiles.push_back(tile);
                slot = nullptr;
            }
        board->AddGameTile(0, 0, 2);
        board->AddGameTile(1, 0, 2);
        board->bestMove = Direction::None;
        game.Step(20);
        behavior.slideDirection = board->CalculateBestMove();
        ASSERT_EQ(behavior.slideDirection, Direction::Left);
        behavior.currentState = Two048Behavior::GameState::Swipe;
        behavior.currentRemain = c.swipeLeft;
        engine::LogCapture log;
        ASSERT_TRUE(board->BeginSlide(Direction::Down));  // the player's
        game.Step(40);
        EXPECT_EQ(log.Contains("Tiles not finished animating in BeginSlide"), c.refused);
        // Slid Left after the player's Down, the two 2s merged on the bottom row.
        EXPECT_EQ(board->currentScore(), c.refused ? 0 : 4);
        Manager(amoeba).EndActiveBehaviors();
        game.Step(1);
    }
}

TEST_F(Two048BehaviorTest, TheBehaviourWeighsNothingWithoutABoardAndIsNotHighPriority) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 40, 0});
    auto& behavior = Get<Two048Behavior>(amoeba);
    EXPECT_EQ(behavior.BehaviorName(), "2048");
    EXPECT_FALSE(behavior.IsHighPriority());
    EXPECT_EQ(behavior.allBoards.size(), 1u);
    // The enclosure's notices keep the list.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, board);
    EXPECT_TRUE(behavior.allBoards.empty());
    EXPECT_EQ(behavior.GetSelectionWeight(), 0.0f);
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, board);
    EXPECT_EQ(behavior.allBoards.size(), 1u);
    EXPECT_GT(behavior.GetSelectionWeight(), 0.0f);
}

}  // namespace
