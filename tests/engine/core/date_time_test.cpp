/*
 * Checks the engine's date and time arithmetic, calendar fields, text formats, zone conversion and
 * clock. Values are counts of 100-nanosecond ticks, so many checks compare ticks or two dates
 * built by different routes. The local offset and the device clock are static state of DateTime: a
 * test that replaces either must put it back before it ends, or later tests in the same process
 * would see it. Two fixtures do this in TearDown, and one plain test does it by hand.
 */
#include "engine/core/date_time.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

TEST(DateTime, TicksCountFromTheFirstDayOfYearOne) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // 730,119 days lie between the two dates, and each has 864,000,000,000 ticks. The maximum
    // below is one tick short of the start of year 10000.
    EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).Ticks(), 630'822'816'000'000'000);
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3'155'378'975'999'999'999);

    DateTime max = DateTime::MaxValue();
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Month(), 12);
    EXPECT_EQ(max.Day(), 31);
    EXPECT_EQ(max.Hour(), 23);
    EXPECT_EQ(max.Minute(), 59);
    EXPECT_EQ(max.Second(), 59);
    EXPECT_EQ(max.Millisecond(), 999);
}

TEST(DateTime, ImpossibleDatesGiveTheMinimumAndALoggedError) {
    // Has to exist before the bad dates are built, since their errors are logged during
    // construction.
    engine::LogCapture log;
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue());
    EXPECT_EQ(DateTime(2023, 13, 1), DateTime::MinValue());
    EXPECT_EQ(DateTime(2023, 1, 1, 24, 0, 0), DateTime::MinValue());
    EXPECT_TRUE(log.Contains("Invalid date"));
    // The same day that was refused for 2023 is accepted in a leap year, so the check depends on
    // the year and not just on the month.
    EXPECT_EQ(DateTime(2024, 2, 29).Day(), 29);
}

TEST(DateTime, DayOfWeekAndDayOfYear) {
    struct Case {
        int year, month, day;
        DayOfWeek weekday;
        int dayOfYear;
    };
    // The rows cover the century rule: 2000 is a leap year and ends on day 366, while 1900 is not,
    // so its 1 March is day 31 + 28 + 1 = 60, the number 29 February has in 2024.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday, 1},        {1970, 1, 1, DayOfWeek::Thursday, 1},
        {2000, 1, 1, DayOfWeek::Saturday, 1},   {2000, 12, 31, DayOfWeek::Sunday, 366},
        {2024, 2, 29, DayOfWeek::Thursday, 60}, {2023, 12, 31, DayOfWeek::Sunday, 365},
        {9999, 12, 31, DayOfWeek::Friday, 365}, {1900, 3, 1, DayOfWeek::Thursday, 60},
    };
    for (const auto& c : cases) {
        // An hour after noon shows that the time of day does not leak into the weekday or the day
        // number.
        DateTime date(c.year, c.month, c.day, 13, 0, 0);
        EXPECT_EQ(date.DayOfWeek(), c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.DayOfYear(), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.Year(), c.year);
        EXPECT_EQ(date.Month(), c.month);
        EXPECT_EQ(date.Day(), c.day);
    }
}

TEST(DateTime, AdditionSaturatesAtBothEnds) {
    const DateTime max = DateTime::MaxValue();
    const DateTime min = DateTime::MinValue();
    EXPECT_EQ(max.AddDays(1), max);
    // Two limits are at work. This sum does not fit in 64 bits at all, whereas the minimum plus
    // the largest span does fit but lies past year 9999; both must end at the maximum.
    EXPECT_EQ(max.AddTicks(std::numeric_limits<int64_t>::max()), max);
    EXPECT_EQ(max.AddDays(1e300), max);
    EXPECT_EQ(min.AddSeconds(-1), min);
    EXPECT_EQ(min.AddTicks(std::numeric_limits<int64_t>::min()), min);
    EXPECT_EQ(min.AddDays(-1e300), min);
    EXPECT_EQ(min + TimeSpan(std::numeric_limits<int64_t>::max()), max);
    // Taking away the most negative span moves forward. It can't be done by negating the span
    // first, because the negated value has no 64-bit form.
    EXPECT_EQ(max - TimeSpan(std::numeric_limits<int64_t>::min()), max);
    EXPECT_EQ(min - TimeSpan(std::numeric_limits<int64_t>::max()), min);
    EXPECT_EQ(DateTime::FromTicks(-5), min);
    EXPECT_EQ(DateTime::FromTicks(std::numeric_limits<int64_t>::max()), max);

    // A span saturates at the limits of its 64-bit count, which are wider than the range of dates.
    EXPECT_EQ((TimeSpan(std::numeric_limits<int64_t>::max()) + TimeSpan(1)).Ticks(),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ((-TimeSpan(std::numeric_limits<int64_t>::min())).Ticks(), std::numeric_limits<int64_t>::max());
}

TEST(DateTime, AdditionKeepsTheKindAndRoundsToMilliseconds) {
    DateTime start(2024, 2, 28, 23, 0, 0, 0, DateTimeKind::Utc);
    DateTime later = start.AddHours(1.5);
    // Equality looks at the ticks and not at the kind, so the kind needs its own check on the next
    // line.
    EXPECT_EQ(later, DateTime(2024, 2, 29, 0, 30, 0));
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    // Half a millisecond rounds up to a whole one, 10,000 ticks, and 0.4 rounds to nothing.
    // Not-a-number leaves the date as it was.
    EXPECT_EQ(start.AddMilliseconds(0.5).Ticks() - start.Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(start.AddMilliseconds(0.4), start);
    EXPECT_EQ(start.AddDays(std::numeric_limits<double>::quiet_NaN()), start);
    // 28 February is day 59, and 59 - 58 = 1.
    EXPECT_EQ(start.AddDays(-58).DayOfYear(), 1);
}

TEST(TimeSpan, ConversionsAndTotals) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromMinutes(2).Ticks(), 2 * TimeSpan::TicksPerMinute);
    // Halves round away from zero on the negative side too; rounding by adding a half and taking
    // the floor would give 0 here.
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), std::numeric_limits<int64_t>::max());

    TimeSpan span = DateTime(2024, 1, 2, 12, 0, 0) - DateTime(2024, 1, 1);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 36.0);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 2160.0);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 129600.0);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 129600000.0);
    EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromMinutes(1));
}

struct FormatCase {
    const char* format;
    const char* expected;
};

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase> {};

// The fraction of the second is 120 ms plus 3,456 ticks, 1,203,456 ticks in all: seven f's print
// it whole, while three cut it to 120.
TEST_P(DateTimeFormatTest, WritesTheFormat) {
    // A Sunday afternoon with every field distinct.
    const DateTime when = DateTime(2023, 3, 5, 14, 7, 9, 120).AddTicks(3456);
    EXPECT_EQ(when.ToString(GetParam().format), GetParam().expected);
}

// A lone letter such as s, G, D or u selects a whole standard pattern. The percent sign in "%d"
// makes the letter a custom field instead, here the day.
INSTANTIATE_TEST_SUITE_P(DateTime, DateTimeFormatTest,
                         ::testing::Values(FormatCase{"s", "2023-03-05T14:07:09"},
                                           FormatCase{"yyyy-MM-dd'T'HH:mm'Z'", "2023-03-05T14:07Z"},
                                           FormatCase{"yy-MM-dd-hh-mm-ss", "23-03-05-02-07-09"},
                                           FormatCase{"d MMMMM yyyy", "5 March 2023"},
                                           FormatCase{"d MMM yyyy, h:mm tt", "5 Mar 2023, 2:07 PM"},
                                           FormatCase{"dddd", "Sunday"}, FormatCase{"ddd dd", "Sun 05"},
                                           FormatCase{"h:mm tt", "2:07 PM"}, FormatCase{"HH:mm", "14:07"},
                                           FormatCase{"H:m:s", "14:7:9"}, FormatCase{"M/d/y t", "3/5/23 P"},
                                           FormatCase{"ss.fff", "09.120"}, FormatCase{"fffffff", "1203456"},
                                           FormatCase{"ss.FF", "09.12"}, FormatCase{"\"at\" HH\\h", "at 14h"},
                                           FormatCase{"%d", "5"}, FormatCase{"G", "3/5/2023 2:07:09 PM"},
                                           FormatCase{"D", "Sunday, March 5, 2023"},
                                           FormatCase{"u", "2023-03-05 14:07:09Z"}));

TEST(DateTime, TwelveHourClockAroundMidnightAndNoon) {
    EXPECT_EQ(DateTime(2023, 1, 1, 0, 5, 0).ToString("h:mm tt"), "12:05 AM");
    EXPECT_EQ(DateTime(2023, 1, 1, 12, 5, 0).ToString("hh:mm tt"), "12:05 PM");
    EXPECT_EQ(DateTime(2023, 1, 1, 23, 5, 0).ToString("hh tt"), "11 PM");
    // F drops trailing zeros, and when no digit is left the point before it goes too.
    EXPECT_EQ(DateTime(2023, 1, 1, 0, 0, 1).ToString("ss.FFF"), "01");
    EXPECT_EQ(DateTime(7, 1, 1).ToString("yyyy yy"), "0007 07");
}

TEST(DateTime, ParsesTheSortableForms) {
    struct Case {
        const char* text;
        const char* format;
        std::optional<DateTime> expected;
    };
    // Matching is strict: a missing leading zero, a trailing space, a space in place of the T or
    // an impossible date gives no value rather than a near guess.
    const Case cases[] = {
        {"2023-03-05T14:07:09", "s", DateTime(2023, 3, 5, 14, 7, 9)},
        {"2023-03-05T14:07Z", "yyyy-MM-dd'T'HH:mm'Z'", DateTime(2023, 3, 5, 14, 7, 0)},
        {"2024-02-29T00:00:00", "s", DateTime(2024, 2, 29)},
        {"2023-02-29T00:00:00", "s", std::nullopt},
        {"2023-03-05T24:00:00", "s", std::nullopt},
        {"2023-03-05 14:07:09", "s", std::nullopt},
        {"2023-03-05T14:07:09 ", "s", std::nullopt},
        {"2023-3-05T14:07:09", "s", std::nullopt},
        {"0000-01-01T00:00:00", "s", std::nullopt},
        {"2023-03-05T14:07", "yyyy-MM-dd'T'HH:mm'Z'", std::nullopt},
        {"", "s", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTime::ParseExact(c.text, c.format), c.expected) << c.text;

    // The quoted Z is only literal text to match; the kind is passed as an argument.
    auto utc = DateTime::ParseExact("2023-03-05T14:07Z", "yyyy-MM-dd'T'HH:mm'Z'", DateTimeKind::Utc);
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
}

TEST(DateTime, FormatAndParseRoundTrip) {
    DateTime when(1999, 12, 31, 23, 59, 58);
    // Holds because the time has no fraction of a second, which the "s" format would lose.
    EXPECT_EQ(DateTime::ParseExact(when.ToString("s"), "s"), when);
}

// The parameter is the local offset from UTC in minutes, forced for the length of one test so that
// results don't depend on the machine's zone.
class LocalTimeTest : public ::testing::TestWithParam<int64_t> {
protected:
    void SetUp() override { DateTime::SetLocalOffsetForTests(TimeSpan::FromMinutes(double(GetParam()))); }
    void TearDown() override { DateTime::SetLocalOffsetForTests(std::nullopt); }
};

TEST_P(LocalTimeTest, RoundTripsThroughUniversalTime) {
    const int64_t offsetMinutes = GetParam();
    DateTime utc(2023, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);

    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Subtraction compares raw ticks without bringing the kinds together, so the difference is the
    // offset itself.
    EXPECT_EQ((local - utc).TotalMinutes(), double(offsetMinutes));
    DateTime back = local.ToUniversalTime();
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

    // Converting to the kind a time already has changes nothing.
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToLocalTime(), local);
    // An unspecified time counts as local when made universal, as UTC when made local.
    DateTime unspecified = DateTime::FromTicks(utc.Ticks());
    // With an offset of 120, 12:00 read as local becomes 10:00 UTC, and read as UTC it becomes
    // 14:00 local.
    EXPECT_EQ(unspecified.ToUniversalTime().Ticks(), utc.Ticks() - offsetMinutes * TimeSpan::TicksPerMinute);
    EXPECT_EQ(unspecified.ToLocalTime(), local);
}

// Covers no offset, +2:00, -5:30 and +14:00; the last moves noon UTC to 02:00 on the next day.
INSTANTIATE_TEST_SUITE_P(DateTime, LocalTimeTest, ::testing::Values(0, 120, -330, 840));

TEST(DateTime, LocalConversionSaturatesAtTheEnds) {
    DateTime::SetLocalOffsetForTests(TimeSpan::FromHours(5));
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());
    DateTime::SetLocalOffsetForTests(std::nullopt);
}

TEST(DateTime, SystemTimeZoneGivesConsistentConversions) {
    DateTime utc(2023, 1, 15, 10, 30, 0, 0, DateTimeKind::Utc);
    // No offset is forced here, so the system's zone applies and only the round trip can be
    // checked.
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
}

class DeviceClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateTime::SetLocalOffsetForTests(TimeSpan::FromHours(-3));
        DateTime::SetDeviceClock(clock);
    }
    void TearDown() override {
        DateTime::ResetDeviceClock();
        DateTime::SetLocalOffsetForTests(std::nullopt);
    }
    // Shared with DateTime, so a test can move the time on after the clock has been installed.
    std::shared_ptr<engine::ManualDeviceClock> clock =
        std::make_shared<engine::ManualDeviceClock>(DateTime(2023, 5, 1, 2, 0, 0, 0, DateTimeKind::Utc));
};

TEST_F(DeviceClockTest, NowFollowsTheInjectedClock) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2023, 5, 1, 2, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // 02:00 UTC less three hours is 23:00 on the day before, so the local date differs from the
    // UTC one.
    EXPECT_EQ(DateTime::Now(), DateTime(2023, 4, 30, 23, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2023, 4, 30));

    clock->Advance(TimeSpan::FromDays(3));
    // Three days on it is 4 May in UTC but still 3 May locally.
    EXPECT_EQ(DateTime::Today(), DateTime(2023, 5, 3));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
}

TEST_F(DeviceClockTest, ResetGoesBackToTheSystemClock) {
    DateTime::ResetDeviceClock();
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t systemTicks =
        DateTime(1970, 1, 1).Ticks() +
        std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count() * TimeSpan::TicksPerSecond;
    // The system time was cut to whole seconds and read a moment earlier, so the two can't match
    // exactly; five seconds leaves room for both.
    EXPECT_LT(std::abs(DateTime::UtcNow().Ticks() - systemTicks), 5 * TimeSpan::TicksPerSecond);
}

}  // namespace
