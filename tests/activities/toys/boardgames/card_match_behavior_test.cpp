/*
 * Runs the card match behaviour of live amoebas on a simulated board and checks when it can be
 * chosen, that two amoebas bring a game to a result, and how long one waits for a silent user. The
 * tests place amoebas beside the board, advance the test clock in small steps and read the state
 * of board and behaviour in between.
 */
#include "activities/toys/boardgames/card_match_behavior.h"

#include <gtest/gtest.h>

#include "activities/toys/boardgames/card_match_item.h"
#include "board_fixture.h"
#include "engine/core/log.h"

namespace {

using State = CardMatchBehavior::CardMatchState;

class CardMatchBehaviorTest : public board_test::BoardTest {
protected:
    static CardMatchBehavior& Behavior(AmoebaMaker& amoeba) { return Get<CardMatchBehavior>(amoeba); }
    static bool Plays(AmoebaMaker& amoeba) {
        return amoeba.behaviorManager()->GetActiveBehavior<CardMatchBehavior>() != nullptr;
    }
    // Tests the condition before each step of 1/30 s and once more after the last, so a condition
    // met by the final step still counts. A limit of 60 seconds gives at most 1800 steps.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int n = 0; n < int(seconds * 30); ++n) {
            if (done()) return true;
            game.Step(1, 1.0f / 30);
        }
        return done();
    }
};

TEST_F(CardMatchBehaviorTest, TheWeightFollowsTheBoardsInTheEnclosure) {
    AmoebaMaker& amoeba =
        MakeAmoebaAt({-45, 0, 0}, 1, {{"int", 0.5f}, {"fri", 0.5f}, {"moo", 0.5f}, {"bor", 0.5f}});
    CardMatchBehavior& behavior = Behavior(amoeba);
    EXPECT_EQ(behavior.GetSelectionWeight(), 0.0f);
    EXPECT_TRUE(behavior.IsHighPriority());
    EXPECT_EQ(behavior.BehaviorName(), "Card Match");
    EXPECT_NEAR(behavior.GetSkillLevel(CardMatchBehavior::skillID), 0.25f, 1e-6f);
    MakeCardMatch();
    EXPECT_GT(behavior.GetSelectionWeight(), 0.0f);
}

TEST_F(CardMatchBehaviorTest, TwoAmoebasPlayTheSmallGridToAResult) {
    AmoebaMaker& a = MakeAmoebaAt({-45, 0, 0});
    MakeAmoebaAt({45, 0, 0});
    CardMatchItem& board = MakeCardMatch();
    board.UpdateDifficultyLevelWithNewGame(0);
    RunAlone(Manager(a), Behavior(a));
    game.Step(2);
    ASSERT_TRUE(Plays(a));
    ASSERT_FALSE(board.HasMissingPlayer());
    engine::LogCapture log;
    // The wait also ends when a seat empties; the assertion after it tells a finished game from an
    // abandoned one.
    ASSERT_TRUE(StepUntil(240, [&] { return board.IsFinished() || board.HasMissingPlayer(); }));
    ASSERT_TRUE(board.IsFinished());
    // Level 0 deals four pairs and one card without a partner, so the scores add up to 4 whoever
    // wins.
    EXPECT_EQ(board.PlayerAt(0)->Score() + board.PlayerAt(1)->Score(), 4);
    EXPECT_TRUE(log.Contains("Adjusted skill for "));
    AmoebaMaker& seat0 = *board.PlayerAt(0)->amoeba();
    // Exactly one of the two flags must be set: the amoeba either leaves or plays again.
    EXPECT_NE(Behavior(seat0).endBehaviorWhenReady, Behavior(seat0).restartGameWhenReady);
}

TEST_F(CardMatchBehaviorTest, AgainstTheUserTheAmoebaLeavesOnlyAfterFifteenQuietSeconds) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    CardMatchItem& board = MakeCardMatch();
    board.BoardTap();
    game.Step(2);
    ASSERT_TRUE(Plays(amoeba));
    ASSERT_FALSE(Behavior(amoeba).isAgainstOtherAmoeba);
    // The amoeba plays its turns until the user's turn comes.
    ASSERT_TRUE(StepUntil(
        60, [&] { return board.IsUsersTurn() && Behavior(amoeba).currentState == State::WaitForTurn; }));
    board.LastUserInteraction = engine::DateTime::Now();
    game.Advance(10.0, 0.1f);
    // Renewing the time stamp restarts the quiet period: after 20 s in all only 10 are quiet and
    // the amoeba stays, and 6 more make 16, past the limit of 15.
    board.LastUserInteraction = engine::DateTime::Now();  // the user touches the board
    game.Advance(10.0, 0.1f);
    EXPECT_TRUE(Plays(amoeba));
    game.Advance(6.0, 0.1f);
    EXPECT_FALSE(Plays(amoeba));
    EXPECT_EQ(board.currentState, CardMatchItem::GameState::None);
}

}  // namespace
