// The whack-a-mole board in scripted frames: the counts sounded, a game without users, the last
// user leaving a waiting board, the record kept on an equal score, the praise texts, taps in the
// pause, one hit per rise, the three mole groups and the amoebas let through the board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "activity_fixture.h"
#include "engine/ui/text.h"

namespace {

using MoleState = WhackAMoleMole::State;
using engine::Vector3;

// Drives one whack-a-mole board through frames of chosen length and checks its state, its texts
// and its moles. A test makes the board, starts a game through RequestNewGame or Reset, steps
// until a condition such as IsPlaying or GameEnded holds, and writes scores, timers or mole states
// directly where waiting for play to produce them would be slow or random. The record and its date
// are static members shared by boards, so they are put back before each test.
class WhackAMoleItemTest : public activity_test::ActivityTest {
protected:
    void SetUp() override {
        activity_test::ActivityTest::SetUp();
        WhackAMoleItem::record = 0;
        WhackAMoleItem::recordDate = engine::DateTime();
    }
    // Runs as the set-up step of MakeItem. The two counts get separate clips because the sound
    // test tells "go" from a number by comparing clip pointers.
    static void WithClips(WhackAMoleItem& board) {
        board.countdownStartAudio = Clip("count");
        board.countdownGoAudio = Clip("go");
    }
    WhackAMoleItem& MakeBoard(Vector3 at = {0, 0, 0}) {
        return MakeItem<WhackAMoleItem>(ActivityToyTemplates::WhackAMoleTemplate, at, &WithClips);
    }
    // Frames until `done`, at most `frames`; whether it held.
    bool StepUntil(const std::function<bool()>& done, int frames, float frameTime = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) {
            // Asked before the step, so a condition that already holds costs no frame.
            if (done()) return true;
            game.Step(1, frameTime);
        }
        // The last frame stepped has not been checked yet; without this a condition met on exactly
        // that frame would be reported as missed.
        return done();
    }
    static std::string Text(const engine::Ref<engine::ui::Text>& text) { return text.get()->text(); }
    static WhackAMoleMole& FirstMole(WhackAMoleItem& board) { return *board.moleGroups[0].moles[0].get(); }
};

TEST_F(WhackAMoleItemTest, AGameWithoutUsersStartsNextFrameAndSoundsItsCountsInOrder) {
    WhackAMoleItem& board = MakeBoard();
    ASSERT_EQ(board.moleGroups.size(), 3u);
    EXPECT_EQ(board.maxAmoebasAtOnce, 3);
    EXPECT_EQ(board.moles.size(), 6u);
    EXPECT_TRUE(board.gameOverText.get()->gameObject().activeSelf());
    board.RequestNewGame();
    EXPECT_TRUE(board.waitingToStart);
    EXPECT_EQ(Text(board.scoreText), "3");
    EXPECT_EQ(Text(board.resultText), "Waiting for Amoeba");

    // Record the counts as the effects source sounds them, frame by frame, to the game's end.
    std::vector<std::string> sounded;
    // The values before the first frame are the baseline: a count is noted only when it differs
    // from what was last seen.
    int last = board.lastCountdownAudio;
    const engine::AudioClip* lastClip = board.effectsAudioSource.get()->clip().get();
    const double started = engine::Time::time();
    double countdownEnded = -1;
    auto note = [&] {
        const engine::AudioClip* clip = board.effectsAudioSource.get()->clip().get();
        const bool go = clip == board.countdownGoAudio.get();
        // A changed count above zero is noted as a number even if the "go" clip is still set on
        // the source. "go" needs its own clip plus a change of clip or count, so a clip that stays
        // set over many frames is noted once.
        if (board.lastCountdownAudio != last && board.lastCountdownAudio > 0)
            sounded.push_back(std::to_string(board.lastCountdownAudio));
        else if (go && (clip != lastClip || board.lastCountdownAudio != last))
            sounded.push_back("go");
        last = board.lastCountdownAudio;
        lastClip = clip;
        // The -1 means "not seen yet", so only the first frame with the countdown used up is kept.
        if (countdownEnded < 0 && board.countdownRemain <= 0) countdownEnded = engine::Time::time();
    };
    constexpr float frame = 0.05f;
    // 25 s of frames at most, enough for the 1.5 s countdown and the 20 s game, 21.5 s together.
    // The limit keeps a game that never ends from hanging the test.
    for (int i = 0; i < 25 / frame && !board.GameEnded; ++i) {
        game.Step(1, frame);
        if (i == 0) {
            EXPECT_FALSE(board.waitingToStart);
        }
        // Noted after the step and before the loop looks at GameEnded again, so a sound made on
        // the closing frame is still recorded.
        note();
    }
    ASSERT_TRUE(board.GameEnded);
    EXPECT_EQ(sounded, (std::vector<std::string>{"3", "2", "1", "go", "4", "3", "2", "1", "go"}));
    // The countdown takes 1.5 s at double speed, the game 20 s.
    EXPECT_NEAR(countdownEnded - started, 1.5f + frame, frame + 1e-3f);
    // Both moments are seen only at the end of a frame, hence the tolerance of one frame: 19.949
    // to 20.051 s passes.
    EXPECT_NEAR(engine::Time::time() - countdownEnded, 20.0f, frame + 1e-3f);
    EXPECT_EQ(board.GamesPlayed, 1);
    EXPECT_FALSE(board.HasBegan);
    // The pause of 2 s began this frame, whose time it has already lost.
    EXPECT_FLOAT_EQ(board.refractoryRemain, 2.0f - frame);
    EXPECT_TRUE(board.gameOverText.get()->gameObject().activeSelf());
    EXPECT_FALSE(board.timeSlider.get()->gameObject().activeSelf());
}

TEST_F(WhackAMoleItemTest, AnEqualScoreRewritesTheRecordAndTheTitleShowsANewRecordWhileItIsBeaten) {
    WhackAMoleItem& board = MakeBoard();
    WhackAMoleItem::record = 2;
    // A date well in the past, so that a rewritten record shows by its date even though the number
    // stays 2.
    WhackAMoleItem::recordDate = engine::DateTime(2020, 1, 1);
    board.Reset(true, false);
    ASSERT_TRUE(StepUntil([&] { return board.IsPlaying(); }, 200));
    board.score = 2;
    game.Step();
    EXPECT_EQ(Text(board.recordTitle), "Record");
    board.score = 3;
    game.Step();
    EXPECT_EQ(Text(board.recordTitle), "New Record!");
    // Back to an equal score before the end. The record must come out as 2, which also shows that
    // the 3 held for a moment during play was not stored.
    board.score = 2;
    // 220 frames of 0.1 s are 22 s, just over the length of a game.
    ASSERT_TRUE(StepUntil([&] { return board.GameEnded; }, 220, 0.1f));
    EXPECT_EQ(WhackAMoleItem::record, 2);
    EXPECT_GT(WhackAMoleItem::recordDate, engine::DateTime(2020, 1, 1));
    EXPECT_EQ(Text(board.recordText), "2");
    // A lower score keeps the record and its date.
    const engine::DateTime kept = WhackAMoleItem::recordDate;
    // Cuts the pause after the first game short, so the second can start at once.
    board.refractoryRemain = 0;
    board.Reset(true, false);
    ASSERT_TRUE(StepUntil([&] { return board.IsPlaying(); }, 200));
    board.score = 1;
    ASSERT_TRUE(StepUntil([&] { return board.GameEnded; }, 220, 0.1f));
    EXPECT_EQ(WhackAMoleItem::recordDate, kept);
}

TEST_F(WhackAMoleItemTest, ThePraiseFollowsTheScoreInStepsOfFive) {
    WhackAMoleItem& board = MakeBoard();
    struct Case {
        int score;
        const char* praise;
        const char* shown;
    };
    // The pairs 4 and 5, and 99 and 100, sit on either side of a change of text. From 100 on the
    // last praise stays, however high the score, and 1234 shows the thousands separator.
    const Case cases[] = {{0, "", "0"},
                          {4, "", "4"},
                          {5, "Good Job!", "5"},
                          {99, "Out of this world!", "99"},
                          {100,
                           "Huh!!!?"
                           "?!?!?",
                           "100"},
                          {250,
                           "Huh!!!?"
                           "?!?!?",
                           "250"},
                          {1234,
                           "Huh!!!?"
                           "?!?!?",
                           "1,234"}};
    for (const Case& c : cases) {
        board.score = c.score;
        // Called directly, so the texts are checked against the score alone, without a game being
        // played.
        board.UpdateUI();
        EXPECT_EQ(Text(board.resultText), c.praise) << c.score;
        EXPECT_EQ(Text(board.scoreText), c.shown) << c.score;
    }
}

TEST_F(WhackAMoleItemTest, AMoleScoresOncePerRiseAndOnlyWhileTheGameIsOn) {
    WhackAMoleItem& board = MakeBoard();
    WhackAMoleMole& mole = FirstMole(board);
    EXPECT_EQ(mole.currentState, MoleState::Hidden);
    mole.TriggerHit();
    EXPECT_EQ(board.score, 0);
    board.Reset(true, false);
    ASSERT_TRUE(StepUntil([&] { return board.IsPlaying(); }, 200));
    // A mole waiting below scores nothing; a rising one scores at once, and only once.
    mole.StartState(MoleState::WaitingToScaleIn);
    mole.currentRemain = 10;
    mole.TriggerHit();
    EXPECT_EQ(board.score, 0);
    mole.StartState(MoleState::ScaleIn);
    EXPECT_FLOAT_EQ(mole.CanHitScore(), 100.0f);
    // Two hits with no frame between them: the second must be refused by the mole's own state, not
    // by time passing.
    mole.TriggerHit();
    mole.TriggerHit();
    EXPECT_EQ(board.score, 1);
    EXPECT_FLOAT_EQ(mole.CanHitScore(), 0.0f);
    // It finishes rising and sinks straight away.
    ASSERT_TRUE(StepUntil([&] { return mole.currentState == MoleState::ScaleOut; }, 60));
    // A standing mole scores its time left plus one.
    WhackAMoleMole& other = *board.moleGroups[0].moles[1].get();
    // A second mole is used because the first has spent its hit. Its value stays above the 0 of a
    // mole that cannot be hit, and falls as its time runs out: with 0.5 s left it is 1.5.
    other.StartState(MoleState::ScaleIn);
    other.StartState(MoleState::WaitForHit);
    EXPECT_FLOAT_EQ(other.CanHitScore(), other.currentRemain + 1);
}

TEST_F(WhackAMoleItemTest, MolesRiseScaledUpWhileTheGamePlaysAndHideWhenItEnds) {
    WhackAMoleItem& board = MakeBoard();
    board.Reset(true, false);
    // Guards against an empty pass: if no mole ever stood, the checks inside the loop would not
    // run at all.
    bool sawStanding = false;
    // 120 frames of 0.05 s are 6 s: the 1.5 s countdown and about 4.5 s of play.
    for (int frame = 0; frame < 120; ++frame) {
        game.Step(1, 0.05f);
        for (const auto& mole : board.moles)
            if (mole.get()->currentState == MoleState::WaitForHit) {
                sawStanding = true;
                EXPECT_EQ(mole.get()->moleSprite.get()->transform().localScale(),
                          mole.get()->moleInitialScale);
                EXPECT_TRUE(mole.get()->moleCollider.get()->enabled());
            }
    }
    EXPECT_TRUE(sawStanding);
    ASSERT_TRUE(StepUntil([&] { return board.GameEnded; }, 200, 0.1f));
    // The game can end with moles still up, so they get time to sink before they are checked.
    game.Step(120);
    for (const auto& mole : board.moles) {
        EXPECT_EQ(mole.get()->currentState, MoleState::Hidden);
        EXPECT_FALSE(mole.get()->moleCollider.get()->enabled());
    }
}

TEST_F(WhackAMoleItemTest, AGroupWithoutMolesSelectsNothing) {
    WhackAMoleItem::MoleGroup empty;
    EXPECT_FALSE(empty.SelectMoleToHit());
    EXPECT_EQ(empty.SelectedMole(), nullptr);
    EXPECT_FALSE(empty.CanHit());
}

TEST_F(WhackAMoleItemTest, ThreeGroupsTakeThreeAmoebasAndTheLastToLeaveAWaitingBoardStartsTheGame) {
    WhackAMoleItem& board = MakeBoard();
    AmoebaMaker& left = MakeAmoebaAt({-45, 0, 0});
    AmoebaMaker& right = MakeAmoebaAt({45, 0, 0});
    AmoebaMaker& below = MakeAmoebaAt({0, -45, 0});
    AmoebaMaker& fourth = MakeAmoebaAt({0, 45, 0});
    // The order matters: the fourth is refused because the three groups are already taken.
    for (AmoebaMaker* a : {&left, &right, &below, &fourth}) board.AddInUse(*a);
    ASSERT_EQ(board.amoebaUsers.size(), 3u);
    EXPECT_FALSE(board.IsInUseByAmoeba(fourth));
    // Each took the group nearest its head.
    EXPECT_EQ(board.GetAmoebaUser(left)->moleGroup, &board.moleGroups[0]);
    EXPECT_EQ(board.GetAmoebaUser(right)->moleGroup, &board.moleGroups[1]);
    EXPECT_EQ(board.GetAmoebaUser(below)->moleGroup, &board.moleGroups[2]);
    {
        engine::LogCapture log;
        board.AddInUse(left);
        EXPECT_TRUE(log.Contains("Amoeba already has AmoebaUser assigned for it!"));
    }
    // The left amoeba plays from the left: its places lie left of the board, level with its group.
    const float h = left.amoebaController()->head.get()->Radius();
    const Vector3 c = board.moleGroups[0].CenterPosition();
    // The approach point lies eight head radii outside the board's left edge at x = -25; a radius
    // of 2 would give -41. The place to play from is nearer, 4 plus two radii from the group's
    // centre.
    const Vector3 approach = board.GetApproachPosition(left);
    EXPECT_NEAR(approach.x, -25 - 8 * h, 0.05f);
    EXPECT_NEAR(approach.y, c.y, 1e-3f);
    EXPECT_NEAR(board.GetPlayPosition(left).x, c.x - (4 + 2 * h), 1e-3f);
    EXPECT_NEAR(board.GetBackupPosition(left).x, -25 - 200, 0.05f);
    // The axis points from the amoeba towards the board, so an amoeba on the left faces +x.
    EXPECT_EQ(board.AxisDirection(left), Vector3(1, 0, 0));
    EXPECT_NEAR(board.GetApproachPosition(below).y, -25 - 8 * h, 0.05f);

    board.RequestNewGame();
    // With users still on their way, frames alone do not start the game, unlike on a board without
    // users.
    game.Step(5);
    EXPECT_TRUE(board.waitingToStart);
    EXPECT_EQ(Text(board.resultText), "Waiting for Amoebas");
    board.RemoveInUse(left);
    board.RemoveInUse(right);
    EXPECT_TRUE(board.waitingToStart);
    // No frame is stepped after this call: the last user's leaving starts the countdown itself.
    board.RemoveInUse(below);
    EXPECT_FALSE(board.waitingToStart);
    EXPECT_GT(board.countdownRemain, 0);
    EXPECT_TRUE(board.HasBegan);
}

TEST_F(WhackAMoleItemTest, ALeaverCannotRejoinWhileItOverlapsTheBoard) {
    WhackAMoleItem& board = MakeBoard();
    AmoebaMaker& amoeba = MakeAmoebaAt({-20, 0, 0});
    game.Step(2);
    board.AddInUse(amoeba);
    board.IgnoreCollisionsWithAmoeba(amoeba, true);
    const int ignoring = board.boardCollider.get()->gameObject().layer();
    EXPECT_EQ(ignoring, PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(&amoeba, nullptr, nullptr));
    board.RemoveInUse(amoeba);
    ASSERT_EQ(board.exitingAmoebas.size(), 1u);
    game.Step();
    ASSERT_TRUE(board.HasAmoebaOverlap(amoeba));
    // The refused attempt must also leave the layer alone, or the board would become solid while
    // the amoeba is still inside it.
    board.AddInUse(amoeba);
    EXPECT_FALSE(board.IsInUseByAmoeba(amoeba));
    EXPECT_EQ(board.boardCollider.get()->gameObject().layer(), ignoring);
    // Once clear of the board it may play again, and the board stops letting it through.
    board.container.get()->transform().setPosition(Vector3(0, 60, 0));
    game.Step(3);
    EXPECT_TRUE(board.exitingAmoebas.empty());
    EXPECT_EQ(board.boardCollider.get()->gameObject().layer(),
              PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(nullptr, nullptr, nullptr));
    // The same call that was refused above now succeeds, so the refusal lasted only as long as the
    // overlap.
    board.AddInUse(amoeba);
    EXPECT_TRUE(board.IsInUseByAmoeba(amoeba));
}

TEST_F(WhackAMoleItemTest, TapsInThePauseCallNobodyAndTapsWhileWaitingCallAFurtherAmoeba) {
    WhackAMoleItem& board = MakeBoard();
    AmoebaMaker& first = MakeAmoebaAt({-40, 0, 0});
    AmoebaMaker& second = MakeAmoebaAt({40, 0, 0});
    AmoebaMaker& third = MakeAmoebaAt({0, -40, 0});
    // Added by hand, without a behaviour being started. The first amoeba therefore uses the board
    // but has no active whack-a-mole, and the check after the tap can show that the tap passed it
    // over.
    board.AddInUse(first);
    board.AddInUse(second);
    board.RequestNewGame();
    TouchHandler::TouchInfo tap(1, Screen(board.transform().position()), engine::TouchPhase::Ended,
                                &board.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    board.HandleSingleTap(tap);
    game.Step();
    EXPECT_NE(Manager(third).GetActiveBehavior<WhackAMoleBehavior>(), nullptr);
    EXPECT_EQ(Manager(first).GetActiveBehavior<WhackAMoleBehavior>(), nullptr);

    // During the pause after a game nobody is called.
    Manager(third).EndActiveBehaviors();
    board.RemoveInUse(first);
    board.RemoveInUse(second);
    board.Reset(true, false);
    ASSERT_TRUE(StepUntil([&] { return board.GameEnded; }, 250, 0.1f));
    // Without this the last check could pass or fail for the wrong reason, since it only means
    // something while the pause is running.
    ASSERT_GT(board.refractoryRemain, 0);
    // Ends whatever the three are doing, so that a whack-a-mole left over from the game is not
    // mistaken for one called by the tap.
    for (AmoebaMaker* a : {&first, &second, &third}) Manager(*a).EndActiveBehaviors();
    board.HandleSingleTap(tap);
    game.Step();
    for (AmoebaMaker* a : {&first, &second, &third})
        EXPECT_EQ(Manager(*a).GetActiveBehavior<WhackAMoleBehavior>(), nullptr);
}

}  // namespace
