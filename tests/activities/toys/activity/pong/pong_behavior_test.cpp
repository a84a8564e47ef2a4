// The amoeba's game of pong: its tables, the skill's error draws, a tap's game against the
// player from the walk to the paddle and the serve, the invited opponent leaving, the closing
// dances with the championship award, and the play time as practice of the skill.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pong_fixture.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_skills.h"
#include "world/playground/picked_up_items.h"

namespace {

using PongState = PongBehavior::PongState;
using TableState = PongItem::State;

// Plays PongBehavior and PongItem against each other by stepping the game and polling the state
// each of them keeps. Tap begins a game through the table; after it, Pong gives the amoeba's
// behavior, Plays tells whether that behavior is still active, and Practice reads the experience
// credited to its skill. Tests about a late moment of a game write states and scores directly and
// then step, so the walk and the rallies need not be played out.
class PongBehaviorTest : public pong_test::PongTest {
protected:
    static bool Plays(AmoebaMaker& amoeba) {
        return amoeba.behaviorManager()->GetActiveBehavior<PongBehavior>() != nullptr;
    }
    // The -1 keeps a skill without an entry apart from one with zero experience, so a before and
    // after comparison also notices an entry that was merely created.
    static double Practice(AmoebaMaker& amoeba) {
        auto& skills = amoeba.amoebaSkills->amoebaSkillsInfo.skills;
        auto entry = skills.find(std::string(PongBehavior::skillID));
        return entry == skills.end() ? -1 : entry->second.totalExperience;
    }
    // A tap's game: the closest amoeba called to the table, its game begun.
    void Tap(PongItem& table, AmoebaMaker& amoeba) {
        // ASSERT macros only compile in functions returning void, so Tap returns nothing and its
        // callers fetch the behavior through Pong afterwards.
        ASSERT_TRUE(table.ActivateBehavior(amoeba, true));
        ASSERT_TRUE(StepUntil(1, [&] { return Pong(amoeba).IsRunning(); }));
    }
};

TEST_F(PongBehaviorTest, TheWeightIsHalfTheTablesWeightWhileATableStands) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0}, 1, {{"phy", 0.8f}, {"moo", 0.5f}, {"str", 0.2f}});
    PongBehavior& pong = Pong(amoeba);
    EXPECT_EQ(pong.BehaviorName(), "Pong");
    EXPECT_TRUE(pong.IsHighPriority());
    EXPECT_EQ(pong.GetSelectionWeight(), 0.0f);
    PongItem& table = MakeTable();
    EXPECT_EQ(pong.allPongItems.size(), 1u);
    // CalculateCurrentSelectionWeight gives the full weight; GetSelectionWeight halves it while a
    // table stands and gives 0 without one.
    EXPECT_NEAR(pong.GetSelectionWeight(), pong.CalculateCurrentSelectionWeight() / 2, 1e-6f);
    // Zero would also be half of zero, so the check above proves something only if the weight is
    // positive.
    EXPECT_GT(pong.GetSelectionWeight(), 0.0f);
    // MakeTable announced the table through the enclosure, so it is also taken away through the
    // enclosure, and the weight is read after a step.
    enclosure->RemoveTransientPlaygroundItem(*table.container.get(), true);
    game.Step();
    EXPECT_EQ(pong.GetSelectionWeight(), 0.0f);
    // The tables of the class.
    const auto& weights = PongBehavior::selectionWeightsTable();
    EXPECT_FLOAT_EQ(weights.at("phy").weight, 4);
    EXPECT_FLOAT_EQ(weights.at("str").weight, -0.3f);
    EXPECT_FLOAT_EQ(weights.at("bor").weight, 0.1f);
    EXPECT_FLOAT_EQ(PongBehavior::awardUnitsPerSecondTable().at("moo"), 0.6f);
    EXPECT_FLOAT_EQ(PongBehavior::awardUnitsPerSecondTable().at("bor"), -0.6f);
    EXPECT_FLOAT_EQ(PongBehavior::awardUnitsForChampionshipTable().at("moo"), 10);
    EXPECT_FLOAT_EQ(PongBehavior::awardUnitsForChampionshipTable().at("str"), -5);
}

TEST_F(PongBehaviorTest, TheSkillSetsTheErrorAndTheFactorsStayInTheirRanges) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    PongBehavior& pong = Pong(amoeba);
    struct Case {
        float skill, draw, sigma;
    };
    // The expected deviation falls in a line from 0.15 at skill 0 to 0.03 at skill 1: skill 0.5
    // gives 0.15 - 0.12 * 0.5 = 0.09. The draws of 100 and -100 are far larger than any factor's
    // range.
    for (const Case& c : {Case{0, 0, 0.15f}, Case{1, 0, 0.03f}, Case{0.5f, 0, 0.09f}, Case{0, 100, 0.15f},
                          Case{1, -100, 0.03f}, Case{0.5f, 100, 0.09f}}) {
        SCOPED_TRACE(std::to_string(c.skill) + " " + std::to_string(c.draw));
        std::vector<float> deviations;
        // Replaces the random source: it records each deviation asked for and returns the fixed
        // draw. It captures this pass's locals by reference, so every pass installs its own before
        // the adjustment runs.
        pong.gaussian = [&](float mean, float deviation) {
            EXPECT_EQ(mean, 0.0f);
            deviations.push_back(deviation);
            return c.draw;
        };
        pong.skillLevel = c.skill;
        pong.AdjustSkillParametersWithError();
        ASSERT_EQ(deviations.size(), 4u) << "one draw for each factor";
        for (float d : deviations) EXPECT_NEAR(d, c.sigma, 1e-6f);
        // With a draw of 100 or -100 an unlimited factor would land far outside, so these bounds
        // show that the error is clamped and not just added.
        EXPECT_GE(pong.playMovementMultiplier, 2.2f);
        EXPECT_LE(pong.playMovementMultiplier, 2.8f);
        EXPECT_GE(pong.beginMovementHorzDistanceToward, 0.6f);
        EXPECT_LE(pong.beginMovementHorzDistanceToward, 1.0f);
        EXPECT_GE(pong.beginMovementHorzDistanceAway, 0.15f);
        EXPECT_LE(pong.beginMovementHorzDistanceAway, 0.4f);
        EXPECT_GE(pong.currentTargetYWeight, 0.3f);
        EXPECT_LE(pong.currentTargetYWeight, 1.0f);
        if (c.draw == 0) {
            // With no error the multiplier runs in a line over its range: skill 0.5 gives 2.2 +
            // 0.6 * 0.5 = 2.5.
            EXPECT_NEAR(pong.playMovementMultiplier, 2.2f + 0.6f * c.skill, 1e-5f)
                << "no error, the skill's own";
        }
    }
}

TEST_F(PongBehaviorTest, ATapStartsAGameAgainstThePlayerThatServesOnceTheAmoebaHoldsItsPaddle) {
    PongItem& table = MakeTable();
    AmoebaMaker& amoeba = MakeAmoebaAt({-50, 20, 0});
    Tap(table, amoeba);
    PongBehavior& pong = Pong(amoeba);
    EXPECT_FALSE(pong.IsAgainstOtherAmoeba());
    // Only the good units are raised in a game against the player; the game between two amoebas
    // further down expects a multiplier of 1 here.
    EXPECT_FLOAT_EQ(pong.awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(pong.awardUnitsPerSecondBadMultiplier, 1.0f);
    EXPECT_TRUE(table.UseUserNameForEmptyPaddle());
    // The table is in use as soon as the amoeba is called, while the amoeba is still on its way
    // and no play time has run.
    EXPECT_EQ(table.currentState, TableState::WaitingForReady);
    EXPECT_EQ(pong.currentState, PongState::Approaching);
    EXPECT_EQ(pong.totalPlayTime, 0.0f);
    // The walk to its end of the table, the paddle taken, the count-down and the serve.
    ASSERT_TRUE(StepUntil(30, [&] { return pong.currentState == PongState::Playing; }))
        << int(pong.currentState) << " table " << int(table.currentState);
    PongPaddle* paddle = table.GetPaddleForAmoeba(&amoeba);
    ASSERT_NE(paddle, nullptr);
    EXPECT_TRUE(pong.HasPickedUpPaddle(paddle->rb.get()));
    EXPECT_TRUE(table.IsGameInProgress());
    EXPECT_EQ(pong.autoEndBehaviorRemain, -1.0f) << "no auto end once at the table";
    EXPECT_EQ(pong.escapeIfMinimalMovementExceeds, -1.0f);
    // The player never moves the free paddle: the amoeba wins the points, then the game.
    ASSERT_TRUE(StepUntil(60, [&] { return table.HasChampion(); }))
        << table.scores[0] << ":" << table.scores[1];
    EXPECT_TRUE(table.AmoebaIsChampion(&amoeba));
    // The table has its champion first and the behavior reacts to it in its own update, so the
    // dance gets a moment to begin.
    ASSERT_TRUE(StepUntil(1, [&] { return pong.currentState == PongState::CelebratingDance; }));
    EXPECT_FALSE(pong.HasPickedUpPaddle(paddle->rb.get())) << "the paddle let go for the dance";
    EXPECT_GE(pong.gameOverRemain, 2.9f);
    EXPECT_LE(pong.gameOverRemain, 4.0f);
    // Copied now, because the practice is compared with it after the behavior has ended.
    const float played = pong.totalPlayTime;
    EXPECT_GT(played, 1.0f);
    // At most 4 seconds of the dance remain here, so 5 are enough for the behavior to end by
    // itself.
    ASSERT_TRUE(StepUntil(5, [&] { return !Plays(amoeba); }));
    // Each second of play counts as one unit of experience. The tolerance is far below the length
    // of the dance, so dance time counted as practice would fail here.
    EXPECT_NEAR(Practice(amoeba), played, 0.05);
    EXPECT_EQ(table.NumberInUse(), 0);
    EXPECT_EQ(table.currentState, TableState::NotInUse);
}

TEST_F(PongBehaviorTest, AGameThatNeverReachedPlayAddsNoPractice) {
    PongItem& table = MakeTable();
    AmoebaMaker& amoeba = MakeAmoebaAt({-50, 20, 0});
    const double before = Practice(amoeba);
    Tap(table, amoeba);
    game.Step(30);
    // Guards the test's premise: half a second after the tap the amoeba must still be short of
    // playing, otherwise practice would be due.
    ASSERT_NE(Pong(amoeba).currentState, PongState::Playing);
    amoeba.behaviorManager()->EndActiveBehaviors();
    game.Step();
    EXPECT_EQ(Practice(amoeba), before);
    EXPECT_EQ(table.NumberInUse(), 0);
}

TEST_F(PongBehaviorTest, OnlyTheChampionIsAwardedAfterItsDance) {
    for (bool champion : {true, false}) {
        SCOPED_TRACE(champion);
        PongItem& table = MakeTable();
        AmoebaMaker& amoeba = MakeAmoebaAt({-50, 20, 0}, 1, {{"phy", 0.5f}, {"moo", 0.5f}});
        Tap(table, amoeba);
        PongBehavior& pong = Pong(amoeba);
        // Stops the units awarded per second, so that any change of mood measured below comes from
        // the championship award.
        pong.StopAwardingStateUnits(false);
        pong.StartState(PongState::Playing);
        const int slot = table.GetAmoebaIndex(&amoeba);
        table.scores = {0, 0};
        // The winning score goes to the amoeba's own slot or to the other one. For an amoeba in
        // slot 0 that must lose, 1 - 0 picks slot 1 and the scores become 0:3.
        table.scores[size_t(champion ? slot : 1 - slot)] = 3;
        table.StartState(TableState::PlayerWonRound);
        ASSERT_TRUE(table.HasChampion());
        const float moodBefore = amoeba.stateDynamics->GetStateValue("moo", false);
        // One step lets the behavior see the champion, choose its dance and give the award, if
        // any.
        game.Step();
        EXPECT_EQ(pong.currentState, champion ? PongState::CelebratingDance : PongState::DefeatDance);
        const float moodAfter = amoeba.stateDynamics->GetStateValue("moo", false);
        if (champion)
            EXPECT_GT(moodAfter, moodBefore + 0.001f);
        else
            EXPECT_NEAR(moodAfter, moodBefore, 1e-6f);
        // The behavior is ended while its table and amoeba still exist; then both are destroyed,
        // so the next pass starts with a single table and a single amoeba.
        amoeba.behaviorManager()->EndActiveBehaviors();
        engine::DestroyImmediate(table.container->gameObject());
        engine::DestroyImmediate(amoeba.gameObject());
        game.Step();
    }
}

TEST_F(PongBehaviorTest, AnAmoebaInvitesAnotherAndLeavesWhenItsOpponentLeaves) {
    PongItem& table = MakeTable();
    AmoebaMaker& host = MakeAmoebaAt({-50, 20, 0});
    AmoebaMaker& guest = MakeAmoebaAt({50, 20, 0});
    // The amoeba chose the game itself: it invites the other one to the same table.
    ASSERT_TRUE(host.behaviorManager()->ReplaceActiveBehaviors<PongBehavior>(false, &table, true));
    ASSERT_TRUE(StepUntil(1, [&] { return Plays(host) && Plays(guest); }));
    EXPECT_TRUE(Pong(host).IsAgainstOtherAmoeba());
    EXPECT_TRUE(Pong(guest).IsAgainstOtherAmoeba());
    EXPECT_EQ(table.NumberInUse(), 2);
    EXPECT_FALSE(table.UseUserNameForEmptyPaddle());
    EXPECT_FLOAT_EQ(Pong(host).awardUnitsPerSecondGoodMultiplier, 1.0f);
    EXPECT_NE(table.GetAmoebaIndex(&host), table.GetAmoebaIndex(&guest));
    // Both must be ready before the table counts down.
    Pong(host).currentState = PongState::ReadyToStart;
    game.Step();
    EXPECT_EQ(table.currentState, TableState::WaitingForReady);
    // The guest goes: the host's game ends within a frame, and it idles 1.5 to 2 s.
    guest.behaviorManager()->EndActiveBehaviors();
    game.Step();
    EXPECT_FALSE(Plays(host));
    BaseBehavior* blank = host.behaviorManager()->blankBehavior();
    ASSERT_NE(blank, nullptr);
    ASSERT_TRUE(blank->IsRunning());
    // The length of the idle time is handed to the blank behavior as the double parameter of its
    // session, which can be read only while that behavior runs.
    const double idle = blank->currentSessionInfo()->parameters.doubleParam;
    EXPECT_GE(idle, 1.5);
    EXPECT_LE(idle, 2.0);
}

}  // namespace
