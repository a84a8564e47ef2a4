// The amoeba's whack-a-mole: walking back when turned off the board's axis, a missed poke, the
// new game asked for after a game, the waits for a mole and the backing away at the end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "activity_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"

namespace {

using State = WhackAMoleBehavior::WhackAMoleState;
using engine::Vector3;

class WhackAMoleBehaviorTest : public activity_test::ActivityTest {
protected:
    void SetUp() override {
        activity_test::ActivityTest::SetUp();
        board = &MakeItem<WhackAMoleItem>(ActivityToyTemplates::WhackAMoleTemplate);
        amoeba = &MakeAmoebaAt({-45, 0, 0}, 3);
        amoeba->cannotGrow = true;  // a growth spurt would end the play
        behavior = &Get<WhackAMoleBehavior>(*amoeba);
    }
    // The behaviour begun on the board, as a tap would begin it.
    void Begin() {
        auto session = std::make_shared<BehaviorSessionInfo>(false, board);
        RunAlone(Manager(*amoeba), *behavior, session);
        ASSERT_TRUE(behavior->IsRunning());
    }
    WhackAMoleItem* board = nullptr;
    AmoebaMaker* amoeba = nullptr;
    WhackAMoleBehavior* behavior = nullptr;
};

TEST_F(WhackAMoleBehaviorTest, TheBehaviourKnowsTheBoardsOfItsEnclosureAndTakesAGroup) {
    EXPECT_EQ(behavior->allBoards.size(), 1u);
    EXPECT_EQ(behavior->BehaviorName(), "Whack-A-Mole");
    EXPECT_TRUE(behavior->IsHighPriority());
    EXPECT_FLOAT_EQ(behavior->escapeIfMinimalMovementExceeds, -1.0f);
    Begin();
    EXPECT_TRUE(board->IsInUseByAmoeba(*amoeba));
    EXPECT_TRUE(board->HasBegan);
    EXPECT_TRUE(board->waitingToStart);
    EXPECT_EQ(behavior->currentState, State::Approach);
    EXPECT_EQ(behavior->gameNumber, board->GamesPlayed);
}

TEST_F(WhackAMoleBehaviorTest, AnAmoebaTurnedMoreThanSixtyDegreesOffTheAxisWalksBack) {
    Begin();
    AmoebaController& body = *amoeba->amoebaController();
    Vector3 along = body.head.get()->transform().position() - body.tail.get()->transform().position();
    along.z = 0;
    ASSERT_GT(glm::length(along), 0.0f);
    along = glm::normalize(along);
    WhackAMoleItem::MoleGroup& group = *board->GetAmoebaUser(*amoeba)->moleGroup;
    struct Case {
        float degrees;
        State after;
    };
    for (const Case c : {Case{0, State::WaitForMole}, Case{50, State::WaitForMole}, Case{70, State::Approach},
                         Case{180, State::Approach}}) {
        const float r = glm::radians(c.degrees);
        const Vector3 axis(along.x * std::cos(r) - along.y * std::sin(r),
                           along.x * std::sin(r) + along.y * std::cos(r), 0);
        group.amoebaDirection = -engine::Vector2(axis);
        behavior->StartState(State::WaitForMole);
        behavior->Update();
        EXPECT_EQ(behavior->currentState, c.after) << c.degrees;
    }
}

TEST_F(WhackAMoleBehaviorTest, APokeThatMissesForHalfASecondPullsBack) {
    Begin();
    board->Reset(true, false);
    game.Step(20, 0.1f);
    ASSERT_TRUE(board->IsPlaying());
    // A mole rising far from the head: the poke cannot reach it.
    board->container.get()->transform().setPosition(Vector3(50, 45, 0));
    WhackAMoleMole& mole = *board->GetAmoebaUser(*amoeba)->moleGroup->moles[0].get();
    mole.StartState(WhackAMoleMole::State::ScaleIn);
    behavior->StartState(State::PokeForward);
    ASSERT_EQ(behavior->currentState, State::PokeForward);
    EXPECT_FLOAT_EQ(behavior->currentRemain, 0.5f);
    for (int i = 0; i < 5; ++i) {
        game.Step(1, 0.09f);
        mole.StartState(WhackAMoleMole::State::ScaleIn);
    }
    EXPECT_EQ(behavior->currentState, State::PokeForward);
    game.Step(1, 0.09f);
    EXPECT_EQ(behavior->currentState, State::PullBackward);
    EXPECT_EQ(board->score, 0);
}

TEST_F(WhackAMoleBehaviorTest, AfterAGameTheAmoebaAsksForAnotherWithProbabilityOneInFive) {
    struct Case {
        float draw;
        bool newGame;
    };
    for (const Case c : {Case{0.19f, true}, Case{0.2f, false}}) {
        Begin();
        behavior->StartState(State::WaitForMole);
        board->Reset(true, false);
        board->gameRemain = 0.01f;
        board->countdownRemain = 0;
        game.Step();
        ASSERT_TRUE(board->GameEnded);
        behavior->randomValue = [&] { return c.draw; };
        // Nothing during the board's pause of 2 s.
        behavior->Update();
        EXPECT_EQ(behavior->currentState, State::WaitForMole);
        EXPECT_FALSE(board->HasBegan);
        board->refractoryRemain = 0;
        behavior->currentRemain = 10;
        behavior->Update();
        if (c.newGame) {
            EXPECT_TRUE(board->HasBegan) << c.draw;
            // The amoeba walks up again for the new game.
            behavior->Update();
            EXPECT_EQ(behavior->currentState, State::Approach);
        } else {
            EXPECT_EQ(behavior->currentState, State::BackupAndEnd) << c.draw;
            EXPECT_FALSE(board->HasBegan);
        }
        Manager(*amoeba).EndActiveBehaviors();
        behavior->randomValue = nullptr;
    }
}

TEST_F(WhackAMoleBehaviorTest, WaitingForAMoleLastsFiveSecondsInTheFirstGameAndTenLater) {
    // The first approach of all finds the board's games counted from -1: no first game yet.
    Begin();
    behavior->StartState(State::WaitForMole);
    EXPECT_FALSE(behavior->isFirstGame);
    EXPECT_FLOAT_EQ(behavior->currentRemain, 10.0f);
    // Begun again with no game ended since it last approached: the first game, 5 s.
    Manager(*amoeba).EndActiveBehaviors();
    Begin();
    behavior->StartState(State::WaitForMole);
    EXPECT_TRUE(behavior->isFirstGame);
    EXPECT_FLOAT_EQ(behavior->currentRemain, 5.0f);
    // A game ended on the board since the amoeba approached: the flag goes.
    ++board->GamesPlayed;
    board->HasBegan = true;
    behavior->StartState(State::WaitForMole);
    EXPECT_FALSE(behavior->isFirstGame);
    EXPECT_FLOAT_EQ(behavior->currentRemain, 10.0f);
    // Nothing to hit until the time is up: the amoeba backs away.
    behavior->currentRemain = 0.01f;
    game.Step();
    EXPECT_EQ(behavior->currentState, State::BackupAndEnd);
}

TEST_F(WhackAMoleBehaviorTest, BackingAwayEndsAfterThreeSecondsEvenOnTheBoard) {
    AmoebaMaker& onBoard = MakeAmoebaAt({-20, 0, 0}, 3);
    onBoard.cannotGrow = true;
    auto& player = Get<WhackAMoleBehavior>(onBoard);
    RunAlone(Manager(onBoard), player, std::make_shared<BehaviorSessionInfo>(false, board));
    ASSERT_TRUE(player.IsRunning());
    board->IgnoreCollisionsWithAmoeba(onBoard, true);
    player.StartState(State::BackupAndEnd);
    EXPECT_FLOAT_EQ(player.currentRemain, 3.0f);
    // The board follows the amoeba's head, so that it never gets off it.
    auto keepOnBoard = [&] {
        board->container.get()->transform().setPosition(
            onBoard.amoebaController()->head.get()->transform().position() + Vector3(10, 0, 0));
    };
    keepOnBoard();
    for (int i = 0; i < 29; ++i) {
        game.Step(1, 0.1f);
        keepOnBoard();
    }
    ASSERT_TRUE(board->HasAmoebaOverlap(onBoard));
    EXPECT_TRUE(player.IsRunning());
    game.Step(2, 0.1f);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_FALSE(board->IsInUseByAmoeba(onBoard));
    // Leaving, it is let through the board until it is clear of it.
    EXPECT_EQ(board->exitingAmoebas.size(), 1u);
}

TEST_F(WhackAMoleBehaviorTest, AFourthAmoebaOnAFullBoardBeginsAndEndsAtOnce) {
    for (int i = 0; i < 3; ++i) board->moleGroups.pop_back();
    board->maxAmoebasAtOnce = 0;
    auto session = std::make_shared<BehaviorSessionInfo>(false, board);
    RunAlone(Manager(*amoeba), *behavior, session);
    EXPECT_FALSE(behavior->IsRunning());
    EXPECT_FALSE(board->IsInUseByAmoeba(*amoeba));
}

}  // namespace
