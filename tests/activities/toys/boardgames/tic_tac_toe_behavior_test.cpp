/*
 * Runs the tic-tac-toe behaviour of amoebas in a stepped game and checks its selection weight,
 * skill, states, waiting times and sounds. Each test puts amoebas into the fixture's world and,
 * where play is needed, a board; play starts through RunAlone or the board's ActivateBehavior.
 * Board and behaviour share one game: the board holds the seats, the marks and whose turn it is,
 * while currentState tells how far an amoeba is with its own turn. Time limits are tested by
 * waiting just short of them and then just past them.
 */
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "base/shell/managers/sound_player.h"
#include "board_fixture.h"
#include "engine/audio/audio_clip.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

namespace {

using State = TicTacToeBehavior::TicTacToeState;

// The helpers take the amoeba on each call and keep nothing between calls, so one test can work
// with several amoebas.
class TicTacToeBehaviorTest : public board_test::BoardTest {
protected:
    static void SetIntelligence(AmoebaMaker& amoeba, float value) {
        // The value table is optional. It is created when absent and otherwise kept, so the
        // amoeba's other genes stay as they were.
        auto& values = amoeba.Genetics()->geneticsRawValues.amoebaStateValues;
        if (!values) values.emplace();
        values->geneticEntries["int"].geneticValue = value;
    }
    static TicTacToeBehavior& Behavior(AmoebaMaker& amoeba) { return Get<TicTacToeBehavior>(amoeba); }
    // A null active behaviour means that the amoeba has not joined a game yet or has already left
    // it.
    static bool Plays(AmoebaMaker& amoeba) {
        return amoeba.behaviorManager()->GetActiveBehavior<TicTacToeBehavior>() != nullptr;
    }
    // Steps until `done` or `seconds` of game time have gone.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        // A step counts as 1/60 s, so 40 s allows at most 2400 steps. The condition is tested
        // before each step: one that already holds costs no game time, and one with side effects
        // acts once per frame.
        for (int n = 0; n < int(seconds * 60); ++n) {
            if (done()) return true;
            game.Step();
        }
        // The loop ends with a step, so the state after that last step still needs a look.
        return done();
    }
};

TEST_F(TicTacToeBehaviorTest, TheWeightFollowsTheBoardsInTheEnclosure) {
    AmoebaMaker& amoeba =
        MakeAmoebaAt({-45, 0, 0}, 1, {{"int", 0.5f}, {"fri", 0.5f}, {"moo", 0.5f}, {"bor", 0.5f}});
    // The behaviour exists before the board does, so the count of one further down shows that a
    // board added later reaches it.
    TicTacToeBehavior& behavior = Behavior(amoeba);
    EXPECT_EQ(behavior.GetSelectionWeight(), 0.0f);
    EXPECT_TRUE(behavior.IsHighPriority());
    EXPECT_EQ(behavior.escapeIfMinimalMovementExceeds, -1.0f);
    EXPECT_EQ(behavior.BehaviorName(), "TicTacToe");
    TicTacToeItem& board = MakeTicTacToe();
    EXPECT_EQ(behavior.allBoards.size(), 1u);
    EXPECT_GT(behavior.GetSelectionWeight(), 0.0f);
    enclosure->RemoveTransientPlaygroundItem(*board.container.get(), true);
    // The weight is read one frame after the removal, not straight after it.
    game.Step();
    EXPECT_EQ(behavior.GetSelectionWeight(), 0.0f);
}

TEST_F(TicTacToeBehaviorTest, AnAmoebaAloneLeavesAtOnceAndFreesTheBoard) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    TicTacToeItem& board = MakeTicTacToe();
    // With nobody to play against, the run must end by itself and leave both seats empty, or the
    // board would stay blocked for others.
    RunAlone(Manager(amoeba), Behavior(amoeba));
    EXPECT_FALSE(Behavior(amoeba).IsRunning());
    EXPECT_EQ(board.NumberInUse(), 0);
    EXPECT_FALSE(board.PlayerAt(0)->HasPlayer());
    EXPECT_FALSE(board.PlayerAt(1)->HasPlayer());
}

TEST_F(TicTacToeBehaviorTest, SkillLevelAddsTheIntelligenceGene) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    TicTacToeBehavior& behavior = Behavior(amoeba);
    struct Case {
        float skill, gene, level;
    };
    // The gene shifts the skill by (gene - 0.5) * 0.4: 0.25 with gene 1.0 gives 0.25 + 0.2 = 0.45,
    // and with gene 0.0 it gives 0.05. The last case would reach 1.15 and is held at 1.
    for (const Case& c : {Case{0.25f, 0.5f, 0.25f}, Case{0.25f, 1.0f, 0.45f}, Case{0.25f, 0.0f, 0.05f},
                          Case{0.95f, 1.0f, 1.0f}}) {
        behavior.SetSkillLevel(TicTacToeBehavior::skillID, c.skill);
        SetIntelligence(amoeba, c.gene);
        EXPECT_NEAR(behavior.GetSkillLevel(), c.level, 1e-5f) << c.skill << " " << c.gene;
    }
}

TEST_F(TicTacToeBehaviorTest, SkillStartsAtAQuarterAndMovesWithinItsRanges) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    TicTacToeBehavior& behavior = Behavior(amoeba);
    EXPECT_NEAR(behavior.GetSkillLevel(TicTacToeBehavior::skillID), 0.25f, 1e-6f);
    struct Case {
        bool win, tie;
        float low, high;
    };
    // A win lowers the skill and a loss raises it, which pulls the amoeba back toward an even
    // match. A tie may move it either way.
    for (const Case& c : {Case{true, false, -0.2f, -0.1f}, Case{false, false, 0.1f, 0.2f},
                          Case{false, true, -0.175f, 0.1f}}) {
        // Both start values lie outside any change expected here, so the first draw replaces them.
        float lowest = 1, highest = -1;
        for (int n = 0; n < 1000; ++n) {
            // Starting from 0.5 each time keeps changes from adding up, and a change of 0.2 at
            // most stays clear of the limits 0 and 1.
            behavior.SetSkillLevel(TicTacToeBehavior::skillID, 0.5f);
            behavior.AdjustSkill(c.win, c.tie);
            const float delta = behavior.GetSkillLevel(TicTacToeBehavior::skillID) - 0.5f;
            lowest = std::min(lowest, delta);
            highest = std::max(highest, delta);
        }
        EXPECT_GE(lowest, c.low - 1e-5f);
        EXPECT_LE(highest, c.high + 1e-5f);
        // The bounds above would also pass for a constant change. These two demand that the draws
        // come within 0.02 of both ends of the range.
        EXPECT_LT(lowest, c.low + 0.02f);
        EXPECT_GT(highest, c.high - 0.02f);
    }
    behavior.SetSkillLevel(TicTacToeBehavior::skillID, 0.05f);
    // Even the smallest drop, 0.1, takes 0.05 below zero, so the result is exactly 0 whatever was
    // drawn. The rise from 0.95 meets the upper limit in the same way.
    behavior.AdjustSkill(true, false);
    EXPECT_EQ(behavior.GetSkillLevel(TicTacToeBehavior::skillID), 0.0f);
    behavior.SetSkillLevel(TicTacToeBehavior::skillID, 0.95f);
    behavior.AdjustSkill(false, false);
    EXPECT_EQ(behavior.GetSkillLevel(TicTacToeBehavior::skillID), 1.0f);
}

TEST_F(TicTacToeBehaviorTest, TwoAmoebasPlayToAResultAndSeatZeroDecides) {
    AmoebaMaker& a = MakeAmoebaAt({-40, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({40, 0, 0});
    TicTacToeItem& board = MakeTicTacToe();
    // Only the first amoeba is started by hand; the second must be drawn into the game by it
    // within two frames.
    RunAlone(Manager(a), Behavior(a));
    game.Step(2);
    ASSERT_TRUE(Plays(a));
    ASSERT_TRUE(Plays(b));
    EXPECT_TRUE(Behavior(a).isAgainstOtherAmoeba);
    EXPECT_TRUE(Behavior(b).isAgainstOtherAmoeba);
    ASSERT_TRUE(board.IsPlaying());
    // The wait also ends when play breaks off, so that case fails at the next line at once instead
    // of using up the 120 s.
    ASSERT_TRUE(StepUntil(120, [&] { return board.IsFinished() || !board.IsPlaying(); }));
    ASSERT_TRUE(board.IsFinished());
    // The shortest win needs three marks from the opener and two from the other, five in all.
    EXPECT_GE(board.turnNumber(), 5);
    AmoebaMaker& seat0 = *board.PlayerAt(0)->amoeba();
    AmoebaMaker& seat1 = *board.PlayerAt(1)->amoeba();
    // Exactly one of the two flags must be set: seat 0 either ends the game or restarts it. Seat 1
    // sets neither, so the two amoebas cannot decide differently.
    EXPECT_NE(Behavior(seat0).endBehaviorWhenReady, Behavior(seat0).restartGameWhenReady);
    EXPECT_FALSE(Behavior(seat1).endBehaviorWhenReady);
    EXPECT_FALSE(Behavior(seat1).restartGameWhenReady);
    // A tie is a valid result too and skips the dance checks.
    if (board.HasWinner()) {
        AmoebaMaker& winner = board.DidWin(seat0) ? seat0 : seat1;
        EXPECT_GE(Behavior(winner).danceRemain, 2.9f);
        EXPECT_LE(Behavior(winner).danceRemain, 6.0f);
        EXPECT_TRUE(winner.amoebaController()->head.get()->IsLocalMovementRunning(
            AmoebaSphere::LocalMovement::Dance));
    }
}

TEST_F(TicTacToeBehaviorTest, AgainstTheUserTheAmoebaLeavesAfterFifteenSecondsWithoutAMove) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    TicTacToeItem& board = MakeTicTacToe();
    ASSERT_TRUE(board.ActivateBehavior(amoeba, true));
    game.Step(2);
    ASSERT_TRUE(Plays(amoeba));
    EXPECT_FALSE(Behavior(amoeba).isAgainstOtherAmoeba);
    // The amoeba opens or answers, then waits for the user.
    ASSERT_TRUE(StepUntil(40, [&] {
        return Behavior(amoeba).currentState == State::WaitForTurn && board.currentPlayer() &&
               board.currentPlayer()->IsUser();
    }));
    // 14.5 s and then 15.5 s enclose the limit of 15 s, with half a second of slack on either
    // side.
    game.Advance(14.5);
    EXPECT_TRUE(Plays(amoeba));
    game.Advance(1.0);
    EXPECT_FALSE(Plays(amoeba));
    EXPECT_FALSE(board.IsPlaying());
}

TEST_F(TicTacToeBehaviorTest, AFinishedGameAgainstTheUserWaitsFiveSecondsForARestart) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    TicTacToeItem& board = MakeTicTacToe();
    ASSERT_TRUE(board.ActivateBehavior(amoeba, true));
    ASSERT_TRUE(StepUntil(40, [&] {
        return Behavior(amoeba).currentState == State::WaitForTurn && board.currentPlayer() &&
               board.currentPlayer()->IsUser();
    }));
    // The user completes a line the amoeba could not stop.
    board_test::SetCells(board, {"XX.", "OO.", "..."});
    // Cell (2, 0) is column 2 of row 0, the free end of the user's "XX.". The turn is still the
    // user's from the wait above, so the touch counts.
    ASSERT_TRUE(board.UserMoveAtLocalPoint({board.MarkPosAtCell(2, 0).x, board.MarkPosAtCell(2, 0).y}));
    ASSERT_TRUE(board.IsFinished());
    game.Step(2);
    EXPECT_EQ(Behavior(amoeba).currentState, State::WaitForUserRestart);
    // A restart within the 5 s brings it back to its turn.
    game.Advance(2.0);
    board.Restart();
    game.Step(2);
    // Either slot may open the new game, so the amoeba may be waiting or already on its way to a
    // cell.
    EXPECT_EQ(Behavior(amoeba).currentState == State::WaitForTurn ||
                  Behavior(amoeba).currentState == State::MoveTowardMark,
              true);
    // Finished again, and no restart: gone after 5 s.
    board_test::SetCells(board, {"XX.", "OO.", "..."});
    // The restart may have given the turn to the amoeba, and a touch out of turn would be refused.
    board.SetCurrentPlayer(board.PlayerAt(0)->IsUser() ? board.PlayerAt(0) : board.PlayerAt(1));
    ASSERT_TRUE(board.UserMoveAtLocalPoint({board.MarkPosAtCell(2, 0).x, board.MarkPosAtCell(2, 0).y}));
    ASSERT_TRUE(StepUntil(10, [&] { return Behavior(amoeba).currentState == State::WaitForUserRestart; }));
    game.Advance(4.5);
    EXPECT_TRUE(Plays(amoeba));
    game.Advance(1.0);
    EXPECT_FALSE(Plays(amoeba));
}

TEST_F(TicTacToeBehaviorTest, EachMarkPlaysTheEffortSoundTwice) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, 0, 0});
    // A voice whose effort sound fades at once (0.2 s), so that each start is over before the
    // next; every start takes a new play id.
    auto& player = amoeba.gameObject().AddComponent<SoundPlayer>();
    // Two sources let a second start find a place of its own.
    player.setNumAudioSources(2);
    amoeba.soundPlayer = &player;
    ASSERT_NE(amoeba.Sounds(), nullptr);
    amoeba.Sounds()->effortSoundDuration = {0.0f, 0.0f};
    // Two seconds of mono samples outlast the fade, so the clip's own end does not cut a sound
    // short.
    auto tone = engine::AudioClip::FromSamples("effort", std::vector<float>(48000 * 2, 0.1f), 1, 48000);
    amoeba.Sounds()->amoebaSounds.emplace_back(AmoebaSounds::Sounds::Effort,
                                               std::make_unique<AmoebaSounds::AmoebaSound>(
                                                   AmoebaSounds::Sounds::Effort, &amoeba, std::vector{tone}));
    // Ids of the sources that have one; a negative id is left out.
    const auto playIds = [&] {
        std::set<int64_t> ids;
        for (const auto& source : player.audioSources())
            if (source->playId >= 0) ids.insert(source->playId);
        return ids;
    };
    TicTacToeItem& board = MakeTicTacToe();
    ASSERT_TRUE(board.ActivateBehavior(amoeba, true));
    // The user answers in the first free cell.
    const auto userMoves = [&] {
        for (int index = 0; index < 9; ++index) {
            int i = 0, j = 0;
            TicTacToeItem::MarkIndexToCell(index, i, j);
            if (board.SymbolInCell(i, j) == TicTacToeItem::SymbolId::None)
                return board.UserMoveAtLocalPoint({board.MarkPosAtCell(i, j).x, board.MarkPosAtCell(i, j).y});
        }
        return false;
    };
    // Two rounds cannot finish the game: when the amoeba has made its second mark, neither side
    // has more than two, so no line of three exists and it backs up as after any turn.
    for (int mark = 0; mark < 2; ++mark) {
        ASSERT_TRUE(StepUntil(40, [&] {
            // The condition also plays for the user, which keeps the game moving until the amoeba
            // reaches its next mark.
            if (board.currentPlayer() && board.currentPlayer()->IsUser()) userMoves();
            return Behavior(amoeba).currentState == State::MakeMark;
        }));
        const int turn = board.turnNumber();
        // Ids present at this point are left out of the count, so sounds from the round before do
        // not add to this one.
        const std::set<int64_t> before = playIds();
        std::set<int64_t> starts;
        ASSERT_TRUE(StepUntil(10, [&] {
            // A source shows one id at a time, so a later start can hide an earlier one. Looking
            // every frame catches both, and the set counts each once.
            for (int64_t id : playIds())
                if (!before.contains(id)) starts.insert(id);
            return Behavior(amoeba).currentState != State::MakeMark;
        }));
        for (int64_t id : playIds())
            if (!before.contains(id)) starts.insert(id);
        EXPECT_EQ(Behavior(amoeba).currentState, State::BackupAfterTurn);
        // The state must draw one mark, no matter that its sound starts twice.
        EXPECT_EQ(board.turnNumber(), turn + 1);
        EXPECT_EQ(starts.size(), 2u) << "mark " << mark;
    }
}

}  // namespace
