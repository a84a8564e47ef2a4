// Selection weights: the curves at their sample points, table weights and their failures.

#include "life_fixture.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace {

using S = AmoebaStateDynamics;
using GraphType = S::GraphType;
using Entry = S::SelectionWeightEntry;

// Pins down how a raw state value becomes a selection weight. CurveValue shapes one value, rising
// for a positive weight and falling for a negative one. GetSelectionWeight then clamps each raw
// value, multiplies its curve result by the size of the weight and the row's factor, and divides
// the total by the sum of the weight sizes. The factor stays out of that divisor, so a result can
// exceed 1.
TEST(SelectionCurves, SampleValuesForBothSigns) {
    struct Row {
        float v;
        float up[4], down[4];  // SlowFast, Linear, FastSlow, SlowFastSlow
    };
    // Rising curves are v², v, √v, and a joined curve of 2v² up to one half and 0.5 + 0.5√(2v - 1)
    // above. Falling ones are √(1 - v), 1 - v, (1 - v)², and 1 - 2v² then 2(1 - v)². The joined
    // pair is not a mirror image: rising at 0.75 gives 0.853553, falling at 0.25 gives 0.875.
    const Row rows[] = {
        {0, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {0.25f, {0.0625f, 0.25f, 0.5f, 0.125f}, {0.866025f, 0.75f, 0.5625f, 0.875f}},
        {0.5f, {0.25f, 0.5f, 0.707107f, 0.5f}, {0.707107f, 0.5f, 0.25f, 0.5f}},
        {0.75f, {0.5625f, 0.75f, 0.866025f, 0.853553f}, {0.5f, 0.25f, 0.0625f, 0.125f}},
        {1, {1, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows)
        for (int g = 0; g < 4; ++g) {
            // The index is cast straight to the graph type, so the columns must keep the order of
            // the enum values 0 to 3.
            EXPECT_NEAR(Entry(1, static_cast<GraphType>(g)).CurveValue(row.v), row.up[g], 1e-5)
                << row.v << " " << g;
            EXPECT_NEAR(Entry(-1, static_cast<GraphType>(g)).CurveValue(row.v), row.down[g], 1e-5)
                << row.v << " " << g;
        }
}

class WeightTableTest : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        amoeba.MakeNew();
    }
    FakeAmoeba amoeba;
};

TEST_F(WeightTableTest, TheHungerRowDominatesOutsideTheSum) {
    amoeba.states.amoebaStateValues.rawValues["hun"] = 0.75f;
    const S::SelectionWeights table{{"hun", Entry(1, GraphType::SlowFastSlow, 25)},
                                    {"moo", Entry(0, GraphType::Linear)}};
    // The curve gives 0.853553 at 0.75, times 25 is 21.3388, divided by a weight sum of 1 + 0.
    EXPECT_NEAR(amoeba.states.GetSelectionWeight(&table), 21.3388f, 1e-3);
}

TEST_F(WeightTableTest, MoodAndStressExample) {
    amoeba.states.amoebaStateValues.rawValues["moo"] = 0.4f;
    amoeba.states.amoebaStateValues.rawValues["str"] = 0.6f;
    const S::SelectionWeights table{{"moo", Entry(-0.5f, GraphType::Linear, 1)},
                                    {"str", Entry(1, GraphType::SlowFast, 10)}};
    // Mood falls to 0.6 and adds 0.5 * 0.6 = 0.3; stress adds 0.36 * 10 = 3.6. The total 3.9 over
    // 1.5 is 2.6.
    EXPECT_NEAR(amoeba.states.GetSelectionWeight(&table), 2.6f, 1e-5);
}

TEST_F(WeightTableTest, ValuesOutsideZeroToOneAreClamped) {
    amoeba.states.amoebaStateValues.rawValues["moo"] = 1.3f;
    amoeba.states.amoebaStateValues.rawValues["hun"] = -0.2f;
    const S::SelectionWeights mood{{"moo", Entry(3, GraphType::Linear)}};
    const S::SelectionWeights hunger{{"hun", Entry(-2, GraphType::Linear)}};
    // Without clamping these would be 1.3 and 1.2. Weights of 3 and -2 cancel out in a table of
    // one row.
    EXPECT_FLOAT_EQ(amoeba.states.GetSelectionWeight(&mood), 1);
    EXPECT_FLOAT_EQ(amoeba.states.GetSelectionWeight(&hunger), 1);
}

TEST_F(WeightTableTest, AWeightedMeanOfTwoRows) {
    amoeba.states.amoebaStateValues.rawValues["moo"] = 1;
    amoeba.states.amoebaStateValues.rawValues["bor"] = 0;
    const S::SelectionWeights table{{"moo", Entry(1, GraphType::Linear)},
                                    {"bor", Entry(3, GraphType::Linear)}};
    // (1 * 1 + 3 * 0) / (1 + 3) = 0.25.
    EXPECT_FLOAT_EQ(amoeba.states.GetSelectionWeight(&table), 0.25f);
}

TEST_F(WeightTableTest, ABadTypeCountsInTheSumOnly) {
    amoeba.states.amoebaStateValues.rawValues["moo"] = 1;
    const S::SelectionWeights table{{"moo", Entry(1, GraphType::Linear)},
                                    {"str", Entry(1, static_cast<GraphType>(9))}};
    // The unknown type adds nothing above the line but its weight still counts below: 1 / (1 + 1).
    EXPECT_FLOAT_EQ(amoeba.states.GetSelectionWeight(&table), 0.5f);
    EXPECT_TRUE(log.Contains("Missing case for selection weight graph type: 9"));
}

TEST_F(WeightTableTest, NoTableOrAZeroSumGivesZero) {
    EXPECT_EQ(amoeba.states.GetSelectionWeight(nullptr), 0);
    const S::SelectionWeights zero{{"moo", Entry(0, GraphType::Linear)}};
    // A weight sum of 0 must be caught before the division, which would otherwise be 0 / 0.
    EXPECT_EQ(amoeba.states.GetSelectionWeight(&zero), 0);
    const S::SelectionWeights empty;
    EXPECT_EQ(amoeba.states.GetSelectionWeight(&empty), 0);
}

}  // namespace
