/*
 * Checks the number and text formatting, number parsing and rounding helpers against fixed
 * expected strings and values. Most formatting cases are table rows run through one parameterised
 * test, which passes a format and a single argument to StringFormatArgs; the remaining tests call
 * StringFormat, FormatFloat, ParseInt and their relatives directly. Two rounding rules are kept
 * apart here: formatting rounds halves away from zero, while RoundHalfToEven goes to the even
 * neighbour. Problems in a format string are logged and still give text, whereas a failed parse
 * gives nullopt.
 */
#include "engine/core/number_format.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using engine::FormatArg;
using engine::StringFormat;

struct FormatCase {
    const char* format;
    FormatArg value;
    const char* expected;
};

class StringFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(StringFormatTest, FormatsOneArgument) {
    const auto& c = GetParam();
    // The braces make a span of one argument, so rows in these tables can refer to {0} but to no
    // higher index.
    EXPECT_EQ(engine::StringFormatArgs(c.format, {&c.value, 1}), c.expected) << c.format;
}

// Without a format a number gets its shortest text, so 2.0 loses its fraction. Text ignores a
// numeric format, and infinity is written as a word even when n2 asks for decimals.
INSTANTIATE_TEST_SUITE_P(General, StringFormatTest,
                         ::testing::Values(FormatCase{"{0}", 42, "42"}, FormatCase{"{0}", -7, "-7"},
                                           FormatCase{"{0}", 1.5f, "1.5"}, FormatCase{"{0}", 2.0, "2"},
                                           FormatCase{"{0}", 0.1f, "0.1"}, FormatCase{"{0}", true, "True"},
                                           FormatCase{"{0}", "text", "text"}, FormatCase{"{0}", 'x', "x"},
                                           FormatCase{"{0:n2}", "text", "text"},
                                           FormatCase{"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
                                           FormatCase{"{0:n2}", -std::numeric_limits<float>::infinity(),
                                                      "-Infinity"}));

INSTANTIATE_TEST_SUITE_P(
    Standard, StringFormatTest,
    ::testing::Values(FormatCase{"{0:n0}", 1234567, "1,234,567"}, FormatCase{"{0:n0}", 999, "999"},
                      FormatCase{"{0:n0}", 1234.5, "1,235"}, FormatCase{"{0:n0}", 2.5, "3"},
                      FormatCase{"{0:n0}", -2.5, "-3"}, FormatCase{"{0:n2}", 1234.5, "1,234.50"},
                      FormatCase{"{0:n2}", 1234.5f, "1,234.50"}, FormatCase{"{0:n2}", 0.125, "0.13"},
                      FormatCase{"{0:n2}", 1.005, "1.01"}, FormatCase{"{0:N2}", -0.001, "0.00"},
                      FormatCase{"{0:n2}", 0.004999, "0.00"},
                      FormatCase{"{0:n0}", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
                      FormatCase{"{0:n0}", std::numeric_limits<uint64_t>::max(),
                                 "18,446,744,073,709,551,615"},
                      FormatCase{"{0:F1}", 2.25, "2.3"}, FormatCase{"{0:F0}", 0.5, "1"},
                      FormatCase{"{0:F3}", 7, "7.000"}, FormatCase{"{0:f}", 1234.5, "1234.50"},
                      FormatCase{"{0:F2}", 999.999, "1000.00"}, FormatCase{"{0:D2}", 5, "05"},
                      FormatCase{"{0:D3}", -5, "-005"}, FormatCase{"{0:D}", 1234, "1234"},
                      FormatCase{"{0:P0}", 0.5, "50%"}, FormatCase{"{0:P1}", 0.1234, "12.3%"},
                      FormatCase{"{0:p}", 12.5, "1,250.00%"}, FormatCase{"{0:G3}", 1234.5, "1.23E+03"},
                      FormatCase{"{0:G3}", 0.5, "0.5"}, FormatCase{"{0:G2}", 0.00000123, "1.2E-06"},
                      FormatCase{"{0:G2}", 0.0000123, "0.000012"}, FormatCase{"{0:G}", 0.25, "0.25"}));

// A 0 forces a digit and a # drops an unneeded one, so 0.5 gives .5 under #.##. A comma at the end
// of the digits divides by 1000: 12345 becomes 12.345 and prints as 12. Sections separated by
// semicolons serve positive, negative and zero values. The section depends on the rounded value:
// -0.01 under 0.0;neg rounds to zero and is written by the first section as 0.0, not as neg.
INSTANTIATE_TEST_SUITE_P(
    Custom, StringFormatTest,
    ::testing::Values(FormatCase{"{0:#,##0}", 0, "0"}, FormatCase{"{0:#,##0}", 999, "999"},
                      FormatCase{"{0:#,##0}", 1000, "1,000"}, FormatCase{"{0:#,##0}", -1234567, "-1,234,567"},
                      FormatCase{"{0:#,##0}", 1234.5, "1,235"}, FormatCase{"{0:#,##0}", 12.5f, "13"},
                      FormatCase{"{0:#,#}", 1234, "1,234"}, FormatCase{"{0:0,000}", 5, "0,005"},
                      FormatCase{"{0:0.00}", 1.5, "1.50"}, FormatCase{"{0:0.00}", 2.345, "2.35"},
                      FormatCase{"{0:0.00}", -0.004, "0.00"}, FormatCase{"{0:0.#}", 2.0, "2"},
                      FormatCase{"{0:0.#}", 2.25, "2.3"}, FormatCase{"{0:0.#}", 0.04, "0"},
                      FormatCase{"{0:#.##}", 0.5, ".5"}, FormatCase{"{0:00.0}", 3.14159, "03.1"},
                      FormatCase{"{0:0%}", 0.25, "25%"}, FormatCase{"{0:0,}", 12345, "12"},
                      FormatCase{"{0:#;(#);zero}", -5, "(5)"}, FormatCase{"{0:#;(#);zero}", 0, "zero"},
                      FormatCase{"{0:#;(#);zero}", 5, "5"}, FormatCase{"{0:0.0;neg}", -0.01, "0.0"},
                      FormatCase{"{0:0 'µg'}", 12, "12 µg"}, FormatCase{"{0:\\#0}", 7, "#7"}));

// The number after the comma is a minimum width: positive pads on the left, negative on the right,
// and longer text is not cut, so 12345 in width 3 stays whole. The width applies after the format,
// which is why 5 in {0,4:D2} becomes 05 and then gets two spaces.
INSTANTIATE_TEST_SUITE_P(
    Composite, StringFormatTest,
    ::testing::Values(FormatCase{"{0,2:D2}", 5, "05"}, FormatCase{"{0,4:D2}", 5, "  05"},
                      FormatCase{"{0,-4}|", 7, "7   |"}, FormatCase{"{0,3}", 12345, "12345"},
                      FormatCase{"{{{0}}}", 5, "{5}"}, FormatCase{"${0:n2}", 1234.5, "$1,234.50"},
                      FormatCase{"{0:n0}x{0:n0}", 4, "4x4"}, FormatCase{"{0 , 3 }", 1, "  1"},
                      FormatCase{"no items", 1, "no items"}));

TEST(StringFormat, FillsSeveralArguments) {
    EXPECT_EQ(StringFormat("{0:#,##0}{1}", 1500, " µg"), "1,500 µg");
    EXPECT_EQ(StringFormat("You Have {0:#,##0} Coin{1}", 12000, std::string("s")), "You Have 12,000 Coins");
    EXPECT_EQ(StringFormat("{1} before {0}", 1, 2), "2 before 1");
    EXPECT_EQ(StringFormat("plain {{}}"), "plain {}");
    EXPECT_EQ(engine::FormatNumber(1234.5, "n2"), "1,234.50");
}

// A malformed item, or an index past the arguments such as {1} with one argument, leaves the
// format text as it was. The capture is created inside the loop so that a message from one case
// cannot satisfy the next.
TEST(StringFormat, BadItemsAreLoggedAndCopied) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"{1}", "{1}"},   {"a {0", "a {0"},   {"b } c", "b } c"}, {"{x}", "{x}"},
        {"{0,}", "{0,}"}, {"{0 x}", "{0 x}"}, {"{ 0}", "{ 0}"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(StringFormat(c.format, 9), c.expected) << c.format;
        EXPECT_TRUE(log.Contains("Bad composite format")) << c.format;
    }
}

// Q is no known format letter, and D accepts whole numbers but not 1.5. Both fall back to the
// plain text, with one log entry each.
TEST(StringFormat, UnknownStandardFormatIsLoggedAndWrittenPlainly) {
    engine::LogCapture log;
    EXPECT_EQ(StringFormat("{0:Q}", 12), "12");
    EXPECT_EQ(StringFormat("{0:D2}", 1.5), "1.5");
    EXPECT_EQ(log.entries().size(), 2u);
}

// Restores the C locale whatever the test does.
class GermanLocale {
public:
    // Locale names differ between systems, so several spellings are tried. setlocale returns null
    // for an unknown name and leaves the locale alone, so active_ stays false when none is
    // installed.
    GermanLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
    }
    ~GermanLocale() { std::setlocale(LC_ALL, "C"); }
    // A copy would switch the locale back when it is destroyed, while the first object still
    // counts on it.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
};

TEST(StringFormat, IgnoresTheMachineLocale) {
    GermanLocale german;
    if (!german.active()) GTEST_SKIP() << "no German locale on this machine";
    // Proves that the C library now writes a decimal comma. Without that, the checks below would
    // pass even for code that follows the locale.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(StringFormat("{0:n2}", 1234.5), "1,234.50");
    EXPECT_EQ(StringFormat("{0:0.00}", 1234.5f), "1234.50");
    EXPECT_EQ(engine::FormatDouble(0.5), "0.5");
    EXPECT_EQ(engine::ParseDouble("0.5"), 0.5);
    EXPECT_EQ(engine::ParseDouble("0,5"), std::nullopt);
}

// Shortest means just enough digits for the same type to read the value back: a float third needs
// 0.33333334, while 0.1f needs one digit although its stored value is not exactly 0.1.
TEST(FormatFloat, WritesTheShortestTextThatReadsBack) {
    EXPECT_EQ(engine::FormatFloat(1.5f), "1.5");
    EXPECT_EQ(engine::FormatFloat(2.0f), "2");
    EXPECT_EQ(engine::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(engine::FormatFloat(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(engine::FormatFloat(1e20f), "1e+20");
    EXPECT_EQ(engine::FormatDouble(-0.5), "-0.5");
    EXPECT_EQ(engine::FormatDouble(0.1), "0.1");
    EXPECT_EQ(engine::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(engine::FormatDouble(-std::numeric_limits<double>::infinity()), "-Infinity");

    // Random bit patterns reach very large, very small and negative floats alike, which drawing
    // from a numeric range would hardly do. The fixed seed makes a failure repeatable.
    engine::RandomStream random(11);
    for (int n = 0; n < 2000; ++n) {
        uint32_t bits = random.NextUInt();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN compares unequal even to itself, so it would fail the equality check; the infinities
        // are skipped with it.
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(engine::ParseFloat(engine::FormatFloat(value)), value) << engine::FormatFloat(value);
    }
}

// The entire text must be one number: surrounding spaces and a single sign are accepted, leftovers
// such as the x in 1.5x are not. A value out of range, like 1e999 or an int of 2147483648, gives
// nullopt and is not clamped.
TEST(ParseNumbers, AcceptsOnlyWholeNumbers) {
    EXPECT_EQ(engine::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(engine::ParseFloat(" 2 "), 2.0f);
    EXPECT_EQ(engine::ParseFloat("+3"), 3.0f);
    EXPECT_EQ(engine::ParseFloat("-1e3"), -1000.0f);
    EXPECT_EQ(engine::ParseFloat("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(engine::ParseDouble("NaN").value_or(0)));
    for (const char* bad : {"", " ", "abc", "1.5x", "1,5", "+-1", "++1", "1e999"})
        EXPECT_EQ(engine::ParseDouble(bad), std::nullopt) << bad;

    EXPECT_EQ(engine::ParseInt("42"), 42);
    EXPECT_EQ(engine::ParseInt("-7"), -7);
    EXPECT_EQ(engine::ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(engine::ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    for (const char* bad : {"2147483648", "4.2", "0x10", "", "1 2"})
        EXPECT_EQ(engine::ParseInt(bad), std::nullopt) << bad;
}

TEST(RoundHalfToEven, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        double value;
        int64_t expected;
    };
    // The last value is 2^52 + 1, where neighbouring doubles are 1 apart. Rounding by adding 0.5
    // would fall between two doubles and end at the even one, 4503599627370498.
    const Case cases[] = {{2.5, 2},   {3.5, 4},  {-2.5, -2},  {-3.5, -4},
                          {0.5, 0},   {1.5, 2},  {2.4999, 2}, {2.6, 3},
                          {-2.6, -3}, {-0.4, 0}, {7.0, 7},    {4503599627370497.0, 4503599627370497}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::RoundHalfToEven(c.value), c.expected) << c.value;
        // A float holds whole numbers exactly up to 2^24, about 1.6e7, so the large case would
        // already change in the cast and is left out.
        if (std::abs(c.value) < 1e7) {
            EXPECT_EQ(engine::RoundHalfToEven(static_cast<float>(c.value)), c.expected) << c.value;
        }
    }
    // Values beyond the result type stop at its limits, and NaN gives 0. The float overload stops
    // at the int32 maximum, which 3e9 exceeds.
    EXPECT_EQ(engine::RoundHalfToEven(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(engine::RoundHalfToEven(-1e300), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(engine::RoundHalfToEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(engine::RoundHalfToEven(3e9f), std::numeric_limits<int32_t>::max());
}

}  // namespace
