// The amoebas' insect-avoid behaviour: how it chooses between running, backing and poking, the
// insect it deals with, its ending, and what it costs the amoeba.

#include <gtest/gtest.h>

#include "insect_fixture.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace insect_test {
namespace {

using Avoid = InsectAvoidBehavior::InsectState;

// ChooseState gets everything it needs as arguments, the random draw `r` included, so each choice
// can be checked without an amoeba or any chance.
TEST(InsectAvoidChoice, FacingTheInsectPokesOrBacksByChanceFacingAwayRunsInAZigzag) {
    struct Case {
        engine::Vector3 facing;
        float r, pokeProbability;
        Avoid current, chosen;
    };
    // `away` points from the insect to the amoeba and is the same in all cases; only the facing
    // changes.
    const engine::Vector3 away(1, 0, 0), toward(-1, 0, 0);
    // A draw strictly below the chance pokes: 0.49 does and 0.5 does not. A chance of -1 stands
    // for none given, and then 0.5 applies. The last row faces at a right angle to `away`, which
    // still counts as facing away.
    const Case cases[] = {
        {toward, 0.49f, -1, Avoid::None, Avoid::PokeForward},          // first poke chance 0.5
        {toward, 0.5f, -1, Avoid::None, Avoid::Backup},                //
        {toward, 0.79f, 0.8f, Avoid::PokeFreeze, Avoid::PokeForward},  // after a freeze 0.8
        {toward, 0.8f, 0.8f, Avoid::PokeFreeze, Avoid::Backup},        //
        {toward, 0.1f, -1, Avoid::PokeForward, Avoid::PokeBackward},   // a poke while lunging pulls back
        {away, 0.1f, -1, Avoid::None, Avoid::RunAwayZigZag},           //
        {engine::Vector3(0, 1, 0), 0.1f, -1, Avoid::Backup, Avoid::RunAwayZigZag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", chance " << c.pokeProbability);
        EXPECT_EQ(InsectAvoidBehavior::ChooseState(c.facing, away, c.r, c.pokeProbability, c.current),
                  c.chosen);
    }
}

TEST_F(InsectTest, TheAvoidBehaviourIsNeverChosenAtRandomAndKnowsTheEnclosuresInsects) {
    // One insect is there before the amoeba and one comes after it has started, so the list has to
    // pick up both, in that order.
    InsectItem& early = Insect({50, 50, 0});
    AmoebaMaker& amoeba = Amoeba({-40, -40, 0});
    game.Step(3);
    InsectItem& later = Insect<ImpapopoplInsectItem>({50, -50, 0});
    auto& avoid = Get<InsectAvoidBehavior>(amoeba);
    EXPECT_EQ(avoid.GetSelectionWeight(), 0.0f);
    EXPECT_EQ(avoid.BehaviorName(), "Insect Avoid");
    ASSERT_EQ(avoid.AllInsects().size(), 2u);
    EXPECT_EQ(avoid.AllInsects()[0].get(), &early);
    EXPECT_EQ(avoid.AllInsects()[1].get(), &later);
    // An insect put out of use must leave the list at once, without a step in between.
    coins->InactivateItem(early, false);
    ASSERT_EQ(avoid.AllInsects().size(), 1u);
    EXPECT_EQ(avoid.AllInsects()[0].get(), &later);
}

TEST_F(InsectTest, WithNoInsectNearTheBehaviourEndsAsSoonAsItBegins) {
    AmoebaMaker& amoeba = Amoeba({-40, 0, 0});
    // The insect is kept from moving, so it cannot wander within the 80 units at which it would
    // matter.
    Insect({45, 0, 0}).doNotStartMoving = true;  // 85 units off
    auto& avoid = Get<InsectAvoidBehavior>(amoeba);
    RunAlone(Manager(amoeba), avoid);
    EXPECT_FALSE(avoid.IsRunning());
}

TEST_F(InsectTest, ASquashedMainInsectIsReplacedByTheNextNearestElseTheAmoebaSpinsWaitsAndEnds) {
    AmoebaMaker& amoeba = Amoeba({0, 0, 0});
    game.Step(5);
    // The insects stand 30 and 50 units from the amoeba and do not move, so it is clear which is
    // nearest and which comes next.
    InsectItem& near = Insect({30, 0, 0});
    InsectItem& farther = Insect({0, -50, 0});
    near.doNotStartMoving = farther.doNotStartMoving = true;
    auto& avoid = Get<InsectAvoidBehavior>(amoeba);
    RunAlone(Manager(amoeba), avoid);
    ASSERT_TRUE(avoid.IsRunning());
    EXPECT_EQ(avoid.MainInsect(), &near);
    near.SquashInsect(true);
    // A single step is enough to go over to the next insect, and the avoiding must not pass
    // through an ending state on the way.
    game.Step();
    EXPECT_EQ(avoid.MainInsect(), &farther);
    EXPECT_FALSE(InsectAvoidBehavior::IsEndingState(avoid.CurrentState()));
    farther.SquashInsect(true);
    // With no insect left to replace the squashed one, the ending has to begin within two steps.
    game.Step(2);
    EXPECT_TRUE(InsectAvoidBehavior::IsEndingState(avoid.CurrentState()));
    ASSERT_TRUE(RunUntil([&] { return avoid.CurrentState() == Avoid::WaitAfterAvoid; }, 60));
    // The wait is 2 to 4 seconds, then the behaviour ends.
    Play(1.9);
    EXPECT_TRUE(avoid.IsRunning());
    ASSERT_TRUE(RunUntil([&] { return !avoid.IsRunning(); }, 2 * 60 + 10));
}

TEST_F(InsectTest, AnInsectBackNearDuringTheEndingResumesTheAvoiding) {
    AmoebaMaker& amoeba = Amoeba({0, 0, 0});
    game.Step(5);
    InsectItem& insect = Insect({30, 0, 0});
    insect.doNotStartMoving = true;
    auto& avoid = Get<InsectAvoidBehavior>(amoeba);
    RunAlone(Manager(amoeba), avoid);
    ASSERT_TRUE(avoid.IsRunning());
    // Carried far off: the amoeba turns to where it went.
    insect.transform().setPosition({0, 300, 0});
    ASSERT_TRUE(RunUntil([&] { return InsectAvoidBehavior::IsEndingState(avoid.CurrentState()); }, 60));
    // Back within 80 units of the head: avoiding again, the behaviour never ended.
    const engine::Vector3 head = amoeba.amoebaController()->head->transform().position();
    insect.transform().setPosition(head + engine::Vector3(0, 30, 0));
    ASSERT_TRUE(RunUntil([&] { return !InsectAvoidBehavior::IsEndingState(avoid.CurrentState()); }, 60));
    EXPECT_TRUE(avoid.IsRunning());
}

TEST_F(InsectTest, AvoidingCostsOneMoodUnitAndAddsOneStressUnitASecond) {
    AmoebaMaker& amoeba = Amoeba({0, 0, 0});
    game.Step(5);
    InsectItem& insect = Insect({30, 0, 0});
    // An insect that stays put keeps the behaviour going for the three seconds measured below.
    insect.doNotStartMoving = true;
    auto& avoid = Get<InsectAvoidBehavior>(amoeba);
    AmoebaStateDynamics& states = *amoeba.stateDynamics;
    // Both values start in the middle, which leaves room for the mood to fall and the stress to
    // rise without reaching an end of the scale.
    states.SetStateValue("moo", 0.5f);
    states.SetStateValue("str", 0.5f);
    RunAlone(Manager(amoeba), avoid);
    ASSERT_TRUE(avoid.IsRunning());
    Play(3);
    ASSERT_TRUE(avoid.IsRunning());
    // One unit a second each way: the mood falls by as much as the stress rises.
    const float moodLost = 0.5f - states.GetStateValue("moo");
    const float stressGained = states.GetStateValue("str") - 0.5f;
    // This check is needed before the next: if neither value had changed, the difference and the
    // tolerance would both be zero and the comparison would pass.
    EXPECT_GT(moodLost, 0.0f);
    EXPECT_NEAR(stressGained, moodLost, moodLost * 0.2f);
}

}  // namespace
}  // namespace insect_test
