/*
 * Runs the prompt rule on hand-made facts over simulated launch days, without an engine.
 * PromptDays writes each prompt and its answer back into the facts, so the next day's check sees
 * them. The tests then compare the days on which a prompt came.
 */
#include "startup/rate_app_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Answer { Later, RateNow, NoThanks };

// Starts the game on launch days 1..lastDay, answering every prompt with `answer`; returns the
// days on which the prompt came.
std::vector<int> PromptDays(int lastDay, Answer answer, int memoryMB = 2048, bool online = true) {
    RateAppRule rule;
    RateAppFacts facts;
    facts.internetReachable = online;
    facts.systemMemoryMB = memoryMB;
    std::vector<int> days;
    for (int day = 1; day <= lastDay; ++day) {
        facts.numberOfUniqueDayLaunches = day;
        if (!rule.IsDue(facts)) continue;
        days.push_back(day);
        // The rule counts from this day: after a prompt on day 3, days 4 and 5 are not due and day
        // 6 is.
        facts.lastRateAppUniqueDay = day;
        if (answer != Answer::Later) facts.doNotAskRateApp = true;
    }
    return days;
}

TEST(RateAppRule, LaterAsksAgainEveryThreeLaunchDays) {
    EXPECT_EQ(PromptDays(10, Answer::Later), (std::vector<int>{3, 6, 9}));
}

TEST(RateAppRule, RatingOrRefusingEndsThePrompts) {
    EXPECT_EQ(PromptDays(20, Answer::RateNow), (std::vector<int>{3}));
    EXPECT_EQ(PromptDays(20, Answer::NoThanks), (std::vector<int>{3}));
}

TEST(RateAppRule, NeverWithLittleMemoryOrOffline) {
    // 700 MB is still too little and 701 is enough, which pins the limit from both sides.
    EXPECT_TRUE(PromptDays(20, Answer::Later, 700).empty());
    EXPECT_EQ(PromptDays(4, Answer::Later, 701), (std::vector<int>{3}));
    EXPECT_TRUE(PromptDays(20, Answer::Later, 2048, false).empty());
}

TEST(RateAppRule, RepeatedLaunchesOnOneDayDoNotAdvanceTheCount) {
    RateAppRule rule;
    RateAppFacts facts;
    facts.internetReachable = true;
    facts.systemMemoryMB = 4096;
    facts.numberOfUniqueDayLaunches = 2;
    EXPECT_FALSE(rule.IsDue(facts));
    EXPECT_FALSE(rule.IsDue(facts));  // nothing is consumed by a check that is not due
    facts.numberOfUniqueDayLaunches = 3;
    EXPECT_TRUE(rule.IsDue(facts));
}

}  // namespace
