#include "startup/general_settings_request.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralSettingsRequest, WaitsForTheConditions) {
    GeneralSettingsRequest request;
    EXPECT_EQ(request.Begin(0.0, false), 0u);
    EXPECT_EQ(request.Begin(100.0, false), 0u);
    EXPECT_NE(request.Begin(100.5, true), 0u);  // the first attempt goes out at once
    EXPECT_TRUE(request.isRetrievingGeneralSettings());
}

TEST(GeneralSettingsRequest, ErrorReplyIsRetriedTenSecondsAfterTheAttempt) {
    GeneralSettingsRequest request;
    uint64_t first = request.Begin(0.0, true);
    EXPECT_FALSE(request.OnReply(first, true));
    EXPECT_TRUE(request.lastAttemptFailed());
    // Checked every frame: nothing goes out before 10 s, even though the conditions hold.
    for (double t = 0.1; t < 10.0; t += 1.0 / 60.0) ASSERT_EQ(request.Begin(t, true), 0u) << t;
    uint64_t second = request.Begin(10.0, true);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
}

TEST(GeneralSettingsRequest, ReplyThatNeverComesCountsAsErrorAfterSixtySeconds) {
    GeneralSettingsRequest request;
    uint64_t first = request.Begin(0.0, true);
    EXPECT_EQ(request.Begin(59.9, true), 0u);
    EXPECT_TRUE(request.isRetrievingGeneralSettings());
    uint64_t second = request.Begin(60.0, true);
    EXPECT_NE(second, 0u);
    // The late reply to the first attempt is ignored; the second one is handed on.
    EXPECT_FALSE(request.OnReply(first, false));
    EXPECT_FALSE(request.finished());
    EXPECT_TRUE(request.OnReply(second, false));
    EXPECT_TRUE(request.finished());
}

TEST(GeneralSettingsRequest, TimeoutIsNoticedWithoutTheConditions) {
    GeneralSettingsRequest request;
    request.Begin(0.0, true);
    request.Update(61.0);
    EXPECT_FALSE(request.isRetrievingGeneralSettings());
    EXPECT_TRUE(request.lastAttemptFailed());
}

TEST(GeneralSettingsRequest, GoodReplyEndsTheRequestForGood) {
    GeneralSettingsRequest request;
    uint64_t attempt = request.Begin(0.0, true);
    EXPECT_TRUE(request.OnReply(attempt, false));
    EXPECT_FALSE(request.OnReply(attempt, false));  // delivered once only
    EXPECT_EQ(request.Begin(100.0, true), 0u);
}

}  // namespace
