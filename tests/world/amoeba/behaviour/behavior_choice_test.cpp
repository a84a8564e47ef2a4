/*
 * Checks how the manager picks what an amoeba does next: first a type by the weights of its
 * selectors, then a behaviour of that type by the behaviours' own weights. The fixture replaces
 * the manager's random draw with a value the test sets, so each choice can be worked out by hand.
 * Further tests cover the fallbacks, such as the blank pause when no behaviour has a usable
 * weight, and an escape that interrupts a running behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "behaviour_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"

namespace behaviour_test {
namespace {

using T = BehaviorManager::BehaviorTypes;

class BehaviorChoiceTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        maker = &MakeAmoebaWith(1);
        manager = &Manager(*maker);
        // The draw returns r whatever range is asked for, so a test must choose r to suit its
        // weights. The range is recorded because its upper end shows the sum the manager computed.
        manager->randomRange = [this](float a, float b) {
            lastRange = {a, b};
            return r;
        };
    }
    // The positions follow the order feeding, playing, stress relief, the same order by which the
    // selectors are indexed with the type elsewhere in these tests.
    void SetTypeWeights(float feeding, float playing, float stress) {
        FixWeight(*manager->behaviorTypeSelectors()[0], feeding);
        FixWeight(*manager->behaviorTypeSelectors()[1], playing);
        FixWeight(*manager->behaviorTypeSelectors()[2], stress);
    }
    AmoebaMaker* maker = nullptr;
    BehaviorManager* manager = nullptr;
    float r = 0;
    std::pair<float, float> lastRange{-1, -1};
};

// Feeding does not grow evenly with hunger: from 0.25 to 0.5 the weight rises fourfold, 3.125 to
// 12.5, while from 0.5 to 1.0 it only doubles to 25.
TEST_F(BehaviorChoiceTest, SelectorWeightsFromTheStateValues) {
    struct Case {
        float hunger, mood, friendliness, stress;
        T type;
        float weight;
    };
    const Case cases[] = {
        {0.25f, 0.5f, 0.5f, 0.0f, T::feeding, 3.125f},   {0.75f, 0.5f, 0.5f, 0.0f, T::feeding, 21.339f},
        {0.5f, 0.5f, 0.5f, 0.0f, T::feeding, 12.5f},     {1.0f, 0.5f, 0.5f, 0.0f, T::feeding, 25.0f},
        {0.5f, 0.5f, 0.5f, 0.0f, T::playing, 0.5f},      {1.0f, 1.0f, 0.0f, 0.0f, T::playing, 1.0f / 1.2f},
        {0.5f, 1.0f, 0.5f, 0.0f, T::stressRelief, 0.0f},
    };
    for (const Case& c : cases) {
        maker->stateDynamics->SetStateValue("hun", c.hunger);
        maker->stateDynamics->SetStateValue("moo", c.mood);
        maker->stateDynamics->SetStateValue("fri", c.friendliness);
        maker->stateDynamics->SetStateValue("str", c.stress);
        // The step comes between setting the values and reading the weight, so that a weight held
        // from the previous case's frame cannot be the answer.
        game.Step();
        EXPECT_NEAR(manager->behaviorTypeSelectors()[size_t(c.type)]->GetSelectionWeight(), c.weight, 1e-3f)
            << "hunger " << c.hunger << " type " << int(c.type);
    }
}

// With weights 3, 0 and 1 a draw of 3.0 still belongs to feeding, since the bound is inclusive,
// and 3.5 goes on to stress relief. A zero weight does not win even at draw 0, a NaN weight is
// passed over, and playing is chosen when all weights are zero.
TEST_F(BehaviorChoiceTest, TypeChoiceWalksARunningTotal) {
    struct Case {
        float feeding, playing, stress, r;
        T chosen;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {3, 0, 1, 3.0f, T::feeding},       {3, 0, 1, 3.5f, T::stressRelief}, {1, -1, 2, 1.0f, T::feeding},
        {1, -1, 2, 1.5f, T::stressRelief}, {1, -1, 2, 0.5f, T::feeding},     {0, 2, 0, 0.0f, T::playing},
        {0, 2, 0, 2.0f, T::playing},       {1, 1, 0, 1.0f, T::feeding},      {0, 0, 0, 0.0f, T::playing},
        {nan, 1, 0, 0.5f, T::playing},
    };
    for (const Case& c : cases) {
        SetTypeWeights(c.feeding, c.playing, c.stress);
        r = c.r;
        EXPECT_EQ(manager->SelectRandomBehaviorType(), c.chosen)
            << c.feeding << ", " << c.playing << ", " << c.stress << " r " << c.r;
        EXPECT_EQ(manager->selectedType, c.chosen);
    }
    // A negative weight never wins, whatever r.
    SetTypeWeights(1, -1, 2);
    // The draws cover the whole range from 0 to the sum, 1 - 1 + 2 = 2, with both ends included.
    for (float draw : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) {
        r = draw;
        EXPECT_NE(manager->SelectRandomBehaviorType(), T::playing);
    }
    EXPECT_FLOAT_EQ(lastRange.second, 2.0f) << "the sum counts the negative weight";
}

// The blank behaviour is the result when nothing in the list can be chosen. With two weights of
// 0.5, draw 0 falls to the first probe and 0.75, being past 0.5, to the second.
TEST_F(BehaviorChoiceTest, BehaviourChoiceWithinAList) {
    auto& first = Get<PlayProbe>(*maker);
    auto& second = Get<PlayProbe2>(*maker);
    BaseBehavior* blank = manager->blankBehavior();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    first.weight = 0;
    second.weight = 0;
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, nullptr), blank) << "sum 0";

    first.weight = 0.5f;
    second.weight = 0.5f;
    r = 0;
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, nullptr), &first);
    r = 0.75f;
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, nullptr), &second);

    first.weight = 0;
    r = 0;
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, nullptr), &second) << "never the zero weight";
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, &second), blank) << "only the excluded weighs";

    first.weight = nan;
    second.weight = 1;
    r = 1;
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, nullptr), &second) << "NaN is ignored";
    // The upper end of the range is 1, so the NaN did not enter the sum; otherwise the sum itself
    // would be NaN.
    EXPECT_FLOAT_EQ(lastRange.second, 1.0f);
    first.weight = std::numeric_limits<float>::infinity();
    EXPECT_EQ(manager->SelectRandomBehaviorOfType(T::playing, nullptr), &second) << "infinity is ignored";
}

TEST_F(BehaviorChoiceTest, AllTypeWeightsZeroChoosesPlaying) {
    auto& play = Get<PlayProbe>(*maker);
    // Gives the playing list a candidate; without one the type could be chosen and the manager
    // would still fall back to the blank pause.
    play.weight = 1;
    manager->EndActiveBehaviors();
    SetTypeWeights(0, 0, 0);
    manager->SelectAndStartRandomBehavior();
    EXPECT_TRUE(play.IsRunning());
}

// The running behaviour ends within the call, high priority or not, but its successor is checked
// only after a step. The result tells whether an escape was found: on false the old behaviour has
// ended all the same and a blank pause follows.
TEST_F(BehaviorChoiceTest, AnEscapeReplacesAHighPriorityBehaviour) {
    auto& play = Get<PlayProbe>(*maker);
    auto& escape = Get<EscapeProbe>(*maker);
    play.highPriority = true;
    escape.weight = 1;
    r = 0.5f;
    RunAlone(*manager, play);
    EXPECT_TRUE(manager->BeginRandomEscapeBehavior(false, nullptr));
    EXPECT_FALSE(play.IsRunning());
    game.Step();
    EXPECT_TRUE(escape.IsRunning());

    escape.weight = 0;
    RunAlone(*manager, play);
    EXPECT_FALSE(manager->BeginRandomEscapeBehavior(false, nullptr)) << "no escape can run: a pause";
    EXPECT_FALSE(play.IsRunning());
    game.Step();
    EXPECT_TRUE(manager->IsActiveBehaviorOfType<BlankBehavior>());
}

TEST_F(BehaviorChoiceTest, BlankPauseDurations) {
    auto* blank = static_cast<BlankBehavior*>(manager->blankBehavior());
    // Removes the fixture's fixed draw, so the manager has to find the pause length without it.
    manager->randomRange = {};
    for (int i = 0; i < 20; ++i) {
        manager->EndActiveBehaviors();
        // NaN stands for no given duration and yields a pause between 0 and 1 s, repeated 20 times
        // because one value would say little about the range. A given duration, as below, is taken
        // as it is.
        manager->StartBlankBehavior(false, std::numeric_limits<double>::quiet_NaN());
        EXPECT_GE(blank->endBehaviorRemain, 0.0f);
        EXPECT_LE(blank->endBehaviorRemain, 1.0f);
    }
    manager->EndActiveBehaviors();
    manager->StartBlankBehavior(false, 1);
    EXPECT_FLOAT_EQ(blank->endBehaviorRemain, 1.0f);
}

}  // namespace
}  // namespace behaviour_test
