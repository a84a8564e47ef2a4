// The playground coin periods and the points entries the amoeba monitor credits.

#include "activities/economy/score_manager.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreManagerCoins, FortySecondsBelowThreeAmoebasSixtyFromThree) {
    ScoreManager score;
    // The counts sit on both sides of the step: 2 amoebas still give 40 seconds, 3 already give
    // 60, and 7 shows that the period grows no further up to there.
    const int amoebas[] = {0, 1, 2, 3, 7};
    const float periods[] = {40, 40, 40, 60, 60};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(score.PlaygroundCoinsPeriod(amoebas[i]), periods[i]) << amoebas[i];
}

TEST(ScoreManagerCoins, PointsEntriesAddUp) {
    ScoreManager score;
    score.AddScoreWithID("collectpoo", 2);
    score.AddScoreWithID("collectpoo", 1);
    score.AddScoreWithID("squashinsect", 1);
    EXPECT_EQ(score.ScoreWithID("collectpoo"), 3);
    EXPECT_EQ(score.ScoreWithID("squashinsect"), 1);
    // An ID that was never added reads as 0.
    EXPECT_EQ(score.ScoreWithID("other"), 0);
}

}  // namespace
